// The extraction worker's start routine on a thread of its own, started the way the launcher starts it.
#include "app/package_extraction.h"

#include "archive/zip_io.h"
#include "framework/unique_handle.h"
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

} // namespace
