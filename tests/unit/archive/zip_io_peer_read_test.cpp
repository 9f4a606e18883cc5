// Packages written by Info-ZIP and 7-Zip, read through skZipIO.
#include "archive/zip_io.h"
#include "archive/zip_io_ex.h"
#include "zipformat/package_directory.h"

#include "archive_test_support.h"
#include "engine/extraction_steps.h"
#include "tests/runner/skip_reasons.h"
#include "tests/support/file_bytes.h"
#include "tests/support/scratch_folder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Compared byte for byte, CR LF included, so a fixture packed again with other line ends would
// fail.
const std::string kProfile = "[Points]\r\ncount=12\r\n";

// The folder becomes a CString first, so that + joins strings instead of adding pointers.
CString Peer(const char* name) { return CString(PEER_FIXTURES) + "\\" + name; }

// Numbers(3) is "1\n2\n3\n", and a last below 1 gives an empty string. Numbers(4000) is 14893
// digits and 4000 line feeds, 18893 bytes: repetitive enough to deflate well.
std::string Numbers(int last)
{
    std::string text;
    for (int i = 1; i <= last; ++i)
        text += std::to_string(i) + "\n";
    return text;
}

// Each test gets its package already open. When the open fails, the ASSERT in SetUp keeps the test
// body from running, but GoogleTest still calls TearDown, so CloseUnzip also runs on a reader that
// opened nothing.
class PeerPackage : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        zip_.SetPassword(FIXTURE_PASSWORD);
        ASSERT_TRUE(zip_.OpenUnzip(Peer(GetParam())));
    }
    void TearDown() override { zip_.CloseUnzip(); }

    skZipIO zip_;
    ScratchFolder scratch_;
};

// The request has a backslash and a lower-case name, while the entry is PROFILE.INI; the file and
// GetCurrentName must both carry the entry's spelling, not the request's.
TEST_P(PeerPackage, ProfileIsFoundWhateverItsSeparatorAndLetterCase)
{
    ASSERT_TRUE(zip_.ExtractEntry("DataF\\profile.ini", scratch_.Path()));
    EXPECT_EQ(ReadBytes(scratch_["DataF\\PROFILE.INI"]), kProfile);
    EXPECT_EQ(zip_.GetCurrentName(), "DataF\\PROFILE.INI");
    // Windows opens the file under either letter case, so the read above proves only the bytes.
    // The listing proves the spelling on disk, and that no other entry was written.
    EXPECT_EQ(archive_test::ListTree(scratch_.Path()),
        (std::vector<std::string> { "DataF\\", "DataF\\PROFILE.INI" }));
}

TEST_P(PeerPackage, NameNoEntryHasWritesNothing)
{
    EXPECT_FALSE(zip_.ExtractEntry("DataF\\missing.ini", scratch_.Path()));
    // ListTree lists folders too, so not even "DataF\" may be made before the name is found to be
    // missing.
    EXPECT_TRUE(archive_test::ListTree(scratch_.Path()).empty());
}

TEST_P(PeerPackage, DeflatedEntryComesBackExactly)
{
    ASSERT_TRUE(zip_.ExtractEntry("sub\\deep\\data.txt", scratch_.Path()));
    EXPECT_EQ(ReadBytes(scratch_["sub\\deep\\data.txt"]), Numbers(4000));
    // The sizes belong to the entry the reader stands on, here the one just extracted: false asks
    // for the unpacked size, 18893, true for the packed one. A stored entry would not be smaller
    // packed, so the next check shows that the data really went through inflate.
    EXPECT_EQ(zip_.GetCurrentSize(false), Numbers(4000).size());
    EXPECT_LT(zip_.GetCurrentSize(true), zip_.GetCurrentSize(false));
}

INSTANTIATE_TEST_SUITE_P(
    Peers, PeerPackage, ::testing::Values("infozip.zip", "zip64.zip", "7z.zip", "backslash.zip"));

// No shared fixture here: Unzip takes the package's path and needs no OpenUnzip before it.
class WholePeerPackage : public ::testing::TestWithParam<const char*> { };

