// skZipIOEx reaches an entry by its number whichever entry its reader stood on before.
#include "archive/package_extraction.h"
#include "archive/zip_io.h"
#include "archive/zip_io_ex.h"
#include "zipformat/package_directory.h"

#include <windows.h>

#include "engine/extraction_steps.h"
#include "package_fixture.h"
#include "tests/support/file_bytes.h"
#include "tests/support/scratch_folder.h"

#include <package_password.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using archive_test::PackageEntry;

TEST(ExtractIndex, ReachesEveryEntryInAnyOrder)
{
    ScratchFolder scratch;
    const std::vector<PackageEntry> entries
        = { { "a.txt", "first" }, { "b\\c.txt", "second" }, { "d.txt", "third" } };
    archive_test::WritePackage(scratch["p.qpk"], entries, scratch.Path());
    skZipIOEx zip;
    zip.SetPassword(kPackagePassword);
    ASSERT_TRUE(zip.Open(scratch["p.qpk"]));
    int step = 0;
    for (const int index : { 2, 0, 1, 1, 2, 0 }) {
        // A folder a step: the extraction never writes into a file that exists.
        const CString folder = scratch[("out" + std::to_string(step++) + "\\").c_str()];
        ASSERT_TRUE(zip.ExtractIndex(index, folder)) << index;
        EXPECT_EQ(ReadBytes(folder + entries[index].name.c_str()), entries[index].bytes) << index;
    }
    EXPECT_FALSE(zip.ExtractIndex(3, scratch["out3\\"]));
    EXPECT_FALSE(zip.ExtractIndex(-1, scratch["out-1\\"]));
    zip.Close();
}

// Bytes in front of the archive (a self-extracting program's) move every record and entry: the directory
// read in one piece, the entries reached by its records and the profile found by name all allow for them,
// as the zip library does.
TEST(ExtractIndex, ReachesTheEntriesOfAnArchiveBehindOtherBytes)
{
    ScratchFolder scratch;
    const std::vector<PackageEntry> entries
        = { { "a.txt", "first" }, { "DataF\\profile.ini", "[All]" }, { "d.txt", "third" } };
    archive_test::WritePackage(scratch["p.qpk"], entries, scratch.Path());
    WriteBytes(scratch["p.qpk"], "MZ" + std::string(5000, '\x90') + ReadBytes(scratch["p.qpk"]));
    const auto directory = std::make_shared<const PackageDirectory>(ReadPackageDirectory(scratch["p.qpk"]));
    ASSERT_EQ(directory->end, DirectoryEnd::Whole);
    ASSERT_EQ(directory->records.size(), entries.size());
    for (const bool given : { false, true }) {
        SCOPED_TRACE(given ? "the directory given" : "the directory read by the reader");
        const CString out = scratch.AddFolder(given ? "given" : "read") + "\\";
        skZipIOEx zip;
        zip.SetPassword(kPackagePassword);
        if (given)
            zip.SetEntryRecords(std::make_shared<const EntryRecords>(directory->Entries()));
        ASSERT_TRUE(zip.Open(scratch["p.qpk"]));
        EXPECT_EQ(zip.GetEntryCount(), 3);
        for (const int index : { 2, 0 }) {
            ASSERT_TRUE(zip.ExtractIndex(index, out)) << index;
            EXPECT_EQ(ReadBytes(out + entries[index].name.c_str()), entries[index].bytes) << index;
        }
        zip.Close();
        skZipIO profile;
        profile.SetPassword(kPackagePassword);
        ASSERT_TRUE(profile.OpenUnzip(scratch["p.qpk"]));
        if (given)
            profile.UseDirectory(directory);
        EXPECT_TRUE(profile.ExtractEntry("dataf\\PROFILE.ini", out));
        profile.CloseUnzip();
        EXPECT_EQ(ReadBytes(out + "DataF\\profile.ini"), "[All]");
    }
}

// A package whose names begin with "./", with "./" itself as a folder entry, as some archivers write
// them: checked for the extraction folder and written whole, each name without its "." parts.
TEST(ExtractIndex, WritesNamesInTheCurrentFolderWhole)
{
    ScratchFolder scratch;
    const CString out = scratch.AddFolder("out") + "\\";
    archive_test::WritePackage(scratch["p.qpk"],
        { { ".\\", "" }, { ".\\a.txt", "first" }, { ".\\d\\", "" }, { ".\\d\\.\\b.txt", "second" } },
        scratch.Path());
    ExtractionFailure failure;
    ASSERT_EQ(CheckPackageDirectory(scratch["p.qpk"], out, failure), 4) << failure.step;
    skZipIOEx zip;
    zip.SetPassword(kPackagePassword);
    ASSERT_TRUE(zip.Open(scratch["p.qpk"]));
    for (int index = 0; index < 4; ++index)
        EXPECT_TRUE(zip.ExtractIndex(index, out)) << index << ": " << zip.LastFailure().step;
    zip.Close();
    EXPECT_EQ(ReadBytes(out + "a.txt"), "first");
    EXPECT_EQ(ReadBytes(out + "d\\b.txt"), "second");
}

