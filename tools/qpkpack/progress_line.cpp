#include "progress_line.h"

#include "base/mbcs.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr std::size_t kWidth = 79;
constexpr ULONGLONG kInterval = 200; // ms between two updates

// The end of `text` that fits in `room` columns, led by "..." when shortened; cut between characters.
std::string Tail(const char* text, std::size_t room)
{
    const std::size_t length = std::strlen(text);
    if (length <= room)
        return text;
    std::size_t start = 0;
    // Needs room >= 3, or the unsigned subtraction wraps. With room 72 and 100 single-byte
    // characters, start stops at 31: "..." plus 69 characters.
    while (length - start > room - 3)
        start += fw::mbcs::CharLength(text + start);
    return "..." + std::string(text + start);
}

bool IsConsole(HANDLE output)
{
    return output != nullptr && output != INVALID_HANDLE_VALUE && ::GetFileType(output) == FILE_TYPE_CHAR;
}

} // namespace

ProgressLine::ProgressLine()
    : enabled_(IsConsole(::GetStdHandle(STD_OUTPUT_HANDLE)))
{
}

ProgressLine::~ProgressLine() { Clear(); }

void ProgressLine::Show(const char* what, const char* detail, bool now)
{
    if (!enabled_)
        return;
    const ULONGLONG tick = ::GetTickCount64();
    // The first update after a Clear is not held back, because shown_ is false then.
    if (shown_ && !now && tick - lastShown_ < kInterval)
        return;
    lastShown_ = tick;
    std::string line = std::string(what) + " ";
    const std::size_t room = kWidth > line.size() + 3 ? kWidth - line.size() : 3;
    line += Tail(detail, room);
    line.resize(kWidth, ' ');
    std::printf("\r%s\r", line.c_str());
    shown_ = true;
}

void ProgressLine::Clear()
{
    if (!shown_)
        return;
    std::printf("\r%s\r", std::string(kWidth, ' ').c_str());
    shown_ = false;
}
