#include "archive/extraction_loop.h"

#include "archive/zip_io_ex.h"

#include <package_password.h>

namespace {

bool IsCancelled(const ExtractionJob& job)
{
    return job.cancelFlag && *job.cancelFlag != 0;
}

// No exception may leave an OpenMP region: an entry that cannot even be attempted counts as failed.
void ExtractEntryNumber(const ExtractionJob& job, int number) noexcept
{
    try {
        skZipIOEx zip;
        zip.SetPassword(kPackagePassword);
        if (zip.Open(job.packagePath)) {
            zip.ExtractIndex(number, job.destination);
            zip.Close();
        }
    } catch (...) {
    }
}

} // namespace

void ExtractJobEntries(ExtractionJob* job)
{
    const int total = job->total;
#pragma omp for schedule(static)
    for (int number = 0; number < total; ++number) {
        if (IsCancelled(*job))
            continue;
        ExtractEntryNumber(*job, number);
        ::InterlockedIncrement(&job->processed);
    }
}
