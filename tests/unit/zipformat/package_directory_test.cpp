// The one walk of a package's directory: every record once, up to where the directory ends whatever its
// count says, and the names refused before anything is written.
#include "archive/zip_io.h"
#include "archive/zip_io_ex.h"
#include "zipformat/package_directory.h"

#include "archive_test_support.h"
#include "engine/extraction_steps.h"
#include "package_fixture.h"
#include "tests/support/file_bytes.h"
#include "tests/support/scratch_folder.h"
#include "zip_layout.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using archive_test::PackageEntry;

struct TreeCase {
    const char* what;
    std::vector<PackageEntry> entries;
    FailureStep step; // None: the directory makes a tree
    const char* entry;
    const char* clashesWith;
};

const TreeCase kTreeCases[] = {
    { "a tree", { { "a.txt", "a" }, { "d\\", "" }, { "d\\b.txt", "b" } }, ExtractionStep::None, "", "" },
    { "one name twice", { { "data\\dup.bin", "four" }, { "data\\dup.bin", "six" } },
        ExtractionStep::ClashingName, "data\\dup.bin", "data\\dup.bin" },
    { "names that differ in case", { { "data\\Case.bin", "1" }, { "data\\case.bin", "2" } },
        ExtractionStep::ClashingName, "data\\case.bin", "data\\Case.bin" },
    { "a file and a folder", { { "data\\node", "1" }, { "data\\node\\x.txt", "2" } },
        ExtractionStep::ClashingName, "data\\node\\x.txt", "data\\node" },
    { "a device name", { { "ok.txt", "1" }, { "data\\nul.txt", "2" } }, ExtractionStep::CheckName,
        "data\\nul.txt", "" },
    // Some archivers put "./" in front of every name, and write "./" itself.
    { "names in the current folder", { { ".\\", "" }, { ".\\a.txt", "a" }, { ".\\d\\.\\b.txt", "b" } },
        ExtractionStep::None, "", "" },
    { "a name in the current folder twice", { { ".\\a.txt", "1" }, { "A.txt", "2" } },
        ExtractionStep::ClashingName, "A.txt", "a.txt" },
    { "a climb from the current folder", { { ".\\..\\x", "1" } }, ExtractionStep::CheckName, "..\\x", "" },
    { "a name that ends in a current folder", { { "d\\.", "1" } }, ExtractionStep::CheckName, "d\\.", "" },
};

TEST(PackageDirectory, RefusesWhatNoWindowsFolderHoldsBeforeWritingAnything)
{
    for (const TreeCase& c : kTreeCases) {
        SCOPED_TRACE(c.what);
        ScratchFolder scratch;
        archive_test::WritePackage(scratch["p.zip"], c.entries, scratch.Path());
        const PackageDirectory directory = ReadPackageDirectory(scratch["p.zip"]);
        EXPECT_EQ(directory.end, DirectoryEnd::Whole);
        EXPECT_EQ(directory.records.size(), c.entries.size());
        ExtractionFailure failure;
        EXPECT_EQ(directory.FirstProblem(failure), c.step != ExtractionStep::None);
        EXPECT_EQ(failure.step, c.step);
        EXPECT_STREQ(failure.entry, c.entry);
        EXPECT_STREQ(failure.clashesWith, c.clashesWith);

        skZipIO zip;
        zip.SetPassword(kPackagePassword);
        EXPECT_EQ(zip.Unzip(scratch["p.zip"], scratch["out\\"]), c.step == ExtractionStep::None);
        if (c.step != ExtractionStep::None) {
            EXPECT_FALSE(Exists(scratch["out"])) << "something was written";
        }
    }
}

// The classic end record's count rewritten: a count that ends the walk early would leave records unread,
// one beyond the records would take the end record for one.
TEST(PackageDirectory, ACountThatDisagreesWithTheDirectoryIsRefused)
{
    for (const int change : { -1, +1 }) {
        SCOPED_TRACE(change);
        ScratchFolder scratch;
        archive_test::WritePackage(
            scratch["p.zip"], { { "a.txt", "a" }, { "b.txt", "b" }, { "c.txt", "c" } }, scratch.Path());
        std::string bytes = ReadBytes(scratch["p.zip"]);
        const std::size_t end = ReadZipLayout(bytes).endRecord;
        const std::uint32_t counts = 0x00010001u * static_cast<std::uint32_t>(3 + change);
        WriteField32(bytes, end + 8, counts);
        WriteBytes(scratch["p.zip"], bytes);

        const PackageDirectory directory = ReadPackageDirectory(scratch["p.zip"]);
        EXPECT_EQ(directory.end, DirectoryEnd::Miscounted);
        ExtractionFailure failure;
        EXPECT_TRUE(directory.FirstProblem(failure));
        EXPECT_EQ(failure.step, ExtractionStep::ReadDirectory);
        skZipIO zip;
        EXPECT_FALSE(zip.Unzip(scratch["p.zip"], scratch["out\\"]));
        EXPECT_FALSE(Exists(scratch["out"]));
    }
}

