// End records read one way, and entries read from the records the walk checked: a package that another
// reader (the zip library among them) could take for another directory, or whose local headers tell
// another story than its records, is refused before anything of it is written; what real producers put at
// the end (a comment, Zip64 records that agree) stays readable.
#include "archive/zip_io.h"
#include "archive/zip_io_ex.h"
#include "zipformat/package_directory.h"

#include "engine/extraction_steps.h"
#include "package_fixture.h"
#include "tests/support/file_bytes.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/test_names.h"
#include "zip_layout.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

// Both tests lean on these two entries: the end record cases count 2 records, and the local header
// cases spoil the second entry, whose five-letter name and content are checked by value.
const std::vector<archive_test::PackageEntry> kEntries = { { "a.txt", "first" }, { "b.txt", "second" } };

constexpr std::size_t kEndSize = 22;
// Offset of the two-byte comment length, the last fixed field of the classic end record; the
// comment itself follows it directly.
constexpr std::size_t kEndCommentLengthField = 20;

// The low `bytes` bytes of `value`, lowest first, as zip records store numbers: Field(300, 2)
// takes 0x2C, shifts, then takes 0x01. Higher bytes are dropped without notice, so the width must
// fit the value.
std::string Field(std::uint64_t value, int bytes)
{
    std::string field;
    for (int i = 0; i < bytes; ++i, value >>= 8)
        field += static_cast<char>(value & 0xFF);
    return field;
}

// A Zip64 end record of a directory of `count` records, `size` bytes at `offset`.
std::string Zip64End(std::uint64_t count, std::uint64_t size, std::uint64_t offset)
{
    // 56 bytes in all. The 44 is the record's own size field, which leaves out the signature and
    // itself: 56 - 4 - 8. The count goes in twice, as entries on this disk and as entries in
    // total.
    return std::string("PK\x06\x06", 4) + Field(44, 8) + Field(45, 2) + Field(45, 2) + Field(0, 4)
        + Field(0, 4) + Field(count, 8) + Field(count, 8) + Field(size, 8) + Field(offset, 8);
}

// The 20 bytes that belong directly in front of the classic end record. `zip64End` is the position
// in the file where the Zip64 end record begins.
std::string Locator(std::uint64_t zip64End, std::uint32_t disks = 1)
{
    return std::string("PK\x06\x07", 4) + Field(0, 4) + Field(zip64End, 8) + Field(disks, 4);
}

// The package's end, its directory and its entries' records, as the tests below change them.
struct Package {
    std::string bytes;
    // Positions as they were before any change: nothing here updates them when `bytes` grows.
    ZipLayout layout;

    // Both reads go through `layout.endRecord`, so they give the classic record's values only
    // until InsertZip64 has put other bytes at that position.
    std::uint32_t DirectorySize() const { return ReadField32(bytes, layout.endRecord + 12); }
    std::uint32_t DirectoryOffset() const { return ReadField32(bytes, layout.endRecord + 16); }
    // Zip64 records in front of the classic end record, made by `zip64End` from where they begin.
    void InsertZip64(const std::string& zip64End, std::uint32_t disks = 1)
    {
        // The Zip64 end record lands where the classic one began, so this same position is what
        // the locator has to name. The directory lies in front of it and keeps its offset.
        const std::size_t at = layout.endRecord;
        bytes.insert(at, zip64End + Locator(at, disks));
    }
    // Expects a package without a comment: the length field is overwritten with this comment's
    // size alone, and the text is added at the end of the file.
    void AppendComment(const std::string& comment)
    {
        // Searched for, not taken from `layout`, because Zip64 records may have pushed the end
        // record back. The search comes before the comment is added, so a signature inside the
        // comment cannot be found in its place.
        const std::size_t end = bytes.rfind(std::string("PK\x05\x06", 4));
        bytes.replace(end + kEndCommentLengthField, 2, Field(comment.size(), 2));
        bytes += comment;
    }
    // The size and the offset are read as arguments, before the insertion makes `layout.endRecord`
    // point at the Zip64 record.
    void AgreeingZip64() { InsertZip64(Zip64End(kEntries.size(), DirectorySize(), DirectoryOffset())); }
};

struct EndCase {
    const char* what;
    // Called once `layout` has been read from the bytes; it may change their length.
    std::function<void(Package&)> craft;
    bool readable;
};

