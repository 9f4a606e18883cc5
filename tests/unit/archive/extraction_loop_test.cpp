// The parallel extraction loop over packages written by the test, run on a chosen number of threads.
#include "archive/package_extraction.h"

#include "archive_test_support.h"
#include "package_fixture.h"
#include "tests/support/file_bytes.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/test_names.h"
#include "thread_starts.h"

#include "engine/extraction_steps.h"
#include "tests/runner/skip_reasons.h"

#include <gtest/gtest.h>

#include <omp.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

namespace {

using archive_test::ExpectedTree;
using archive_test::ListTree;
using archive_test::NoiseBytes;
using archive_test::PackageEntry;

// A package and an empty destination in a scratch folder.
class LoopFixture {
public:
    explicit LoopFixture(const std::vector<PackageEntry>& entries)
        : entries_(entries)
    {
        ::CreateDirectoryA(scratch_["work"], nullptr);
        ::CreateDirectoryA(scratch_["dest"], nullptr);
        archive_test::WritePackage(Package(), entries, scratch_["work\\"]);
    }

    CString Package() const { return package_.IsEmpty() ? scratch_["OFView.qpk"] : package_; }
    const ScratchFolder& Scratch() const { return scratch_; }
    CString Destination() const { return scratch_["dest\\"]; }

    // Runs the loop the way the worker thread does, on exactly `threads` threads; entries of
    // `pipelinedFrom` bytes and more are pipelined.
    LONG Run(int threads, LONG total, const volatile LONG* cancelFlag = nullptr,
        std::uint64_t pipelinedFrom = kPipelinedEntrySize)
    {
        const CString package = Package();
        const CString destination = Destination();
        job_ = { 0, 0, total, package, destination, cancelFlag, kPackagePassword };
        job_.pipelinedFrom = pipelinedFrom;
        omp_set_num_threads(threads);
        const long startsBefore = ThreadStarts();
        ExtractPackageEntries(job_);
        threadsStarted_ = ThreadStarts() - startsBefore;
        return job_.processed;
    }

    // How many threads the last run started.
    long ThreadsStarted() const { return threadsStarted_; }

    volatile LONG& Processed() { return job_.processed; }
    LONG Failed() const { return job_.failed; }
    LONG FirstFailedNumber() const { return job_.firstFailedNumber; }
    const ExtractionFailure& FirstFailure() const { return job_.firstFailure; }
    void SetPackage(const CString& package) { package_ = package; }

