#include "progress_meter.h"

#include "base/cstring.h"

ProgressMeter::ProgressMeter(ProgressLine& line, const char* verb, std::uint64_t total)
    : line_(line)
    , verb_(verb)
    , total_(total)
    , start_(::GetTickCount64())
{
}

void ProgressMeter::Show(std::uint64_t done, const char* detail)
{
    const ULONGLONG elapsed = ::GetTickCount64() - start_;
    CString text;
    text.Format("qpkpack: %s %llu of %llu MB", verb_, static_cast<unsigned long long>(done >> 20),
        static_cast<unsigned long long>(total_ >> 20));
    // A rate needs a moment of work behind it to mean anything.
    if (elapsed >= 500 && done > 0) {
        const double rate = static_cast<double>(done) / static_cast<double>(elapsed) * 1000.0;
        const double left = static_cast<double>(total_ > done ? total_ - done : 0) / rate;
        CString more;
        more.Format(", %.0f MB/s, %.0f s left;", rate / 1048576.0, left);
        text += more;
    }
    line_.Show(text, detail);
}