const EndCase kEndCases[] = {
    { "as written", [](Package&) {}, true },
    { "a comment", [](Package& p) { p.AppendComment("made for the tests"); }, true },
    { "Zip64 records that agree", [](Package& p) { p.AgreeingZip64(); }, true },
    { "Zip64 records that agree, and a comment",
        [](Package& p) {
            p.AgreeingZip64();
            p.AppendComment("made for the tests");
        },
        true },
    { "an end record's signature in the comment's last bytes",
        [](Package& p) { p.AppendComment(std::string("padding PK\x05\x06", 12)); }, false },
    { "a locator in the comment, to a Zip64 end record of one entry",
        [](Package& p) {
            // The file's size before the comment is added is where the comment will begin, and so
            // where the Zip64 end record inside it will stand.
            const std::size_t commentStart = p.bytes.size();
            // Size and offset are the true ones; only the count differs, 1 against the classic
            // record's 2.
            const std::string zip64End = Zip64End(1, p.DirectorySize(), p.DirectoryOffset());
            // The comment holds the Zip64 end record first, then the locator that points at it.
            p.AppendComment(zip64End + Locator(commentStart));
        },
        false },
    { "a locator one byte away from the end record",
        [](Package& p) {
            p.AgreeingZip64();
            // The extra byte goes between the locator and the classic end record, so the locator
            // begins 21 bytes in front of it and not 20. The Zip64 records have to be in place
            // first.
            p.bytes.insert(p.bytes.rfind(std::string("PK\x05\x06", 4)), 1, '\0');
        },
        false },
    { "a locator that names two disks",
        [](Package& p) {
            p.InsertZip64(Zip64End(kEntries.size(), p.DirectorySize(), p.DirectoryOffset()), 2);
        },
        false },
    // The zip library reads Zip64 records only behind a locator of one disk, and otherwise takes the
    // classic record, with the Zip64 records for bytes in front of the archive.
    { "a locator that counts no disk",
        [](Package& p) {
            p.InsertZip64(Zip64End(kEntries.size(), p.DirectorySize(), p.DirectoryOffset()), 0);
        },
        false },
    { "a locator that points at no Zip64 end record",
        [](Package& p) {
            p.AgreeingZip64();
            // After the insertion `layout.endRecord` is the start of the Zip64 end record, so this
            // spoils the last byte of its signature while the locator still points there.
            p.bytes[p.layout.endRecord + 3] = 'X';
        },
        false },
    { "a Zip64 end record that counts another number of entries",
        [](Package& p) {
            // Says 1 entry where the classic record says 2, with size and offset in agreement.
            p.InsertZip64(Zip64End(kEntries.size() - 1, p.DirectorySize(), p.DirectoryOffset()));
        },
        false },
    { "a Zip64 end record of another directory size",
        [](Package& p) {
            p.InsertZip64(Zip64End(kEntries.size(), p.DirectorySize() - 1, p.DirectoryOffset()));
        },
        false },
    { "a Zip64 end record at another directory offset",
        [](Package& p) {
            p.InsertZip64(Zip64End(kEntries.size(), p.DirectorySize(), p.DirectoryOffset() - 1));
        },
        false },
};

class EndRecords : public ::testing::TestWithParam<EndCase> { };

TEST_P(EndRecords, AreReadOneWayOrRefusedBeforeAnythingIsWritten)
{
    ScratchFolder scratch;
    const CString path = scratch["p.qpk"];
    archive_test::WritePackage(path, kEntries, scratch.Path());
    // The layout starts empty because it is worked out from the bytes, which have to be in the
    // package first.
    Package package { ReadBytes(path), {} };
    package.layout = ReadZipLayout(package.bytes);
    GetParam().craft(package);
    WriteBytes(path, package.bytes);

    const PackageDirectory directory = ReadPackageDirectory(path);
    ExtractionFailure failure;
    // FirstProblem returns true when there is something to refuse, hence the negation.
    EXPECT_EQ(directory.FirstProblem(failure), !GetParam().readable);
    if (GetParam().readable) {
        EXPECT_EQ(directory.records.size(), kEntries.size());
    } else {
        EXPECT_EQ(directory.end, DirectoryEnd::Ambiguous);
        EXPECT_EQ(failure.step, PackageStep::ReadEndRecords);
        EXPECT_TRUE(directory.records.empty());
    }
    skZipIO zip;
    zip.SetPassword(kPackagePassword);
    EXPECT_EQ(zip.Unzip(path, scratch["out\\"]), GetParam().readable);
    if (GetParam().readable) {
        EXPECT_EQ(ReadBytes(scratch["out\\b.txt"]), "second");
    } else {
        // The folder itself must be missing, not just empty: a refused package does not get as far
        // as creating it.
        EXPECT_FALSE(Exists(scratch["out"])) << "something was written";
    }
    skZipIOEx ex;
    // Open succeeds for a refused package too; the refusal shows as a count of 0 entries.
    ASSERT_TRUE(ex.Open(path));
    EXPECT_EQ(ex.GetEntryCount(), GetParam().readable ? 2 : 0);
    ex.Close();
}

// Test names may hold only letters, digits and underscores, so the descriptions with their spaces
// and hyphens are converted.
INSTANTIATE_TEST_SUITE_P(Packages, EndRecords, ::testing::ValuesIn(kEndCases),
    [](const ::testing::TestParamInfo<EndCase>& info) { return AlphanumericName(info.param.what); });