// A record whose sizes say "see the Zip64 block" (0xFFFFFFFF), with a Zip64 block that claims the room of
// both 64-bit sizes and holds `sizes` (uncompressed first).
std::string WithZip64Block(
    std::string bytes, std::size_t record, std::size_t endRecord, const std::vector<std::uint64_t>& sizes)
{
    constexpr std::size_t kNameLengthField = 28;
    constexpr std::size_t kExtraLengthField = 30;
    constexpr std::size_t kCentralRecordSize = 46;
    constexpr std::size_t kDirectorySizeField = 12;
    const auto field16 = [&bytes](std::size_t at) {
        return static_cast<std::size_t>(static_cast<unsigned char>(bytes[at]))
            | static_cast<std::size_t>(static_cast<unsigned char>(bytes[at + 1])) << 8;
    };
    const std::size_t nameLength = field16(record + kNameLengthField);
    if (field16(record + kExtraLengthField) != 0)
        throw std::runtime_error("the record already has an extra field");
    WriteField32(bytes, record + kCentralCompressedSizeField, 0xFFFFFFFFu);
    WriteField32(bytes, record + kCentralUncompressedSizeField, 0xFFFFFFFFu);
    // Id 1, a claim of 16 bytes, then the sizes.
    std::string block("\x01\x00\x10\x00", 4);
    for (const std::uint64_t size : sizes)
        block += std::string(reinterpret_cast<const char*>(&size), 8);
    bytes[record + kExtraLengthField] = static_cast<char>(block.size());
    bytes.insert(record + kCentralRecordSize + nameLength, block);
    const std::size_t end = endRecord + block.size();
    WriteField32(bytes, end + kDirectorySizeField,
        ReadField32(bytes, end + kDirectorySizeField) + static_cast<std::uint32_t>(block.size()));
    return bytes;
}

// A Zip64 block that holds only one of the two sizes it claims room for: read by its claim, the second size
// would come from the bytes after the extra field (the next record, or for the last record the end record).
std::string WithShortZip64Block(std::string bytes, std::size_t record, std::size_t endRecord)
{
    return WithZip64Block(
        bytes, record, endRecord, { ReadField32(bytes, record + kCentralUncompressedSizeField) });
}

TEST(PackageDirectory, AShortZip64BlockMakesTheRecordUnreadable)
{
    for (const std::size_t damaged : { 0u, 1u }) {
        SCOPED_TRACE(damaged == 0 ? "the first record" : "the last record");
        ScratchFolder scratch;
        archive_test::WritePackage(scratch["p.zip"], { { "a.txt", "a" }, { "b.txt", "b" } }, scratch.Path());
        const std::string bytes = ReadBytes(scratch["p.zip"]);
        const ZipLayout layout = ReadZipLayout(bytes);
        WriteBytes(scratch["p.zip"],
            WithShortZip64Block(bytes, layout.entries[damaged].centralRecord, layout.endRecord));

        const PackageDirectory directory = ReadPackageDirectory(scratch["p.zip"]);
        EXPECT_EQ(directory.end, DirectoryEnd::UnreadableRecord);
        EXPECT_EQ(directory.records.size(), damaged);
        ExtractionFailure failure;
        EXPECT_TRUE(directory.FirstProblem(failure));
        skZipIO zip;
        zip.SetPassword(kPackagePassword);
        EXPECT_FALSE(zip.Unzip(scratch["p.zip"], scratch["out\\"]));
        EXPECT_FALSE(Exists(scratch["out"])) << "something was written";
    }
}

bool HasZip64EndRecord(const char* package)
{
    return ReadBytes(package).find("PK\x06\x06") != std::string::npos;
}

std::string NumberedName(int i) { return "d" + std::to_string(i / 1000) + "\\f" + std::to_string(i); }

