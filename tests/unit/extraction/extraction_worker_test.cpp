// The extraction worker's start routine on a thread of its own, started the way the launcher starts it.
#include "extraction/extraction_progress.h"

#include "archive/zip_io.h"
#include "base/unique_handle.h"
#include "framework/worker.h"
#include "tests/support/file_bytes.h"
#include "tests/support/scratch_folder.h"

#include <package_password.h>

#include <gtest/gtest.h>

#include <string>

namespace {

// Runs the worker on a suspended-then-resumed thread, waits for it, and returns its exit code.
DWORD RunWorker(ExtractionJob& job)
{
    DWORD id = 0;
    const fw::UniqueKernelHandle thread(
        ::CreateThread(nullptr, 0, ExtractionThreadProc, &job, CREATE_SUSPENDED, &id));
    if (!thread || ::ResumeThread(thread.Get()) == static_cast<DWORD>(-1))
        return static_cast<DWORD>(-1);
    ::WaitForSingleObject(thread.Get(), INFINITE);
    DWORD exitCode = static_cast<DWORD>(-1);
    ::GetExitCodeThread(thread.Get(), &exitCode);
    return exitCode;
}

TEST(ExtractionThread, NullJobReturnsAtOnce) { EXPECT_EQ(ExtractionThreadProc(nullptr), 0u); }

TEST(ExtractionThread, ExtractsEveryEntryAndEndsWithZero)
{
    ScratchFolder scratch;
    const char* const names[] = { "ORBIS-FIELDView.exe", "Win32\\ORBIS-FIELDView.exe", "DataF\\profile.ini" };
    skZipIO zip;
    zip.SetPassword(kPackagePassword);
    const CString package = scratch.Path() + "OFView.qpk";
    ASSERT_TRUE(zip.OpenZip(package));
    for (int i = 0; i < 3; ++i) {
        CFile source;
        ASSERT_TRUE(source.Open(scratch.AddFile(std::to_string(i).c_str(), names[i]), CFile::modeRead));
        ASSERT_TRUE(zip.AddStream(&source, names[i]));
    }
    zip.CloseZip();

    // A second worker in the same process must find the OpenMP run time as ready as the first did.
    for (const char* folder : { "first", "second" }) {
        const CString destination = scratch.AddFolder(folder) + "\\";
        volatile LONG cancel = 0;
        ExtractionJob job { 0, 0, 3, package, destination, &cancel, kPackagePassword };
        EXPECT_EQ(RunWorker(job), 0u);
        EXPECT_EQ(job.processed, 3);
        EXPECT_EQ(job.failed, 0);
        for (const char* name : names)
            EXPECT_EQ(ReadBytes(destination + name), name) << folder << " " << name;
    }
}

// A package whose every entry was handled is still not extracted whole when one of them failed: the
// viewer must not run on it. A one-entry package read with another password handles its entry and fails it.
TEST(FollowBehindProgress, AJobWithAFailedEntryIsNotWhole)
{
    ScratchFolder scratch;
    skZipIO zip;
    zip.SetPassword(kPackagePassword);
    const CString package = scratch.Path() + "OFView.qpk";
    ASSERT_TRUE(zip.OpenZip(package));
    CFile source;
    ASSERT_TRUE(source.Open(scratch.AddFile("viewer", "a viewer of some bytes"), CFile::modeRead));
    ASSERT_TRUE(zip.AddStream(&source, "ORBIS-FIELDView.exe"));
    source.Close();
    zip.CloseZip();

    for (const char* password : { kPackagePassword, "another password" }) {
        SCOPED_TRACE(password == kPackagePassword ? "the package's password" : "another password");
        const CString destination
            = scratch.AddFolder(password == kPackagePassword ? "right" : "wrong") + "\\";
        volatile LONG cancel = 0;
        ExtractionJob job { 0, 0, 1, package, destination, &cancel, password };
        const bool right = password == kPackagePassword;
        fw::Worker worker(ExtractionThreadProc, &job);
        ASSERT_TRUE(worker.Started());
        EXPECT_EQ(FollowBehindProgress(nullptr, worker.Thread(), job),
            right ? ExtractionEnd::Whole : ExtractionEnd::NotWhole);
        EXPECT_EQ(job.processed, 1);
        EXPECT_EQ(job.failed, right ? 0 : 1);
    }
}

// Ends when the test is done, or after a while when a broken wait would keep following it.
DWORD WINAPI WaitForTheTest(LPVOID done)
{
    constexpr DWORD kFallbackMs = 10000;
    return ::WaitForSingleObject(static_cast<HANDLE>(done), kFallbackMs);
}

// A worker whose end cannot be waited for (a handle without the right to wait) is never taken for ended:
// the clean-up would delete the folder under it. The job is stopped and failed instead.
TEST(FollowExtraction, AWorkerThatCannotBeWaitedForIsNotTakenForEnded)
{
    const fw::UniqueKernelHandle done(::CreateEventA(nullptr, TRUE, FALSE, nullptr));
    const fw::UniqueKernelHandle worker(::CreateThread(nullptr, 0, WaitForTheTest, done.Get(), 0, nullptr));
    ASSERT_TRUE(worker);
    HANDLE queryOnly = nullptr;
    ASSERT_TRUE(::DuplicateHandle(::GetCurrentProcess(), worker.Get(), ::GetCurrentProcess(), &queryOnly,
        THREAD_QUERY_LIMITED_INFORMATION, FALSE, 0));
    const fw::UniqueKernelHandle unwaitable(queryOnly);
    volatile LONG cancel = 0;
    ExtractionJob job { 0, 0, 5, "OFView.qpk", "tempPath\\", &cancel, kPackagePassword };

    EXPECT_FALSE(FollowExtraction(unwaitable.Get(), job, nullptr));
    EXPECT_NE(job.failed, 0) << "the job goes on";
    EXPECT_EQ(::WaitForSingleObject(worker.Get(), 0), static_cast<DWORD>(WAIT_TIMEOUT)) << "taken for ended";
    ::SetEvent(done.Get());
    ::WaitForSingleObject(worker.Get(), INFINITE);
}

} // namespace