TEST_P(WholePeerPackage, UnzipGivesTheWholeTree)
{
    ScratchFolder scratch;
    skZipIO zip;
    zip.SetPassword(FIXTURE_PASSWORD);
    ASSERT_TRUE(zip.Unzip(Peer(GetParam()), scratch.Path()));
    const std::vector<std::string> tree = archive_test::ListTree(scratch.Path());
    // The whole list must match, so an extra file fails as well as a missing one. "sub\empty\"
    // holds nothing, so no file's path could have made it; it has to come from its own entry.
    EXPECT_EQ(tree,
        (std::vector<std::string> { "DataF\\", "DataF\\PROFILE.INI", "stored.txt", "sub\\", "sub\\deep\\",
            "sub\\deep\\data.txt", "sub\\deep\\empty.bin", "sub\\empty\\" }));
    EXPECT_EQ(ReadBytes(scratch["stored.txt"]), "stored as it is");
    EXPECT_EQ(ReadBytes(scratch["sub\\deep\\empty.bin"]), "");
}

INSTANTIATE_TEST_SUITE_P(Peers, WholePeerPackage, ::testing::Values("infozip.zip", "7z.zip"));

TEST(PeerPackageNames, ListedInArchiveOrderWithBackslashes)
{
    skZipIO zip;
    // No password is set: names come from the directory, and only the data of entries is
    // encrypted.
    ASSERT_TRUE(zip.OpenUnzip(Peer("zip64.zip")));
    CStringArray names;
    EXPECT_TRUE(zip.GetEntryNames(names));
    EXPECT_EQ(zip.GetEntryCount(), 4);
    zip.CloseUnzip();
    // Stops the test on a short list, before names[3] would index past its end.
    ASSERT_EQ(names.GetSize(), 4);
    EXPECT_EQ(names[0], "DataF\\PROFILE.INI");
    EXPECT_EQ(names[3], "stored.txt");
}

TEST(PeerPackageEntries, DirectoryEntryMakesItsFolderAndNoFile)
{
    ScratchFolder scratch;
    skZipIO zip;
    ASSERT_TRUE(zip.OpenUnzip(Peer("infozip.zip")));
    // The walk ends on the wanted entry or with found false after the last one, which the ASSERT
    // below tells apart.
    bool found = zip.GoToFirstEntry();
    while (found && zip.GetCurrentName() != "sub\\empty\\")
        found = zip.GoToNextEntry();
    ASSERT_TRUE(found);
    EXPECT_TRUE(zip.ExtractCurrent(scratch.Path()));
    zip.CloseUnzip();
    EXPECT_EQ(archive_test::ListTree(scratch.Path()), (std::vector<std::string> { "sub\\", "sub\\empty\\" }));
}

// Extracted to a folder, or to a stream the caller then stamps with ApplyEntryTime.
TEST(PeerPackageEntries, EntryTimeBecomesAllThreeFileTimes)
{
    for (const bool toStream : { false, true }) {
        SCOPED_TRACE(toStream ? "a stream stamped with ApplyEntryTime" : "a folder");
        ScratchFolder scratch;
        skZipIO zip;
        zip.SetPassword(FIXTURE_PASSWORD);
        ASSERT_TRUE(zip.OpenUnzip(Peer("infozip.zip")));
        if (toStream) {
            CFile file;
            // The same path as the folder run writes, so the checks below serve both.
            ASSERT_TRUE(file.Open(scratch["stored.txt"], CFile::modeCreate | CFile::modeWrite));
            ASSERT_TRUE(zip.ExtractEntryToStream("stored.txt", &file));
            // Stamped after the last write, which would otherwise move the write time again, and
            // before CloseUnzip, while the reader still stands on the entry.
            zip.ApplyEntryTime(&file);
        } else {
            ASSERT_TRUE(zip.ExtractEntry("stored.txt", scratch.Path()));
        }
        zip.CloseUnzip();
        // The fixture's file was touched to 2020-01-02 03:04:06 local time.
        const FILETIME expected = archive_test::UniversalFromLocal(2020, 1, 2, 3, 4, 6);
        WIN32_FILE_ATTRIBUTE_DATA data {};
        ASSERT_TRUE(::GetFileAttributesExA(scratch["stored.txt"], GetFileExInfoStandard, &data));
        // Zero means equal to the last 100 ns. That can hold because 6 is an even second: the DOS
        // time in a zip record counts in steps of two.
        EXPECT_EQ(::CompareFileTime(&data.ftLastWriteTime, &expected), 0);
        EXPECT_EQ(::CompareFileTime(&data.ftLastAccessTime, &expected), 0);
        EXPECT_EQ(::CompareFileTime(&data.ftCreationTime, &expected), 0);
    }
}