// A name that leads to a file that exists fails the entry and leaves that file as it was: a file that
// appeared in the meantime, and another entry's file reached by its short alias.
TEST(ExtractIndex, NeverWritesIntoAFileThatExists)
{
    ScratchFolder scratch;
    const CString out = scratch.AddFolder("out") + "\\";
    const std::vector<PackageEntry> entries
        = { { "longfilename.txt", "the long name's bytes" }, { "other.txt", "the package's bytes" } };
    archive_test::WritePackage(scratch["p.qpk"], entries, scratch.Path());
    skZipIOEx zip;
    zip.SetPassword(kPackagePassword);
    ASSERT_TRUE(zip.Open(scratch["p.qpk"]));
    ASSERT_TRUE(zip.ExtractIndex(0, out));
    scratch.AddFile("out\\other.txt", "a file that was there");
    EXPECT_FALSE(zip.ExtractIndex(1, out));
    EXPECT_EQ(zip.LastFailure().step, ExtractionStep::MakeFile);
    EXPECT_EQ(zip.LastFailure().code, ERROR_FILE_EXISTS);
    EXPECT_EQ(ReadBytes(out + "other.txt"), "a file that was there");
    zip.Close();

    char alias[MAX_PATH] = {};
    const DWORD length = ::GetShortPathNameA(out + "longfilename.txt", alias, MAX_PATH);
    ASSERT_TRUE(length > 0 && length < MAX_PATH);
    const CString aliasName = CString(alias).Mid(CString(alias).ReverseFind('\\') + 1);
    if (aliasName.CompareNoCase("longfilename.txt") == 0)
        GTEST_SKIP() << "the volume keeps no short names";
    // Its sources apart, where no long name has that alias.
    archive_test::WritePackage(scratch["alias.qpk"], { { aliasName.GetString(), "another entry's bytes" } },
        scratch.AddFolder("alias-sources") + "\\");
    skZipIOEx aliasZip;
    aliasZip.SetPassword(kPackagePassword);
    ASSERT_TRUE(aliasZip.Open(scratch["alias.qpk"]));
    EXPECT_FALSE(aliasZip.ExtractIndex(0, out)) << aliasName;
    EXPECT_EQ(aliasZip.LastFailure().code, ERROR_FILE_EXISTS);
    EXPECT_EQ(ReadBytes(out + "longfilename.txt"), "the long name's bytes");
    aliasZip.Close();
}

// A stop stops an entry midway, on one thread or on three: the run waits for no entry of gigabytes. What was
// written stays, for the folder's deletion to take.
TEST(ExtractIndex, AStopEndsTheEntryInHand)
{
    ScratchFolder scratch;
    const std::string bytes(300000, 'p');
    archive_test::WritePackage(scratch["p.qpk"], { { "points.bin", bytes } }, scratch.Path());
    for (const std::uint64_t pipelinedFrom : { kPipelinedEntrySize, std::uint64_t { 0 } }) {
        SCOPED_TRACE(pipelinedFrom == 0 ? "on three threads" : "on one thread");
        const CString out = scratch.AddFolder(pipelinedFrom == 0 ? "three" : "one") + "\\";
        volatile LONG stop = 1;
        skZipIOEx zip;
        zip.SetPassword(kPackagePassword);
        zip.SetPipelinedFrom(pipelinedFrom);
        zip.SetStopFlag(&stop);
        ASSERT_TRUE(zip.Open(scratch["p.qpk"]));
        EXPECT_FALSE(zip.ExtractIndex(0, out));
        EXPECT_EQ(zip.LastFailure().code, ERROR_CANCELLED);
        EXPECT_LT(ReadBytes(out + "points.bin").size(), bytes.size());
        stop = 0;
        ::DeleteFileA(out + "points.bin");
        EXPECT_TRUE(zip.ExtractIndex(0, out));
        EXPECT_EQ(ReadBytes(out + "points.bin"), bytes);
        zip.Close();
    }
}

} // namespace