    // The destination holds exactly these entries, byte for byte.
    void ExpectExtracted(const std::vector<PackageEntry>& expected) const
    {
        EXPECT_EQ(ListTree(Destination()), ExpectedTree(expected));
        for (const PackageEntry& entry : expected) {
            if (entry.name.back() != '\\') {
                EXPECT_EQ(ReadBytes(Destination() + entry.name.c_str()), entry.bytes) << entry.name;
            }
        }
    }

private:
    ScratchFolder scratch_;
    CString package_;
    std::vector<PackageEntry> entries_;
    ExtractionJob job_ {};
    long threadsStarted_ = 0;
};

std::vector<PackageEntry> Files(const std::string& folder, int count, std::size_t size)
{
    std::vector<PackageEntry> entries;
    for (int i = 0; i < count; ++i)
        entries.push_back({ folder + "file" + std::to_string(i) + ".bin", NoiseBytes(size, i + 1u) });
    return entries;
}

// Every entry of a test's small packages pipelined, or none.
constexpr std::uint64_t kEveryEntryPipelined = 0;
constexpr std::uint64_t kNoEntryPipelined = UINT64_MAX;

// A pipelined run proves that a pipeline ran: its two threads started. The OpenMP run time starts one at
// most, on two cores.
void ExpectPipelinedIf(std::uint64_t pipelinedFrom, long threadsStarted)
{
    if (pipelinedFrom == kEveryEntryPipelined) {
        EXPECT_GE(threadsStarted, 2) << "no entry was copied as a pipeline";
    }
}

std::string CopyingName(std::uint64_t pipelinedFrom)
{
    return pipelinedFrom == kEveryEntryPipelined ? "pipelined" : "one_thread";
}

std::vector<PackageEntry> Prefix(const std::vector<PackageEntry>& entries, LONG count)
{
    return { entries.begin(), entries.begin() + count };
}

TEST(ExtractionLoop, OneEntryIsExtractedByOneThread)
{
    const std::vector<PackageEntry> entries = { { "ORBIS-FIELDView.exe", NoiseBytes(150000, 1) } };
    LoopFixture loop(entries);
    ASSERT_EQ(archive_test::CountPackageEntries(loop.Package()), 1);
    EXPECT_EQ(loop.Run(2, 1), 1);
    EXPECT_EQ(loop.Failed(), 0);
    loop.ExpectExtracted(entries);
}

TEST(ExtractionLoop, CancelBeforeTheStartExtractsNothing)
{
    LoopFixture loop(Files("d\\", 6, 100));
    const volatile LONG cancel = 1;
    EXPECT_EQ(loop.Run(2, 6, &cancel), 0);
    loop.ExpectExtracted({});
}

class CancelHalfway : public ::testing::TestWithParam<std::uint64_t> { };

// The flag is the job's own count: it turns nonzero the moment the first entry is counted, whoever is
// faster on the machine. Only that entry is extracted, whole, pipelined or not.
TEST_P(CancelHalfway, KeepsExactlyTheEntriesBegun)
{
    const std::vector<PackageEntry> entries = Files("big\\", 16, 1 << 20);
    LoopFixture loop(entries);
    EXPECT_EQ(loop.Run(1, 16, &loop.Processed(), GetParam()), 1);
    EXPECT_EQ(loop.Failed(), 0);
    loop.ExpectExtracted(Prefix(entries, 1));
    ExpectPipelinedIf(GetParam(), loop.ThreadsStarted());
}

// Cancel pressed while an entry is copied stops it at its next block: a run cancelled in an entry of
// gigabytes ends at once. The cancel comes the moment the entry's file exists, long before its 32 MB are in.
TEST_P(CancelHalfway, StopsTheEntryInHand)
{
    const std::vector<PackageEntry> entries = Files("big\\", 1, 32 << 20);
    LoopFixture loop(entries);
    volatile LONG cancel = 0;
    const CString file = loop.Destination() + entries[0].name.c_str();
    std::thread watcher([&] {
        while (::GetFileAttributesA(file) == INVALID_FILE_ATTRIBUTES && loop.Processed() == 0)
            ::Sleep(1);
        ::InterlockedExchange(&cancel, 1);
    });
    EXPECT_EQ(loop.Run(1, 1, &cancel, GetParam()), 1);
    watcher.join();
    EXPECT_EQ(loop.Failed(), 1);
    EXPECT_EQ(loop.FirstFailure().code, ERROR_CANCELLED);
    EXPECT_LT(ReadBytes(file).size(), entries[0].bytes.size());
}

INSTANTIATE_TEST_SUITE_P(Copying, CancelHalfway, ::testing::Values(kNoEntryPipelined, kEveryEntryPipelined),
    [](const ::testing::TestParamInfo<std::uint64_t>& info) { return CopyingName(info.param); });

TEST(ExtractionLoop, DirectoryEntriesCountOnceAndMakeTheirFolders)
{
    const std::vector<PackageEntry> entries
        = { { "docs\\", "" }, { "docs\\readme.txt", "read me" }, { "empty\\", "" }, { "a\\b\\c\\", "" } };
    LoopFixture loop(entries);
    EXPECT_EQ(loop.Run(2, 4), 4);
    loop.ExpectExtracted(entries);
}

struct FailureCase {
    const char* what;
    // Spoils the package, or the second of its three entries.
    std::function<void(LoopFixture&)> spoil;
    // The number and entry the first failure names, and the steps it may name: decrypting with another
    // password gives garbage that fails in one of several ways.
    LONG number;
    const char* entry;
    std::vector<FailureStep> steps;
};

const FailureCase kFailures[] = {
    { "unreadable central record",
        [](LoopFixture& loop) {
            archive_test::DamageEntry(loop.Package(), 1, archive_test::EntryDamage::CentralSignature);
        },
        1, "", { ExtractionStep::ReadRecord } },
    { "CRC mismatch",
        [](LoopFixture& loop) {
            archive_test::DamageEntry(loop.Package(), 1, archive_test::EntryDamage::Crc);
        },
        1, "file1.bin", { ExtractionStep::CheckCrc } },
    { "damaged data",
        [](LoopFixture& loop) {
            archive_test::DamageEntry(loop.Package(), 1, archive_test::EntryDamage::Data);
        },
        1, "file1.bin", { ExtractionStep::ReadData, ExtractionStep::ShortData, ExtractionStep::CheckCrc } },
    { "output file not created",
        [](LoopFixture& loop) { ::CreateDirectoryA(loop.Destination() + "file1.bin", nullptr); }, 1,
        "file1.bin", { ExtractionStep::MakeFile } },
    { "wrong password",
        [](LoopFixture& loop) {
            loop.SetPackage(loop.Scratch()["other-password.qpk"]);
            archive_test::WritePackage(
                loop.Package(), Files("", 3, 1000), loop.Scratch()["work\\"], "another password");
        },
        0, "file0.bin", { ExtractionStep::ReadData, ExtractionStep::ShortData, ExtractionStep::CheckCrc } },
    { "package gone", [](LoopFixture& loop) { loop.SetPackage(loop.Scratch()["missing.qpk"]); }, 0, "",
        { ExtractionStep::OpenPackage } },
};

class FailedEntry : public ::testing::TestWithParam<std::tuple<FailureCase, std::uint64_t>> { };

// One thread takes the numbers in order: the first failure is counted, nothing after it is begun, and
// the job says why it failed, whether the entry was pipelined or not.
TEST_P(FailedEntry, IsCountedStopsTheLoopAndIsExplained)
{
    const FailureCase& param = std::get<0>(GetParam());
    const std::vector<PackageEntry> entries = Files("", 3, 1000);
    LoopFixture loop(entries);
    param.spoil(loop);
    const LONG processed = loop.Run(1, 3, nullptr, std::get<1>(GetParam()));
    EXPECT_EQ(loop.Failed(), 1);
    EXPECT_LT(processed, 3);
    EXPECT_FALSE(Exists(loop.Destination() + "file2.bin"));
    EXPECT_EQ(loop.FirstFailedNumber(), param.number);
    const ExtractionFailure& failure = loop.FirstFailure();
    EXPECT_NE(std::find(param.steps.begin(), param.steps.end(), failure.step), param.steps.end())
        << failure.step.Words();
    EXPECT_STREQ(failure.entry, param.entry);
    // Only a package that is gone has no entry copied.
    if (param.number > 0 || *param.entry) {
        ExpectPipelinedIf(std::get<1>(GetParam()), loop.ThreadsStarted());
    }
}

// Two failing entries on two threads: whichever claims the first failure, the reason is its own.
TEST(ExtractionLoop, TheFirstFailureIsOneEntrysWhole)
{
    LoopFixture loop(Files("", 4, 1000));
    archive_test::DamageEntry(loop.Package(), 1, archive_test::EntryDamage::Crc);
    ::CreateDirectoryA(loop.Destination() + "file3.bin", nullptr);
    loop.Run(2, 4);
    EXPECT_GE(loop.Failed(), 1);
    const ExtractionFailure& failure = loop.FirstFailure();
    switch (loop.FirstFailedNumber()) {
    case 1:
        EXPECT_EQ(failure.step, ExtractionStep::CheckCrc);
        EXPECT_STREQ(failure.entry, "file1.bin");
        EXPECT_EQ(failure.code, -105);
        break;
    case 3:
        EXPECT_EQ(failure.step, ExtractionStep::MakeFile);
        EXPECT_STREQ(failure.entry, "file3.bin");
        EXPECT_EQ(failure.source, ErrorSource::Win32);
        break;
    default:
        ADD_FAILURE() << "first failed number " << loop.FirstFailedNumber();
    }
}

INSTANTIATE_TEST_SUITE_P(Failures, FailedEntry,
    ::testing::Combine(
        ::testing::ValuesIn(kFailures), ::testing::Values(kNoEntryPipelined, kEveryEntryPipelined)),
    [](const ::testing::TestParamInfo<std::tuple<FailureCase, std::uint64_t>>& info) {
        return AlphanumericName(std::get<0>(info.param).what) + "_" + CopyingName(std::get<1>(info.param));
    });

// A folder on the small drive, emptied and removed when the test ends.
class SmallDriveFolder {
public:
    explicit SmallDriveFolder(const char* name)
        : path_(CString(SMALL_DRIVE) + name + "\\")
    {
        ::CreateDirectoryA(path_, nullptr);
    }
    ~SmallDriveFolder()
    {
        for (const std::string& file : ListTree(path_))
            ::DeleteFileA(path_ + file.c_str());
        ::RemoveDirectoryA(path_);
    }
    SmallDriveFolder(const SmallDriveFolder&) = delete;
    SmallDriveFolder& operator=(const SmallDriveFolder&) = delete;