TEST(PeerPackageEntries, ShiftJisNamesWithBackslashTrailBytesUnderCodePage932)
{
    // Under another code page the same bytes spell other characters, and 5C after 95 would be a
    // real separator.
    if (::GetACP() != 932)
        GTEST_SKIP() << kNotInThisRun << "needs code page 932";
    ScratchFolder scratch;
    skZipIO zip;
    zip.SetPassword(FIXTURE_PASSWORD);
    ASSERT_TRUE(zip.Unzip(Peer("sjis.zip"), scratch.Path()));
    // "表\ソ.txt": the folder 95 5C holding the file 83 5C ".txt".
    EXPECT_EQ(archive_test::ListTree(scratch.Path()),
        (std::vector<std::string> { "\x95\x5C\\", "\x95\x5C\\\x83\x5C.txt" }));
    EXPECT_EQ(ReadBytes(scratch["\x95\x5C\\\x83\x5C.txt"]), "shift-jis");
}

// Names flagged UTF-8 are written in the ANSI code page; one it cannot spell is refused, never written
// under a garbled name. "データ\\点群.txt" exists in code page 932 only, "Ærø.txt" in 1252 only.
TEST(PeerPackageEntries, Utf8FlaggedNamesInTheAnsiCodePageOrRefused)
{
    const bool japanese = ::GetACP() == 932;
    ScratchFolder scratch;
    skZipIOEx zip;
    zip.SetPassword(FIXTURE_PASSWORD);
    ASSERT_TRUE(zip.Open(Peer("utf8.zip")));
    const int count = zip.GetEntryCount();
    ASSERT_EQ(count, 3) << "the folder entry, its file and Ærø.txt";
    int refused = 0;
    // A refused entry is counted and the loop goes on, so the entries after it must still be
    // reached.
    for (int i = 0; i < count; ++i)
        refused += zip.ExtractIndex(i, scratch.Path()) ? 0 : 1;
    zip.Close();
    const std::string data = "\x83\x66\x81\x5B\x83\x5E\\";
    const std::string file = data + "\x93\x5F\x8C\x51.txt";
    // Under 932 only "Ærø.txt" is refused; otherwise the Japanese folder entry and its file both
    // are, which makes two.
    if (japanese) {
        EXPECT_EQ(refused, 1);
        EXPECT_EQ(archive_test::ListTree(scratch.Path()), (std::vector<std::string> { data, file }));
        EXPECT_EQ(ReadBytes(scratch[file.c_str()]), "utf-8 name");
    } else {
        EXPECT_EQ(refused, 2);
        EXPECT_EQ(archive_test::ListTree(scratch.Path()), (std::vector<std::string> { "\xC6r\xF8.txt" }));
        EXPECT_EQ(ReadBytes(scratch["\xC6r\xF8.txt"]), "latin");
    }
}

// The walk names a record it cannot spell with no name, never with the name of the record before it.
TEST(PeerPackageEntries, ANameTheCodePageCannotSpellIsNamedEmpty)
{
    const PackageDirectory directory = ReadPackageDirectory(Peer("utf8.zip"));
    ASSERT_EQ(directory.records.size(), 3u);
    for (const DirectoryRecord& record : directory.records) {
        if (record.status != UNZ_OK) {
            EXPECT_STREQ(record.name, "");
        }
    }
    ExtractionFailure failure;
    // Which record comes first depends on the code page, but either way it is one whose name could
    // not be read, so the step and the empty name are the same.
    ASSERT_TRUE(directory.FirstProblem(failure));
    EXPECT_EQ(failure.step, ExtractionStep::ReadRecord);
    EXPECT_STREQ(failure.entry, "");
}

TEST(PeerPackageEntries, WrongPasswordNeverGivesTheBytes)
{
    ScratchFolder scratch;
    skZipIO zip;
    zip.SetPassword("not the password");
    ASSERT_TRUE(zip.OpenUnzip(Peer("infozip.zip")));
    EXPECT_FALSE(zip.ExtractEntry("sub\\deep\\data.txt", scratch.Path()));
    // Stored data has no deflate stream to break, so the refusal has to come from the password
    // check or the CRC.
    EXPECT_FALSE(zip.ExtractEntry("stored.txt", scratch.Path()));
    zip.CloseUnzip();
    // Whether a file stays behind is left open; it just must not hold the true bytes.
    EXPECT_NE(ReadBytes(scratch["stored.txt"]), "stored as it is");
}

} // namespace
