// The one walk of a package's directory: every record once, up to where the directory ends whatever its
// count says, and the names refused before anything is written.
#include "archive/package_directory.h"
#include "archive/zip_io.h"
#include "archive/zip_io_ex.h"

#include "archive_test_support.h"
#include "package_fixture.h"
#include "tests/support/file_bytes.h"
#include "tests/support/scratch_folder.h"
#include "zip_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using archive_test::PackageEntry;

// For a clash, `entry` is the later of the two names in directory order and `clashesWith` the
// earlier one. Both are empty strings rather than null where nothing is refused, because they are
// compared as C strings.
struct TreeCase {
    const char* what;
    std::vector<PackageEntry> entries;
    ExtractionStep step; // None: the directory makes a tree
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
};

TEST(PackageDirectory, RefusesWhatNoWindowsFolderHoldsBeforeWritingAnything)
{
    for (const TreeCase& c : kTreeCases) {
        SCOPED_TRACE(c.what);
        ScratchFolder scratch;
        archive_test::WritePackage(scratch["p.zip"], c.entries, scratch.Path());
        const PackageDirectory directory = ReadPackageDirectory(scratch["p.zip"]);
        // Refused names do not shorten the walk: it still ends Whole with one record for each
        // entry, and the refusal comes only from FirstProblem.
        EXPECT_EQ(directory.end, DirectoryEnd::Whole);
        EXPECT_EQ(directory.records.size(), c.entries.size());
        ExtractionFailure failure;
        EXPECT_EQ(directory.FirstProblem(failure), c.step != ExtractionStep::None);
        // For the good tree this also checks that FirstProblem leaves the fresh failure untouched,
        // with step None and empty names.
        EXPECT_EQ(failure.step, c.step);
        EXPECT_STREQ(failure.entry, c.entry);
        EXPECT_STREQ(failure.clashesWith, c.clashesWith);

        skZipIO zip;
        zip.SetPassword(kPackagePassword);
        // The real extraction must reach the same verdict as FirstProblem; it needs the password
        // because WritePackage encrypts by default.
        EXPECT_EQ(zip.Unzip(scratch["p.zip"], scratch["out\\"]), c.step == ExtractionStep::None);
        if (c.step != ExtractionStep::None) {
            // The first entry of each refused package is harmless by itself, so a missing "out"
            // shows that the whole directory was judged before even the folder was made.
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
        // The multiplication puts one count into both 16-bit halves, since the end record holds
        // the entries on this disk at offset 8 and the total at offset 10. For change -1 the value
        // is 0x00020002, for +1 it is 0x00040004. The two fields still agree with each other, so
        // only the three records contradict them.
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

// Searches the whole file, not just its tail, for the signature of the Zip64 end record; the Zip64
// locator ends in 06 07 and does not match.
bool HasZip64EndRecord(const char* package)
{
    return ReadBytes(package).find("PK\x06\x06") != std::string::npos;
}

// The zip library writes the classic count 65,535 for any count from 65,535 on, and a Zip64 end record
// only past 4 GiB; the writer adds it, and the walk counts every entry once.
TEST(PackageDirectory, PackagesOfAnyNumberOfEntriesAreWrittenAndWalkedWhole)
{
    // The last count that needs no Zip64 record, the first that does, and one that does not fit in
    // 16 bits.
    for (const int count : { 65534, 65535, 70000 }) {
        SCOPED_TRACE(count);
        ScratchFolder scratch;
        WriteBytes(scratch["source"], "x");
        skZipIO zip;
        zip.SetCompression(0, false);
        ASSERT_TRUE(zip.OpenZip(scratch["p.zip"]));
        CFile source;
        ASSERT_TRUE(source.Open(scratch["source"], CFile::modeRead));
        for (int i = 0; i < count; ++i) {
            // One open file serves every entry, so it is rewound before each use; otherwise later
            // entries could start at its end.
            source.Seek(0, CFile::begin);
            // The number in the name keeps all names distinct, and each folder takes at most 1000
            // files: 1234 becomes "d1\f1234". No directory entries are added, so the records must
            // equal `count`.
            ASSERT_TRUE(
                zip.AddStream(&source, ("d" + std::to_string(i / 1000) + "\\f" + std::to_string(i)).c_str()));
        }
        source.Close();
        // The central directory and end records are written on closing, so the package can be
        // inspected only after this.
        zip.CloseZip();
        EXPECT_EQ(HasZip64EndRecord(scratch["p.zip"]), count >= 65535);

        const PackageDirectory directory = ReadPackageDirectory(scratch["p.zip"]);
        EXPECT_EQ(directory.end, DirectoryEnd::Whole);
        // This must stop the test on a mismatch, because back() below is undefined on an empty
        // vector. For 70000 the last name is "d69\f69999".
        ASSERT_EQ(static_cast<int>(directory.records.size()), count);
        EXPECT_EQ(directory.records.back().name,
            CString(("d" + std::to_string((count - 1) / 1000) + "\\f" + std::to_string(count - 1)).c_str()));
        EXPECT_EQ(archive_test::CountPackageEntries(scratch["p.zip"]), count);
        ASSERT_TRUE(zip.OpenUnzip(scratch["p.zip"]));
        EXPECT_EQ(zip.GetEntryCount(), count);
        zip.CloseUnzip();
    }
}

} // namespace
