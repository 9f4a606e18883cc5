#include "archive/package_extraction.h"

#include "archive/zip_io_ex.h"
#include "engine/extraction_steps.h"
#include "zipformat/package_directory.h"

#include <omp.h>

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
            opened->SetPassword(job.password);
            opened->SetPipelinedFrom(job.pipelinedFrom);
            opened->SetStopFlag(job.cancelFlag);
            opened->SetEntryRecords(job.entries);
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
        failure = Win32Failure(ExtractionStep::None, ERROR_OUTOFMEMORY);
        return false;
    }
}

} // namespace

// Only the first failure is kept: later ones are often its consequences (a full disk, a cancelled run).
void RecordJobFailure(ExtractionJob& job, int number, const ExtractionFailure& failure) noexcept
{
    if (::InterlockedCompareExchange(&job.firstFailedNumber, number, -1) == -1) {
        job.firstFailure.step = failure.step;
        job.firstFailure.source = failure.source;
        job.firstFailure.code = failure.code;
        try {
            job.firstFailure.entry = failure.entry;
            job.firstFailure.clashesWith = failure.clashesWith;
        } catch (...) {
            // Without memory for the names, the failure is still told.
        }
    }
    ::InterlockedIncrement(&job.failed);
}

int CheckPackageDirectory(const CString& packagePath, const CString& destination, ExtractionFailure& failure,
    std::shared_ptr<const PackageDirectory>* read)
{
    auto directory = std::make_shared<const PackageDirectory>(ReadPackageDirectory(packagePath, destination));
    if (directory->FirstProblem(failure))
        return 0;
    const int count = static_cast<int>(directory->records.size());
    if (read)
        *read = std::move(directory);
    return count;
}

int ExtractionThreadCount() { return omp_get_max_threads(); }

void ExtractPackageEntries(ExtractionJob& job)
{
    const int total = job.total;
#pragma omp parallel
    {
        // One reader per thread: opening the package costs more than a small entry, and each reader
        // goes straight to its entries' records. The numbers are handed out one at a time, in
        // increasing order, so that no thread idles while another has entries left.
        std::unique_ptr<skZipIOEx> reader;
        ExtractionFailure failure;
#pragma omp for schedule(dynamic)
        for (int number = 0; number < total; ++number) {
            if (IsStopped(job))
                continue;
            if (number != job.alreadyWhole && !ExtractEntryNumber(job, number, reader, failure))
                RecordJobFailure(job, number, failure);
            ::InterlockedIncrement(&job.processed);
        }
        if (reader)
            reader->Close();
    }
}

DWORD WINAPI ExtractionThreadProc(LPVOID parameter)
{
    ExtractionJob* job = static_cast<ExtractionJob*>(parameter);
    if (!job)
        return 0;
    ExtractPackageEntries(*job);
    ::ExitThread(0);
}
