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
bool ExtractEntryNumber(const ExtractionJob& job, int number, std::unique_ptr<skZipIOEx>& reader,
    ExtractionFailure& failure) noexcept
{
    try {
        if (!reader) {
            auto opened = std::make_unique<skZipIOEx>();
            opened->SetPassword(kPackagePassword);
            if (!opened->Open(job.packagePath)) {
                failure = { ExtractionStep::OpenPackage };
                return false;
            }
            reader = std::move(opened);
        }
        if (reader->ExtractIndex(number, job.destination))
            return true;
        failure = reader->LastFailure();
        return false;
    } catch (...) {
        reader.reset();
        failure = { ExtractionStep::None, ErrorSource::Win32, ERROR_OUTOFMEMORY };
        return false;
    }
}

// Only the first failure is kept: later ones are often its consequences (a full disk, a cancelled run).
void RecordFailure(ExtractionJob& job, int number, const ExtractionFailure& failure)
{
    if (::InterlockedCompareExchange(&job.firstFailedNumber, number, -1) == -1)
        job.firstFailure = failure;
    ::InterlockedIncrement(&job.failed);
}

} // namespace

void ExtractJobEntries(ExtractionJob* job)
{
    const int total = job->total;
    // One reader per thread: opening the package costs more than a small entry, and a reader that only
    // steps forward walks the directory once. The numbers are handed out one at a time, in increasing
    // order, so that no thread idles while another has entries left.
    std::unique_ptr<skZipIOEx> reader;
    ExtractionFailure failure;
#pragma omp for schedule(dynamic)
    for (int number = 0; number < total; ++number) {
        if (IsStopped(*job))
            continue;
        if (!ExtractEntryNumber(*job, number, reader, failure))
            RecordFailure(*job, number, failure);
        ::InterlockedIncrement(&job->processed);
    }
    if (reader)
        reader->Close();
}