    const CString& Path() const { return path_; }

private:
    CString path_;
};

class FullDrive : public ::testing::TestWithParam<std::uint64_t> { };

// Zeros shrink to almost nothing in the package; on the drive they do not fit. The write that meets the
// full drive fails the entry with the system's error, pipelined or not.
TEST_P(FullDrive, FailsTheEntryAtItsWrite)
{
    if (::GetDriveTypeA(SMALL_DRIVE) == DRIVE_NO_ROOT_DIR)
        GTEST_SKIP() << kNeedsRoot << "the small drive is a tmpfs, which only root can mount";
    LoopFixture loop({ { "zeros.dat", std::string(3 * SMALL_DRIVE_BYTES, '\0') } });
    const SmallDriveFolder destination("loop-full");
    const CString package = loop.Package();
    ExtractionJob job { 0, 0, 1, package, destination.Path(), nullptr, kPackagePassword };
    job.pipelinedFrom = GetParam();
    omp_set_num_threads(1);
    const long startsBefore = ThreadStarts();
    ExtractPackageEntries(job);
    ExpectPipelinedIf(GetParam(), ThreadStarts() - startsBefore);
    EXPECT_EQ(job.failed, 1);
    EXPECT_EQ(job.firstFailure.step, ExtractionStep::WriteData) << job.firstFailure.step.Words();
    EXPECT_EQ(job.firstFailure.source, ErrorSource::Win32);
    EXPECT_EQ(job.firstFailure.code, ERROR_DISK_FULL);
    EXPECT_STREQ(job.firstFailure.entry, "zeros.dat");
}

INSTANTIATE_TEST_SUITE_P(Copying, FullDrive, ::testing::Values(kNoEntryPipelined, kEveryEntryPipelined),
    [](const ::testing::TestParamInfo<std::uint64_t>& info) { return CopyingName(info.param); });

TEST(ExtractionLoop, RefusedNamesWriteNothingAndFail)
{
    for (const std::string& refused : { std::string("..\\outside.txt"), std::string("\\root.txt"),
             std::string("C:\\drive.txt"), std::string(270, 'n') }) {
        LoopFixture loop({ { "inside.txt", "in" }, { refused, "out" } });
        EXPECT_EQ(loop.Run(1, 2), 2) << refused;
        EXPECT_EQ(loop.Failed(), 1) << refused;
        EXPECT_EQ(loop.FirstFailure().step, ExtractionStep::CheckName) << refused;
        EXPECT_EQ(loop.FirstFailure().entry, refused.substr(0, kEntryNameBufferSize - 1));
        loop.ExpectExtracted({ { "inside.txt", "in" } });
        // Where each would land outside: beside the destination, on the current drive's root, on C:.
        for (const std::string& outside : { (loop.Destination() + "..\\outside.txt").str(),
                 archive_test::FullPathOf("\\root.txt"), std::string("C:\\drive.txt") })
            EXPECT_FALSE(Exists(outside.c_str())) << refused << " wrote " << outside;
    }
}

// Every single damaged byte and every truncation of a small package, counted before it was damaged: the
// loop always ends, and a run that reports no failure wrote the package's data unchanged (a damaged name
// may give a file another name, never other bytes).
TEST(ExtractionLoop, AnyDamagedByteOrLengthIsCaughtOrHarmless)
{
    const std::vector<PackageEntry> entries
        = { { "a.txt", std::string(3000, 'a') + "end" }, { "d\\b.bin", NoiseBytes(200, 3) } };
    LoopFixture loop(entries);
    const std::string good = ReadBytes(loop.Package());
    std::multiset<std::string> expected;
    for (const PackageEntry& entry : entries)
        expected.insert(entry.bytes);

    const CString damaged = loop.Scratch()["damaged.qpk"];
    int variant = 0;
    // Whether the run reported no failure.
    auto check = [&](const std::string& bytes, const char* what, std::size_t at) {
        WriteBytes(damaged, bytes);
        const CString destination = loop.Scratch()[("out" + std::to_string(variant++) + "\\").c_str()];
        ExtractionJob job { 0, 0, static_cast<LONG>(entries.size()), damaged, destination, nullptr,
            kPackagePassword };
        omp_set_num_threads(2);
        ExtractPackageEntries(job);
        if (job.failed != 0)
            return false;
        EXPECT_EQ(job.processed, job.total) << what << " at " << at;
        std::multiset<std::string> written;
        for (const std::string& path : ListTree(destination))
            if (path.back() != '\\')
                written.insert(ReadBytes(destination + path.c_str()));
        EXPECT_EQ(written, expected) << what << " at " << at;
        return true;
    };
    ASSERT_TRUE(check(good, "undamaged", 0)) << "the undamaged package failed";
    for (std::size_t at = 0; at < good.size(); ++at) {
        std::string flipped = good;
        flipped[at] = static_cast<char>(~flipped[at]);
        check(flipped, "flipped byte", at);
        check(good.substr(0, at), "truncated", at);
    }
}

// "\x95\x5C" is one character in code page 932 whose trail byte equals "\": the entry is a file all the same.
TEST(ExtractionLoop, TrailByteBackslashMakesNoDirectoryEntryUnderCodePage932)
{
    if (::GetACP() != 932)
        GTEST_SKIP() << kNotInThisRun << "needs code page 932";
    const std::string name = "data\\\x95\x5C";
    LoopFixture loop({ { name, "table" } });
    EXPECT_EQ(loop.Run(1, 1), 1);
    EXPECT_EQ(ReadBytes(loop.Destination() + name.c_str()), "table");
}

struct TreeCase {
    const char* what;
    std::vector<PackageEntry> entries;
    int threads;
    std::uint64_t pipelinedFrom = kPipelinedEntrySize;
};

// Files in nested folders with and without directory entries, compressible and not.
std::vector<PackageEntry> NestedTree()
{
    std::vector<PackageEntry> entries = { { "ORBIS-FIELDView.exe", NoiseBytes(70000, 7) }, { "DataF\\", "" },
        { "DataF\\profile.ini", "[Points]\r\nCount=100\r\n" },
        { "Win32\\ORBIS-FIELDView.exe", NoiseBytes(30000, 8) },
        { "shaders\\glsl\\points.vert", std::string(5000, 'v') }, { "empty\\", "" } };
    for (const PackageEntry& entry : Files("data\\tiles\\", 10, 3000))
        entries.push_back(entry);
    return entries;
}

// Deep enough that both threads walk the same missing folders at the same time.
std::vector<PackageEntry> OneDeepFolder()
{
    std::string folder;
    for (int depth = 0; depth < 24; ++depth)
        folder += "level" + std::to_string(depth) + "\\";
    return Files(folder, 40, 200);
}

void PrintTo(const TreeCase& treeCase, std::ostream* out)
{
    *out << treeCase.what << " on " << treeCase.threads << " threads, from " << treeCase.pipelinedFrom
         << " bytes pipelined";
}

class ExtractedTree : public ::testing::TestWithParam<TreeCase> { };

TEST_P(ExtractedTree, IsThePackageWhole)
{
    const TreeCase& param = GetParam();
    LoopFixture loop(param.entries);
    const LONG total = static_cast<LONG>(param.entries.size());
    ASSERT_EQ(archive_test::CountPackageEntries(loop.Package()), total);
    EXPECT_EQ(loop.Run(param.threads, total, nullptr, param.pipelinedFrom), total);
    EXPECT_EQ(loop.Failed(), 0);
    loop.ExpectExtracted(param.entries);
    ExpectPipelinedIf(param.pipelinedFrom, loop.ThreadsStarted());
}

INSTANTIATE_TEST_SUITE_P(Threads, ExtractedTree,
    ::testing::Values(TreeCase { "nested tree", NestedTree(), 1 },
        TreeCase { "nested tree", NestedTree(), 2 }, TreeCase { "one deep folder", OneDeepFolder(), 2 },
        TreeCase { "nested tree pipelined", NestedTree(), 2, kEveryEntryPipelined }),
    [](const auto& info) {
        std::string name = info.param.what;
        for (char& c : name)
            if (c == ' ')
                c = '_';
        return name + "_" + std::to_string(info.param.threads) + "_threads";
    });

} // namespace
