// Archives written by skZipIO and read back by it.
#include "archive/zip_io.h"

#include "archive_test_support.h"
#include "tests/support/file_bytes.h"
#include "tests/support/scratch_folder.h"

#include <unzip.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using archive_test::ListTree;

// The i / 251 term moves the sequence on by one every 251 bytes, so it does not simply repeat
// every 256: byte 251 is (1757 + 1) & 0xFF = 222, not 221. The whole pattern repeats after 32128
// bytes, so most lost, doubled or shifted pieces show up in a comparison.
std::string Pattern(std::size_t size)
{
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
    return bytes;
}

// in\top.txt, in\empty.bin, in\.hidden (hidden), in\d\e\deep.bin (larger than one copy block),
// in\void\ (empty)
void MakeTree(const ScratchFolder& scratch)
{
    for (const char* folder : { "in", "in\\d", "in\\d\\e", "in\\void" })
        ::CreateDirectoryA(scratch[folder], nullptr);
    WriteBytes(scratch["in\\top.txt"], "top level text");
    WriteBytes(scratch["in\\empty.bin"], "");
    WriteBytes(scratch["in\\.hidden"], "hidden");
    ::SetFileAttributesA(scratch["in\\.hidden"], FILE_ATTRIBUTE_HIDDEN);
    WriteBytes(scratch["in\\d\\e\\deep.bin"], Pattern(200000));
}

// Returns the names sorted, so that expectations do not depend on the order in which entries were
// written. An archive that does not open, or one whose names cannot be read, gives an empty list.
// The caller's zip object is used for reading and closed again, so it must not be in the middle of
// reading another archive.
std::vector<std::string> EntryNames(skZipIO& zip, const char* archive)
{
    std::vector<std::string> names;
    CStringArray list;
    if (zip.OpenUnzip(archive) && zip.GetEntryNames(list))
        for (int i = 0; i < list.GetSize(); ++i)
            names.push_back(list[i].str());
    zip.CloseUnzip();
    std::sort(names.begin(), names.end());
    return names;
}

struct Setting {
    int level;
    const char* password;
};

class RoundTrip : public ::testing::TestWithParam<Setting> { };

// The same zip object writes and reads, so the password set once serves both directions.
TEST_P(RoundTrip, BytesAndNamesComeBackExactly)
{
    ScratchFolder scratch;
    MakeTree(scratch);
    skZipIO zip;
    zip.SetCompression(GetParam().level, true);
    zip.SetPassword(GetParam().password);
    CStringArray paths;
    paths.Add(scratch["in"]);
    ASSERT_TRUE(zip.Zip(scratch["out.zip"], paths));
    EXPECT_EQ(EntryNames(zip, scratch["out.zip"]),
        (std::vector<std::string> {
            "in\\.hidden", "in\\d\\e\\deep.bin", "in\\empty.bin", "in\\top.txt", "in\\void\\" }));

    ASSERT_TRUE(zip.Unzip(scratch["out.zip"], scratch["x\\"]));
    // Comparing the trees catches missing and surplus items, including the empty folder, which the
    // byte comparison below would not notice.
    EXPECT_EQ(ListTree(scratch["x\\in\\"]), ListTree(scratch["in\\"]));
    for (const char* file : { "in\\top.txt", "in\\empty.bin", "in\\.hidden", "in\\d\\e\\deep.bin" })
        EXPECT_EQ(ReadBytes(scratch[(CString("x\\") + file)]), ReadBytes(scratch[file])) << file;
}

TEST_P(RoundTrip, StreamsBothWays)
{
    ScratchFolder scratch;
    MakeTree(scratch);
    skZipIO zip;
    zip.SetCompression(GetParam().level, true);
    zip.SetPassword(GetParam().password);
    {
        CFile archive;
        // Opened for reading as well as writing, because the same handle is handed to UnzipStream
        // further down.
        ASSERT_TRUE(archive.Open(scratch["s.zip"], CFile::modeCreate | CFile::modeReadWrite));
        CStringArray paths;
        paths.Add(scratch["in\\top.txt"]);
        ASSERT_TRUE(zip.ZipStream(&archive, paths));
        EXPECT_TRUE(archive.IsOpen()) << "the caller's stream stays open";
        EXPECT_GT(archive.GetLength(), 0u);

        // Extraction is to start from the beginning of the archive, not from where writing left
        // the file position.
        ASSERT_TRUE(archive.Seek(0, CFile::begin) == 0);
        ASSERT_TRUE(zip.UnzipStream(&archive, scratch["x\\"]));
    }
    // With a single file its own folder is the common one, so the entry is "top.txt" without
    // "in\".
    EXPECT_EQ(ReadBytes(scratch["x\\top.txt"]), "top level text");

    // AddStream writes an entry from an open file; ExtractEntryToStream reads it into one.
    ASSERT_TRUE(zip.OpenZip(scratch["t.zip"]));
    {
        CFile source;
        ASSERT_TRUE(source.Open(scratch["in\\d\\e\\deep.bin"], CFile::modeRead));
        EXPECT_TRUE(zip.AddStream(&source, "sub\\deep.bin"));
    }
    // The central directory goes to the file on closing, so the archive can be opened for reading
    // only after this call.
    zip.CloseZip();
    ASSERT_TRUE(zip.OpenUnzip(scratch["t.zip"]));
    {
        // The inner block closes the target before it is read back by name.
        CFile target;
        ASSERT_TRUE(target.Open(scratch["back.bin"], CFile::modeCreate | CFile::modeWrite));
        // The entry was added as "sub\deep.bin"; the upper case here checks that the lookup
        // ignores case.
        EXPECT_TRUE(zip.ExtractEntryToStream("SUB\\DEEP.BIN", &target));
    }
    zip.CloseUnzip();
    EXPECT_EQ(ReadBytes(scratch["back.bin"]), Pattern(200000));
}

