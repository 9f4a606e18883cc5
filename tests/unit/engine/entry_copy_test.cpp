// One entry's data copied on one thread and as a pipeline of three: the same bytes when the entry is whole,
// and the same verdict and status from the zip library or zlib on every fault.
#include "engine/entry_copy.h"
#include "zipformat/local_header.h"
#include "zipformat/package_directory.h"
#include "zipformat/package_reader.h"

#include "package_fixture.h"
#include "tests/support/file_bytes.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/test_names.h"
#include "zip_layout.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

namespace {

using archive_test::NoiseBytes;

constexpr std::uint64_t kOneThread = UINT64_MAX;
constexpr std::uint64_t kPipelined = 0;

// Several of the pipeline's blocks, packed and plain.
const std::string kNoise = NoiseBytes(900000, 5);
std::string Text()
{
    std::string text;
    for (int line = 0; text.size() < 2000000; ++line)
        text += "point " + std::to_string(line * 7919 % 100003) + " survey tile level\r\n";
    return text;
}
const std::string kText = Text();

struct CopyRun {
    EntryCopy copy = EntryCopy::NotOpened;
    int status = 0;
    std::string written;
};

// Copies the package's only (or first) entry; `writable` bytes fit, a write past them fails; a read of the
// package that reaches past its first `readable` bytes fails.
CopyRun CopyOnlyEntry(const char* package, const char* password, std::uint64_t pipelinedFrom,
    std::size_t writable = std::string::npos, std::uint64_t readable = UINT64_MAX)
{
    const PackageDirectory directory = ReadPackageDirectory(package);
    CFile file;
    if (directory.records.empty() || !file.Open(package, CFile::modeRead))
        throw std::runtime_error("the test package cannot be read");
    const EntryRecord record = directory.records.front().Entry();
    const ArchiveRead fileRead = FileArchiveRead(file);
    const ArchiveRead read
        = [&fileRead, readable](std::uint64_t offset, unsigned char* data, std::size_t size) {
              return offset + size > readable ? 0 : fileRead(offset, data, size);
          };
    CopyRun run;
    const auto write = [&run, writable](const char* data, unsigned size) {
        if (writable != std::string::npos && run.written.size() + size > writable)
            return false;
        run.written.append(data, size);
        return true;
    };
    // An entry whose local header tells another story than its record is never opened.
    const std::optional<std::uint64_t> dataStart = CheckLocalHeader(read, record);
    if (!dataStart)
        return run;
    run.copy = CopyEntry(read, password, record, *dataStart, write, &run.status, pipelinedFrom);
    return run;
}

void SetSizeFields(std::string& bytes, const ZipEntryLayout& entry, std::size_t localField,
    std::size_t centralField, std::uint32_t value)
{
    WriteField32(bytes, entry.localHeader + localField, value);
    WriteField32(bytes, entry.centralRecord + centralField, value);
}

struct CopyCase {
    const char* what;
    const std::string* bytes;
    // Spoils the package's bytes; null leaves them whole.
    std::function<void(std::string& package, const ZipEntryLayout& entry)> spoil;
    const char* password;
    // What both ways of copying answer; for damage that may show in several ways, none.
    std::optional<EntryCopy> expected;
    // The package's deflate level; 0 stores, as peers do with what does not shrink.
    int level = 6;
};

// Both records of a stored entry promise a megabyte more than the package holds after its data: the read
// meets the end of the file.
void ReachBeyondTheFile(std::string& b, const ZipEntryLayout& e)
{
    constexpr std::uint32_t kBeyond = 1u << 20;
    SetSizeFields(b, e, kLocalCompressedSizeField, kCentralCompressedSizeField, e.compressedSize + kBeyond);
    SetSizeFields(b, e, kLocalUncompressedSizeField, kCentralUncompressedSizeField,
        static_cast<std::uint32_t>(e.compressedSize + kBeyond - kEncryptionHeaderSize));
}

// Both records name bzip2's method, which the zip library opens and does not inflate.
void RelabelAsBzip2(std::string& b, const ZipEntryLayout& e)
{
    constexpr char kBzip2 = 12;
    b[e.localHeader + kLocalMethodField] = kBzip2;
    b[e.centralRecord + kCentralMethodField] = kBzip2;
}

const CopyCase kCases[] = {
    { "noise", &kNoise, nullptr, kPackagePassword, EntryCopy::Complete },
    { "text", &kText, nullptr, kPackagePassword, EntryCopy::Complete },
    { "damaged noise", &kNoise,
        [](std::string& b, const ZipEntryLayout& e) { b[e.data + e.compressedSize / 2] ^= 0x55; },
        kPackagePassword, std::nullopt },
    { "damaged text", &kText,
        [](std::string& b, const ZipEntryLayout& e) { b[e.data + e.compressedSize / 2] ^= 0x55; },
        kPackagePassword, std::nullopt },
    { "CRC mismatch", &kText,
        [](std::string& b, const ZipEntryLayout& e) {
            b[e.localHeader + kLocalCrcField] ^= 0x55;
            b[e.centralRecord + kCentralCrcField] ^= 0x55;
        },
        kPackagePassword, EntryCopy::CrcMismatch },
    { "packed data cut short", &kText,
        [](std::string& b, const ZipEntryLayout& e) {
            SetSizeFields(b, e, kLocalCompressedSizeField, kCentralCompressedSizeField, e.compressedSize / 2);
        },
        kPackagePassword, EntryCopy::ReadFailed },
    { "recorded size beyond the data", &kNoise,
        [](std::string& b, const ZipEntryLayout& e) {
            SetSizeFields(b, e, kLocalUncompressedSizeField, kCentralUncompressedSizeField,
                static_cast<std::uint32_t>(kNoise.size() + 1));
        },
        kPackagePassword, EntryCopy::ReadFailed },
    { "recorded size short of the data", &kNoise,
        [](std::string& b, const ZipEntryLayout& e) {
            SetSizeFields(b, e, kLocalUncompressedSizeField, kCentralUncompressedSizeField,
                static_cast<std::uint32_t>(kNoise.size() - 1));
        },
        kPackagePassword, EntryCopy::CrcMismatch },
    { "another password", &kText, nullptr, "another password", std::nullopt },
    { "bad local header", &kText, [](std::string& b, const ZipEntryLayout& e) { b[e.localHeader] = 'X'; },
        kPackagePassword, EntryCopy::NotOpened },
    { "stored noise", &kNoise, nullptr, kPackagePassword, EntryCopy::Complete, 0 },
    { "stored text", &kText, nullptr, kPackagePassword, EntryCopy::Complete, 0 },
    { "stored data beyond the file's end", &kNoise, ReachBeyondTheFile, kPackagePassword,
        EntryCopy::ReadFailed, 0 },
    // A method the zip library opens but cannot inflate: its bytes pass as stored ones do, up to the recorded
    // size and checked by the CRC-32, so that only the entry's own bytes come out whole.
    { "bzip2 over deflated text", &kText, RelabelAsBzip2, kPackagePassword, EntryCopy::ReadFailed },
    { "bzip2 over deflated noise", &kNoise, RelabelAsBzip2, kPackagePassword, EntryCopy::CrcMismatch },
    { "bzip2 over stored noise", &kNoise, RelabelAsBzip2, kPackagePassword, EntryCopy::Complete, 0 },
};

class EntryCopyCase : public ::testing::TestWithParam<CopyCase> {
protected:
    // The package of the case's one entry, spoiled as the case says.
    CString MakePackage()
    {
        const CopyCase& param = GetParam();
        const CString package = scratch_["entry.qpk"];
        archive_test::WritePackage(
            package, { { "entry.bin", *param.bytes } }, scratch_.Path(), kPackagePassword, param.level);
        std::string bytes = ReadBytes(package);
        const ZipEntryLayout entry = ReadZipLayout(bytes).entries.at(0);
        if (param.level == 0 && entry.compressedSize != param.bytes->size() + kEncryptionHeaderSize)
            throw std::runtime_error("the stored case's entry is not stored");
        if (param.spoil) {
            param.spoil(bytes, entry);
            WriteBytes(package, bytes);
        }
        return package;
    }