// The flags are two bytes, low byte first: bit 0 (encrypted) and bit 3 (data descriptor) are in
// this byte, while bit 11 (UTF-8 name) is 0x08 of the next one.
constexpr std::size_t kLocalFlagField = 6;
constexpr std::size_t kLocalNameLengthField = 26;
constexpr std::size_t kLocalNameField = 30;

struct LocalCase {
    const char* what;
    // Each case changes bytes in place and leaves the file's length alone, so the positions in
    // `entry` and in the directory stay right.
    std::function<void(std::string& bytes, const ZipEntryLayout& entry)> spoil;
};

// The second entry's local header spoiled, its directory record left as it was.
const LocalCase kLocalCases[] = {
    { "its signature", [](std::string& b, const ZipEntryLayout& e) { b[e.localHeader + 2] = 'X'; } },
    { "another name",
        [](std::string& b, const ZipEntryLayout& e) { b[e.localHeader + kLocalNameField] = 'c'; } },
    { "a shorter name that the record's begins with",
        [](std::string& b, const ZipEntryLayout& e) { b[e.localHeader + kLocalNameLengthField] = 4; } },
    { "another method",
        [](std::string& b, const ZipEntryLayout& e) { b[e.localHeader + kLocalMethodField] = 0; } },
    { "not encrypted",
        [](std::string& b, const ZipEntryLayout& e) { b[e.localHeader + kLocalFlagField] &= ~1; } },
    { "sizes deferred to a data descriptor",
        [](std::string& b, const ZipEntryLayout& e) { b[e.localHeader + kLocalFlagField] |= 0x08; } },
    { "a UTF-8 name",
        [](std::string& b, const ZipEntryLayout& e) { b[e.localHeader + kLocalFlagField + 1] |= 0x08; } },
    { "another CRC-32",
        [](std::string& b, const ZipEntryLayout& e) { b[e.localHeader + kLocalCrcField] ^= 1; } },
    { "another packed size",
        [](std::string& b, const ZipEntryLayout& e) { b[e.localHeader + kLocalCompressedSizeField] ^= 1; } },
    { "another size",
        [](std::string& b, const ZipEntryLayout& e) {
            // Flipping the lowest bit gives a different value whatever was there: the 6 bytes of
            // "second" become 7.
            b[e.localHeader + kLocalUncompressedSizeField] ^= 1;
        } },
};

class LocalHeaders : public ::testing::TestWithParam<LocalCase> { };

// Both archive classes refuse the entry before its file exists.
TEST_P(LocalHeaders, ThatDisagreeWithTheirRecordWriteNothing)
{
    ScratchFolder scratch;
    const CString path = scratch["p.qpk"];
    archive_test::WritePackage(path, kEntries, scratch.Path());
    std::string bytes = ReadBytes(path);
    GetParam().spoil(bytes, ReadZipLayout(bytes).entries.at(1));
    WriteBytes(path, bytes);

    // This folder exists before the extraction, so the checks below look for the files and not for
    // the folder. Each archive class gets a folder of its own, so neither can hide what the other
    // wrote.
    const CString exOut = scratch.AddFolder("ex") + "\\";
    skZipIOEx ex;
    ex.SetPassword(kPackagePassword);
    ASSERT_TRUE(ex.Open(path));
    // The first entry still comes out: the mismatch is found per entry and does not condemn the
    // package when it is opened.
    EXPECT_TRUE(ex.ExtractIndex(0, exOut));
    EXPECT_FALSE(ex.ExtractIndex(1, exOut));
    EXPECT_EQ(ex.LastFailure().step, PackageStep::MatchLocalHeader);
    // The name reported is the directory record's, also in the case where the local header says
    // "c.txt".
    EXPECT_STREQ(ex.LastFailure().entry, "b.txt");
    ex.Close();
    EXPECT_FALSE(Exists(exOut + "b.txt"));
    // The name the local header carries in the "another name" case; a file under either name would
    // mean the entry was written.
    EXPECT_FALSE(Exists(exOut + "c.txt"));

    const CString out = scratch.AddFolder("zip") + "\\";
    skZipIO zip;
    zip.SetPassword(kPackagePassword);
    // Unzip reports the whole package as failed although only its second entry is spoiled.
    EXPECT_FALSE(zip.Unzip(path, out));
    EXPECT_FALSE(Exists(out + "b.txt"));
    EXPECT_FALSE(Exists(out + "c.txt"));
}

INSTANTIATE_TEST_SUITE_P(Spoiled, LocalHeaders, ::testing::ValuesIn(kLocalCases),
    [](const ::testing::TestParamInfo<LocalCase>& info) { return AlphanumericName(info.param.what); });

} // namespace
