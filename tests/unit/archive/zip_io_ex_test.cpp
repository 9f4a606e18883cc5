// skZipIOEx reaches an entry by its number whichever entry its reader stood on before.
#include "archive/zip_io_ex.h"

#include <windows.h>

#include "tests/support/scratch_folder.h"
#include "tests/support/file_bytes.h"
#include "package_fixture.h"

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

} // namespace