// The directory's walk, skZipIOEx's count and skZipIO's count all reach every one of `count` numbered
// entries.
void ExpectWalkedWhole(const char* package, int count)
{
    const PackageDirectory directory = ReadPackageDirectory(package);
    EXPECT_EQ(directory.end, DirectoryEnd::Whole);
    ASSERT_EQ(static_cast<int>(directory.records.size()), count);
    EXPECT_STREQ(directory.records.back().name, NumberedName(count - 1).c_str());
    EXPECT_EQ(archive_test::CountPackageEntries(package), count);
    skZipIO zip;
    ASSERT_TRUE(zip.OpenUnzip(package));
    EXPECT_EQ(zip.GetEntryCount(), count);
    zip.CloseUnzip();
}

// `count` entries of one byte each in folders of a thousand, stored, as the writer writes them.
void WriteNumberedEntries(ScratchFolder& scratch, const char* package, int count)
{
    WriteBytes(scratch["source"], "x");
    skZipIO zip;
    zip.SetCompression(0, false);
    ASSERT_TRUE(zip.OpenZip(package));
    CFile source;
    ASSERT_TRUE(source.Open(scratch["source"], CFile::modeRead));
    for (int i = 0; i < count; ++i) {
        source.Seek(0, CFile::begin);
        ASSERT_TRUE(zip.AddStream(&source, NumberedName(i).c_str()));
    }
    source.Close();
    zip.CloseZip();
}

// The zip library writes the classic count 65,535 for any count from 65,535 on, and a Zip64 end record
// only past 4 GiB; the writer adds it, and the walk counts every entry once.
TEST(PackageDirectory, PackagesOfAnyNumberOfEntriesAreWrittenAndWalkedWhole)
{
    for (const int count : { 65534, 65535, 70000 }) {
        SCOPED_TRACE(count);
        ScratchFolder scratch;
        ASSERT_NO_FATAL_FAILURE(WriteNumberedEntries(scratch, scratch["p.zip"], count));
        EXPECT_EQ(HasZip64EndRecord(scratch["p.zip"]), count >= 65535);
        ExpectWalkedWhole(scratch["p.zip"], count);
    }
}

// Without the Zip64 end record (the writer's shape on a stream it cannot seek back on) the classic count
// 65,535 stands for "more": every record to the directory's end is walked, not refused as miscounted.
TEST(PackageDirectory, TheClassicCountOfMoreIsWalkedToTheDirectorysEnd)
{
    constexpr int kCount = 65536;
    ScratchFolder scratch;
    ASSERT_NO_FATAL_FAILURE(WriteNumberedEntries(scratch, scratch["p.zip"], kCount));
    std::string bytes = ReadBytes(scratch["p.zip"]);
    const std::size_t zip64End = bytes.rfind("PK\x06\x06");
    const std::size_t classicEnd = bytes.rfind("PK\x05\x06");
    ASSERT_NE(zip64End, std::string::npos);
    ASSERT_LT(zip64End, classicEnd);
    bytes.erase(zip64End, classicEnd - zip64End);
    WriteBytes(scratch["p.zip"], bytes);
    ASSERT_FALSE(HasZip64EndRecord(scratch["p.zip"]));
    ExpectWalkedWhole(scratch["p.zip"], kCount);
}

// The 32-bit size of an entry of 4 GiB or more is the format's own "too big for 32 bits", never the low
// half of its size, which would pass for a small entry.
TEST(ZipIoCurrentSize, SaysTooBigForAnEntryOf4GiBOrMore)
{
    ScratchFolder scratch;
    archive_test::WritePackage(scratch["p.zip"], { { "a.txt", "a" } }, scratch.Path());
    const std::string bytes = ReadBytes(scratch["p.zip"]);
    const ZipLayout layout = ReadZipLayout(bytes);
    constexpr std::uint64_t kFiveGiB = 5ull << 30;
    WriteBytes(scratch["p.zip"],
        WithZip64Block(bytes, layout.entries[0].centralRecord, layout.endRecord, { kFiveGiB, kFiveGiB + 1 }));

    skZipIO zip;
    ASSERT_TRUE(zip.OpenUnzip(scratch["p.zip"]));
    ASSERT_TRUE(zip.GoToFirstEntry());
    EXPECT_EQ(zip.GetCurrentSize(false), 0xFFFFFFFFu);
    EXPECT_EQ(zip.GetCurrentSize(true), 0xFFFFFFFFu);
    zip.CloseUnzip();
}

} // namespace
