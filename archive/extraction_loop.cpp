#include "archive/extraction_loop.h"

#include "archive/zip_io_ex.h"

#include <package_password.h>

#include <memory>

namespace {

bool IsStopped(const ExtractionJob& job)
{
    return job.failed != 0 || (job.cancelFlag && *job.cancelFlag != 0);
}

// Extracts one entry number with this thread's reader, opening the package when the reader has none.
// No exception may leave an OpenMP region: an entry that cannot even be attempted counts as failed.
bool ExtractEntryNumber(const ExtractionJob& job, int number, std::unique_ptr<skZipIOEx>& reader) noexcept
{
    try {
        if (!reader) {
            auto opened = std::make_unique<skZipIOEx>();
            opened->SetPassword(kPackagePassword);
            if (!opened->Open(job.packagePath))
                return false;
            reader = std::move(opened);
        }
        return reader->ExtractIndex(number, job.destination);
    } catch (...) {
        reader.reset();
        return false;
    }
}

} // namespace

void ExtractJobEntries(ExtractionJob* job)
{
    const int total = job->total;
    // One reader per thread: opening the package costs more than a small entry, and a reader that only
    // steps forward walks the directory once. The numbers are handed out one at a time, in increasing
    // order, so that no thread idles while another has entries left.
    std::unique_ptr<skZipIOEx> reader;
#pragma omp for schedule(dynamic)
    for (int number = 0; number < total; ++number) {
        if (IsStopped(*job))
            continue;
        if (!ExtractEntryNumber(*job, number, reader))
            ::InterlockedIncrement(&job->failed);
        ::InterlockedIncrement(&job->processed);
    }
    if (reader)
        reader->Close();
}