    ScratchFolder scratch_;
};

TEST_P(EntryCopyCase, PipelinedAnswersAsOneThreadDoes)
{
    const CopyCase& param = GetParam();
    const CString package = MakePackage();
    const CopyRun alone = CopyOnlyEntry(package, param.password, kOneThread);
    const CopyRun pipelined = CopyOnlyEntry(package, param.password, kPipelined);
    if (param.expected) {
        EXPECT_EQ(alone.copy, *param.expected);
    } else {
        EXPECT_NE(alone.copy, EntryCopy::Complete);
    }
    EXPECT_EQ(pipelined.copy, alone.copy);
    EXPECT_EQ(pipelined.status, alone.status);
    if (alone.copy == EntryCopy::Complete || alone.copy == EntryCopy::CrcMismatch) {
        EXPECT_EQ(pipelined.written, alone.written);
    }
    if (param.expected == EntryCopy::Complete) {
        EXPECT_EQ(alone.written, *param.bytes);
    }
}

INSTANTIATE_TEST_SUITE_P(Entries, EntryCopyCase, ::testing::ValuesIn(kCases),
    [](const ::testing::TestParamInfo<CopyCase>& info) { return AlphanumericName(info.param.what); });

class EntryCopyWrites : public ::testing::TestWithParam<std::uint64_t> {
protected:
    void SetUp() override
    {
        archive_test::WritePackage(package_, { { "entry.bin", kText } }, scratch_.Path());
    }