// Level 0 runs both with and without a password, so that plain storing and encryption are each
// covered apart from compression.
INSTANTIATE_TEST_SUITE_P(Settings, RoundTrip,
    ::testing::Values(
        Setting { 6, "" }, Setting { 0, "" }, Setting { 9, "pass word" }, Setting { 0, "pass word" }));

// C:\a\b\x.txt and C:\a\c, where c holds y.txt and the empty folder e.
struct ListCase {
    // Passed to SetCompression as its second argument; the names are the entries expected for it,
    // in sorted order.
    bool recurse;
    std::vector<std::string> names;
};

class ZipOfAFileAndAFolder : public ::testing::TestWithParam<ListCase> { };

TEST_P(ZipOfAFileAndAFolder, NamesAreRelativeToTheCommonFolder)
{
    ScratchFolder scratch;
    for (const char* folder : { "a", "a\\b", "a\\c", "a\\c\\e" })
        ::CreateDirectoryA(scratch[folder], nullptr);
    WriteBytes(scratch["a\\b\\x.txt"], "x");
    WriteBytes(scratch["a\\c\\y.txt"], "y");
    skZipIO zip;
    zip.SetCompression(6, GetParam().recurse);
    CStringArray paths;
    paths.Add(scratch["a\\b\\x.txt"]);
    paths.Add(scratch["a\\c"]);
    ASSERT_TRUE(zip.Zip(scratch["out.zip"], paths));
    EXPECT_EQ(EntryNames(zip, scratch["out.zip"]), GetParam().names);
}

// With recursion c needs no entry of its own, since c\y.txt implies it, but the empty c\e does.
// Without recursion c is kept as a bare folder entry, and neither y.txt nor e is added.
INSTANTIATE_TEST_SUITE_P(Recurse, ZipOfAFileAndAFolder,
    ::testing::Values(
        ListCase { true, { "b\\x.txt", "c\\e\\", "c\\y.txt" } }, ListCase { false, { "b\\x.txt", "c\\" } }));

TEST(ZipWriting, MissingPathFailsButTheArchiveHoldsWhatCameBefore)
{
    ScratchFolder scratch;
    WriteBytes(scratch["x.txt"], "x");
    skZipIO zip;
    CStringArray paths;
    paths.Add(scratch["x.txt"]);
    // The missing path must come last: the test is about an entry added before the failure, and
    // Zip must still finish the archive for it to be readable.
    paths.Add(scratch["missing.txt"]);
    EXPECT_FALSE(zip.Zip(scratch["out.zip"], paths));
    EXPECT_EQ(EntryNames(zip, scratch["out.zip"]), (std::vector<std::string> { "x.txt" }));
}

TEST(ZipWriting, UnwritableArchiveFails)
{
    ScratchFolder scratch;
    WriteBytes(scratch["x.txt"], "x");
    skZipIO zip;
    CStringArray paths;
    paths.Add(scratch["x.txt"]);
    // None of the parent folders exist, and Zip is expected to fail rather than create them.
    EXPECT_FALSE(zip.Zip(scratch["no\\such\\folder\\out.zip"], paths));
}

// Reads the DOS date and time minizip reports for the entry `name`.
uLong EntryDosDate(const char* archive, const char* name)
{
    // Reads through minizip directly, so the date is checked without relying on skZipIO's own
    // reading. Any failure gives 0, which no valid date equals because its month and day are at
    // least 1.
    unzFile reader = unzOpen64(archive);
    uLong dosDate = 0;
    if (reader && unzLocateFile(reader, name, 0) == UNZ_OK) {
        unz_file_info info {};
        if (unzGetCurrentFileInfo(reader, &info, nullptr, 0, nullptr, 0, nullptr, 0) == UNZ_OK)
            dosDate = info.dosDate;
    }
    if (reader)
        unzClose(reader);
    return dosDate;
}

