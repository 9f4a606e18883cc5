// Extracts a package the way the launcher does: counts the entries with skZipIOEx on the main thread,
// starts ExtractionThreadProc on a worker thread, and until the worker ends dispatches messages and moves
// a progress bar to the job's count (FollowExtraction; with --busy-poll, a loop that never waits, for
// comparison). Prints the entries, the wall time and the main thread's share of one core meanwhile.
#include "extraction/extraction_progress.h"
#include "bench/bench_clock.h"
#include "base/cstring.h"
#include "base/mbcs.h"
#include "base/unique_handle.h"
#include "zipformat/package_directory.h"

#include <package_password.h>

#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <cstring>

namespace {

using fw::UniqueWindow;

double ThreadProcessorSeconds()
{
    FILETIME creation {};
    FILETIME exit {};
    FILETIME kernel {};
    FILETIME user {};
    ::GetThreadTimes(::GetCurrentThread(), &creation, &exit, &kernel, &user);
    return bench::Seconds(kernel) + bench::Seconds(user);
}

// A progress loop that never sleeps or waits.
void PollUntilEnded(HANDLE thread, const ExtractionJob& job, HWND progress)
{
    DWORD waited = WAIT_TIMEOUT;
    do {
        waited = ::WaitForSingleObject(thread, 0);
        MSG message;
        while (::PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
            ::DispatchMessageA(&message);
        ::SendMessageA(progress, PBM_SETPOS, static_cast<WPARAM>(job.processed), 0);
    } while (waited == WAIT_TIMEOUT);
}

} // namespace

int main(int argc, char** argv)
{
    const bool busyPoll = argc == 4 && std::strcmp(argv[1], "--busy-poll") == 0;
    if (argc != 3 && !busyPoll) {
        std::fprintf(stderr, "usage: extract_bench [--busy-poll] <package> <destination folder>\n");
        return 2;
    }
    const char* package = argv[argc - 2];
    CString destination(argv[argc - 1]);
    fw::AppendSeparator(destination);

    const INITCOMMONCONTROLSEX controls { sizeof controls, ICC_PROGRESS_CLASS };
    ::InitCommonControlsEx(&controls);
    // A hidden bar stands in for the progress dialog's: the same messages reach a real control.
    const UniqueWindow progress(::CreateWindowExA(0, PROGRESS_CLASSA, "", WS_POPUP, 0, 0, 200, 20, nullptr,
        nullptr, ::GetModuleHandleA(nullptr), nullptr));

    const double start = bench::Now();
    ExtractionFailure failure;
    std::shared_ptr<const PackageDirectory> directory;
    const int total = CheckPackageDirectory(package, destination, failure, &directory);
    if (total == 0) {
        std::fprintf(stderr, "extract_bench: %s cannot be extracted: %s\n", package, failure.step.Words());
        return 1;
    }
    ::SendMessageA(progress.Get(), PBM_SETRANGE32, 0, total);
    volatile LONG cancel = 0;
    ExtractionJob job { 0, 0, total, package, destination, &cancel, kPackagePassword };
    job.entries = std::make_shared<const EntryRecords>(directory->Entries());
    DWORD id = 0;
    const fw::UniqueKernelHandle thread(
        ::CreateThread(nullptr, 0, ExtractionThreadProc, &job, CREATE_SUSPENDED, &id));
    if (!thread || ::ResumeThread(thread.Get()) == static_cast<DWORD>(-1)) {
        std::fprintf(stderr, "extract_bench: no worker thread\n");
        return 1;
    }
    const double extractionStart = bench::Now();
    const double processorExtractionStart = ThreadProcessorSeconds();
    if (busyPoll)
        PollUntilEnded(thread.Get(), job, progress.Get());
    else if (!FollowExtraction(thread.Get(), job, progress.Get()))
        std::fprintf(stderr, "extract_bench: the worker could not be waited for\n");
    const double end = bench::Now();
    const double processorEnd = ThreadProcessorSeconds();

    std::printf("entries %d processed %ld seconds %.3f main_thread_cpu %.3f\n", total, job.processed,
        end - start, (processorEnd - processorExtractionStart) / (end - extractionStart));
    return job.processed == total && job.failed == 0 ? 0 : 1;
}