    ScratchFolder scratch_;
    const CString package_ = scratch_["entry.qpk"];
};

// A full disk: the first write that fails ends the copy, and nothing is written after it.
TEST_P(EntryCopyWrites, AFailedWriteEndsTheCopy)
{
    constexpr std::size_t kWritable = 300000;
    const CopyRun run = CopyOnlyEntry(package_, kPackagePassword, GetParam(), kWritable);
    EXPECT_EQ(run.copy, EntryCopy::WriteFailed);
    EXPECT_LE(run.written.size(), kWritable);
    EXPECT_EQ(run.written, kText.substr(0, run.written.size()));
}

// An exception of the writer reaches the caller, never the end of a thread.
TEST_P(EntryCopyWrites, AThrowingWriteReachesTheCaller)
{
    const PackageDirectory directory = ReadPackageDirectory(package_);
    CFile file;
    ASSERT_TRUE(file.Open(package_, CFile::modeRead));
    ASSERT_FALSE(directory.records.empty());
    const EntryRecord record = directory.records.front().Entry();
    const std::optional<std::uint64_t> dataStart = CheckLocalHeader(FileArchiveRead(file), record);
    ASSERT_TRUE(dataStart);
    int calls = 0;
    const auto write = [&calls](const char*, unsigned) {
        if (++calls == 3)
            throw std::runtime_error("no room");
        return true;
    };
    EXPECT_THROW(
        CopyEntry(FileArchiveRead(file), kPackagePassword, record, *dataStart, write, nullptr, GetParam()),
        std::runtime_error);
    EXPECT_EQ(calls, 3);
}

// The package cannot be read in the middle of the entry's data: the copy fails as the zip library's own
// read does, with its status, having written only the entry's first bytes.
TEST_P(EntryCopyWrites, AFailedPackageReadEndsTheCopy)
{
    const std::string bytes = ReadBytes(package_);
    const ZipEntryLayout entry = ReadZipLayout(bytes).entries.at(0);
    const CopyRun run = CopyOnlyEntry(
        package_, kPackagePassword, GetParam(), std::string::npos, entry.data + entry.compressedSize / 2);
    EXPECT_EQ(run.copy, EntryCopy::ReadFailed);
    EXPECT_EQ(run.status, UNZ_ERRNO);
    EXPECT_LT(run.written.size(), kText.size());
    EXPECT_EQ(run.written, kText.substr(0, run.written.size()));
}

INSTANTIATE_TEST_SUITE_P(Threads, EntryCopyWrites, ::testing::Values(kOneThread, kPipelined),
    [](const ::testing::TestParamInfo<std::uint64_t>& info) {
        return std::string(info.param == kOneThread ? "one_thread" : "pipelined");
    });

// A deflated entry whose recorded packed size reaches past the package's end while its stream ends well
// before: the zip library reads the packed bytes in pieces of 16 KiB and never comes to the end, so the
// copy is whole however large the blocks it reads in.
TEST(EntryCopyReach, AStreamThatEndsBeforeTheUnreadableBytesIsWhole)
{
    ScratchFolder scratch;
    const CString package = scratch["entry.qpk"];
    // Behind the entry: several of the zip library's pieces, less than one of the pipeline's blocks.
    archive_test::WritePackage(
        package, { { "entry.bin", kText }, { "after.bin", NoiseBytes(40000, 3) } }, scratch.Path());
    std::string bytes = ReadBytes(package);
    const ZipEntryLayout entry = ReadZipLayout(bytes).Entry("entry.bin");
    SetSizeFields(bytes, entry, kLocalCompressedSizeField, kCentralCompressedSizeField,
        static_cast<std::uint32_t>(bytes.size() - entry.data + 100000));
    WriteBytes(package, bytes);
    for (const std::uint64_t pipelinedFrom : { kOneThread, kPipelined }) {
        SCOPED_TRACE(pipelinedFrom == kOneThread ? "one thread" : "pipelined");
        const CopyRun run = CopyOnlyEntry(package, kPackagePassword, pipelinedFrom);
        EXPECT_EQ(run.copy, EntryCopy::Complete);
        // Compared whole: a difference of megabytes would take gtest minutes to print.
        EXPECT_TRUE(run.written == kText);
    }
}

// A copy that stops early on a big entry, most of its packed data unread: the reading thread, which may be
// waiting for room, must be told to stop too, or the copy never answers. Tens of megabytes, many times what
// the pipeline holds.
struct EarlyStop {
    const char* what;
    const char* password;
    // Spoils the entry's data, or null.
    void (*spoil)(std::string& package, const ZipEntryLayout& entry);
};

const EarlyStop kEarlyStops[] = {
    { "another password", "another password", nullptr },
    // Noise deflates to stored blocks; the first byte after the encryption header decrypts alone, and
    // these bits turn its block type into the reserved one.
    { "damage in the first block", kPackagePassword,
        [](std::string& b, const ZipEntryLayout& e) { b[e.data + kEncryptionHeaderSize] ^= 0x06; } },
};

TEST(EntryCopyStop, ABigEntryStoppedEarlyEndsEveryThread)
{
    const std::string big = NoiseBytes(24u << 20, 9);
    for (const EarlyStop& c : kEarlyStops) {
        SCOPED_TRACE(c.what);
        ScratchFolder scratch;
        // Shared with the copy's thread, which a copy that never answers leaves behind.
        struct Shared {
            std::string package;
            std::string password;
            std::promise<CopyRun> answer;
        };
        const auto shared = std::make_shared<Shared>();
        shared->package = scratch["big.qpk"].str();
        shared->password = c.password;
        archive_test::WritePackage(shared->package.c_str(), { { "big.bin", big } }, scratch.Path());
        if (c.spoil) {
            std::string bytes = ReadBytes(shared->package.c_str());
            c.spoil(bytes, ReadZipLayout(bytes).entries.at(0));
            WriteBytes(shared->package.c_str(), bytes);
        }
        std::future<CopyRun> answer = shared->answer.get_future();
        std::thread([shared] {
            shared->answer.set_value(
                CopyOnlyEntry(shared->package.c_str(), shared->password.c_str(), kPipelined));
        }).detach();
        ASSERT_EQ(answer.wait_for(std::chrono::minutes(2)), std::future_status::ready)
            << "the copy did not answer";
        const CopyRun run = answer.get();
        EXPECT_NE(run.copy, EntryCopy::Complete);
        EXPECT_LT(run.written.size(), big.size() / 4) << "the copy did not stop early";
    }
}

} // namespace
