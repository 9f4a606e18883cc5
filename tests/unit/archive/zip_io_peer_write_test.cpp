// Writes packages for the real peers to test (check_written_packages.sh runs unzip -t and 7z t on them and
// compares what they hold with the tree they were made from, kept beside them in "source").
#include "archive/zip_io.h"

#include "tests/support/file_bytes.h"
#include "tests/support/scratch_folder.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

namespace {

// The name is appended as given, so a folder passed with a trailing backslash can serve as a base
// for MakeTree.
CString Written(const char* name) { return CString(WRITTEN_PACKAGES) + "\\" + name; }

// The tree "t" below base (which ends in a backslash).
void MakeTree(const CString& base)
{
    // Parents come before their children because CreateDirectoryA makes one level at a time. Its
    // result is ignored, so folders left by an earlier run do no harm.
    for (const char* folder : { "t", "t\\DataF", "t\\sub", "t\\sub\\deep", "t\\empty" })
        ::CreateDirectoryA(base + folder, nullptr);
    WriteBytes(base + "t\\DataF\\profile.ini", "[Points]\r\ncount=1\r\n");
    std::string text;
    // The lines run 0, 7919, 5831 (15838 - 10007) and so on. They repeat only after 10007 lines,
    // about 49 KB, which is farther back than deflate's 32 KB window reaches.
    for (int i = 0; i < 20000; ++i)
        text += std::to_string(i * 7919 % 10007) + "\n";
    WriteBytes(base + "t\\sub\\deep\\data.txt", text);
    WriteBytes(base + "t\\sub\\empty.bin", "");
}

void MakeTree(const ScratchFolder& scratch) { MakeTree(scratch.Path()); }

TEST(PackageForPeers, TheirSourceIsKept)
{
    ::CreateDirectoryA(WRITTEN_PACKAGES, nullptr);
    ::CreateDirectoryA(Written("source"), nullptr);
    MakeTree(Written("source\\"));
    EXPECT_EQ(ReadBytes(Written("source\\t\\DataF\\profile.ini")), "[Points]\r\ncount=1\r\n");
}

// The parameter is the compression level. The instantiation prefix names this suite
// Levels/PackageForPeers, so the plain tests named PackageForPeers can stand beside it.
class PackageForPeers : public ::testing::TestWithParam<int> { };

TEST_P(PackageForPeers, TreeWithPassword)
{
    ScratchFolder scratch;
    MakeTree(scratch);
    skZipIO zip;
    zip.SetCompression(GetParam(), true);
    zip.SetPassword(FIXTURE_PASSWORD);
    CStringArray paths;
    // The folders inside "t" are passed, not "t" itself, so entry names start at DataF, sub and
    // empty.
    paths.Add(scratch["t\\DataF"]);
    paths.Add(scratch["t\\sub"]);
    paths.Add(scratch["t\\empty"]);
    ::CreateDirectoryA(WRITTEN_PACKAGES, nullptr);
    const CString name = CString("tree-level") + std::to_string(GetParam()).c_str() + ".zip";
    ASSERT_TRUE(zip.Zip(Written(name), paths));
}

INSTANTIATE_TEST_SUITE_P(Levels, PackageForPeers, ::testing::Values(0, 6, 9));

TEST(PackageForPeers, StreamEntriesWithPassword)
{
    ScratchFolder scratch;
    MakeTree(scratch);
    skZipIO zip;
    zip.SetPassword(FIXTURE_PASSWORD);
    ::CreateDirectoryA(WRITTEN_PACKAGES, nullptr);
    ASSERT_TRUE(zip.OpenZip(Written("streams.zip")));
    for (const char* file : { "t\\sub\\deep\\data.txt", "t\\DataF\\profile.ini", "t\\sub\\empty.bin" }) {
        CFile source;
        ASSERT_TRUE(source.Open(scratch[file], CFile::modeRead));
        // Skipping two characters drops "t\", so "t\sub\deep\data.txt" is added as
        // "sub\deep\data.txt".
        EXPECT_TRUE(zip.AddStream(&source, file + 2));
    }
    zip.CloseZip();
}

} // namespace