// The date fills the high 16 bits as 7 bits of years since 1980, 4 of month and 5 of day; the time
// fills the low 16 as 5 bits of hour, 6 of minute and 5 of seconds halved. 2019-05-06 07:08:10
// gives 0x4EA6 and 0x3905, so 0x4EA63905. An odd second would be rounded down, and years must lie
// in 1980 to 2107.
uLong DosDate(WORD year, WORD month, WORD day, WORD hour, WORD minute, WORD second)
{
    return (static_cast<uLong>(((year - 1980) << 9) | (month << 5) | day) << 16) | (hour << 11)
        | (minute << 5) | (second / 2);
}

TEST(ZipWriting, EntriesCarryTheLastWriteTimeOfFilesAndFolders)
{
    ScratchFolder scratch;
    ::CreateDirectoryA(scratch["f"], nullptr);
    ::CreateDirectoryA(scratch["f\\empty"], nullptr);
    WriteBytes(scratch["f\\x.txt"], "x");
    // Set after the file is written, since writing would renew its last write time. File times are
    // kept in UTC but DOS times are local, hence the conversion from local time.
    archive_test::SetTimes(scratch["f\\x.txt"], archive_test::UniversalFromLocal(2019, 5, 6, 7, 8, 10));
    archive_test::SetTimes(scratch["f\\empty"], archive_test::UniversalFromLocal(2018, 11, 12, 13, 14, 16));
    skZipIO zip;
    zip.SetPassword("pw");
    CStringArray paths;
    paths.Add(scratch["f\\x.txt"]);
    paths.Add(scratch["f\\empty"]);
    ASSERT_TRUE(zip.Zip(scratch["out.zip"], paths));
    EXPECT_EQ(EntryDosDate(scratch["out.zip"], "x.txt"), DosDate(2019, 5, 6, 7, 8, 10));
    // minizip looks up the name as stored, so the folder is asked for with its closing "/".
    EXPECT_EQ(EntryDosDate(scratch["out.zip"], "empty/"), DosDate(2018, 11, 12, 13, 14, 16));
}

TEST(ZipWriting, ArchiveWithoutEntries)
{
    ScratchFolder scratch;
    skZipIO zip;
    ASSERT_TRUE(zip.OpenZip(scratch["empty.zip"]));
    zip.CloseZip();
    // minizip never finds an end record at offset 0, so the bare empty archive does not open at all.
    EXPECT_FALSE(zip.OpenUnzip(scratch["empty.zip"]));

    // Behind a stub it opens: no entries, no names.
    WriteBytes(scratch["stub.zip"], "stub" + ReadBytes(scratch["empty.zip"]));
    ASSERT_TRUE(zip.OpenUnzip(scratch["stub.zip"]));
    EXPECT_EQ(zip.GetEntryCount(), 0);
    CStringArray names;
    // A leftover name shows that GetEntryNames empties the list even when it returns false.
    names.Add("stale");
    EXPECT_FALSE(zip.GetEntryNames(names));
    EXPECT_TRUE(names.IsEmpty());
    EXPECT_FALSE(zip.ExtractAllEntries(scratch["x\\"])) << "no entry to extract is no success";
    zip.CloseUnzip();
}

TEST(ZipWriting, ExtractingTwiceReplacesFilesAndKeepsOthers)
{
    ScratchFolder scratch;
    WriteBytes(scratch["a.txt"], "package content");
    skZipIO zip;
    CStringArray paths;
    paths.Add(scratch["a.txt"]);
    ASSERT_TRUE(zip.Zip(scratch["p.zip"], paths));
    ::CreateDirectoryA(scratch["x"], nullptr);
    // The old content is 27 bytes and the new one 15, so a file overwritten without being
    // truncated would keep a tail and fail the check.
    WriteBytes(scratch["x\\a.txt"], "an older and longer content");
    WriteBytes(scratch["x\\other.txt"], "other");
    ASSERT_TRUE(zip.Unzip(scratch["p.zip"], scratch["x\\"]));
    // The second run meets the file that the first one wrote and must replace it as well.
    ASSERT_TRUE(zip.Unzip(scratch["p.zip"], scratch["x\\"]));
    EXPECT_EQ(ReadBytes(scratch["x\\a.txt"]), "package content");
    EXPECT_EQ(ReadBytes(scratch["x\\other.txt"]), "other");
}

} // namespace
