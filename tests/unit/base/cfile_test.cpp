#include "base/files.h"
#include "tests/support/scratch_folder.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(CFileTest, CreateWriteSeekRead)
{
    ScratchFolder scratch;
    CFile file;
    ASSERT_TRUE(file.Open(scratch["a.txt"], CFile::modeCreate | CFile::modeWrite));
    file.Write("hello world", 11);
    EXPECT_EQ(file.GetPosition(), 11u);
    EXPECT_EQ(file.GetLength(), 11u);
    file.Close();
    EXPECT_FALSE(file.IsOpen());

    ASSERT_TRUE(file.Open(scratch["a.txt"], CFile::modeRead));
    EXPECT_EQ(file.Seek(-5, CFile::end), 6u);
    char buffer[16] = {};
    EXPECT_EQ(file.Read(buffer, sizeof buffer), 5u);
    EXPECT_EQ(std::string(buffer), "world");
    EXPECT_EQ(file.Read(buffer, sizeof buffer), 0u);
    EXPECT_EQ(file.Seek(0, CFile::begin), 0u);
    EXPECT_EQ(file.Seek(6, CFile::current), 6u);
}

TEST(CFileTest, CreateTruncatesAndOpenNeedsAnExistingFile)
{
    ScratchFolder scratch;
    CFile file;
    EXPECT_FALSE(file.Open(scratch["b.txt"], CFile::modeRead));
    EXPECT_FALSE(file.Open(scratch["b.txt"], CFile::modeReadWrite));
    EXPECT_FALSE(file.Open(nullptr, CFile::modeRead));
    ASSERT_TRUE(file.Open(scratch["b.txt"], CFile::modeCreate | CFile::modeWrite));
    file.Write("long content", 12);
    ASSERT_TRUE(file.Open(scratch["b.txt"], CFile::modeCreate | CFile::modeWrite));
    EXPECT_EQ(file.GetLength(), 0u);
    ASSERT_TRUE(file.Open(scratch["b.txt"], CFile::modeReadWrite));
    file.Write("xy", 2);
    EXPECT_EQ(file.GetLength(), 2u);
}

TEST(CFileTest, FailedWriteRaisesFileException)
{
    ScratchFolder scratch;
    CFile file;
    ASSERT_TRUE(file.Open(scratch["a.txt"], CFile::modeCreate | CFile::modeWrite));
    file.Close();
    ASSERT_TRUE(file.Open(scratch["a.txt"], CFile::modeRead));
    EXPECT_THROW(file.Write("x", 1), CFileException);
    CFile writeOnly;
    ASSERT_TRUE(writeOnly.Open(scratch["b.txt"], CFile::modeCreate | CFile::modeWrite));
    char c;
    EXPECT_THROW(writeOnly.Read(&c, 1), CFileException);
}

TEST(CFileFindTest, StepsLikeTheFrameworkAndEndsWithNoMoreFiles)
{
    ScratchFolder scratch;
    CFile file;
    ASSERT_TRUE(file.Open(scratch["a.txt"], CFile::modeCreate | CFile::modeWrite));
    file.Write("12345", 5);
    file.Close();

    CFileFind finder;
    ASSERT_TRUE(finder.FindFile(scratch["a.txt"]));
    EXPECT_EQ(finder.GetFileName(), "") << "nothing is current before the first step";
    EXPECT_FALSE(finder.FindNextFile());
    EXPECT_EQ(::GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_FILES));
    EXPECT_EQ(finder.GetFileName(), "a.txt");
    EXPECT_EQ(finder.GetFilePath(), scratch["a.txt"]);
    EXPECT_EQ(finder.GetLength(), 5u);
    EXPECT_FALSE(finder.IsDirectory());
    EXPECT_FALSE(finder.IsDots());
    FILETIME written {};
    EXPECT_TRUE(finder.GetLastWriteTime(&written));
    EXPECT_NE(written.dwHighDateTime, 0u);

    EXPECT_FALSE(CFileFind().FindFile(scratch["missing"]));
}

TEST(CFileFindTest, PatternVisitsEveryEntryOnce)
{
    ScratchFolder scratch;
    ASSERT_TRUE(::CreateDirectoryA(scratch["sub"], nullptr));
    CFile file;
    ASSERT_TRUE(file.Open(scratch["b.txt"], CFile::modeCreate | CFile::modeWrite));
    file.Close();

    CFileFind finder;
    ASSERT_TRUE(finder.FindFile(scratch["*"]));
    int dots = 0;
    std::string seen;
    for (bool more = true; more;) {
        more = finder.FindNextFile();
        if (finder.IsDots()) {
            ++dots;
            continue;
        }
        seen += finder.GetFileName().str() + (finder.IsDirectory() ? "\\" : "") + ";";
        EXPECT_EQ(finder.GetFilePath(), scratch[finder.GetFileName()]);
    }
    EXPECT_EQ(dots, 2);
    EXPECT_TRUE(seen == "b.txt;sub\\;" || seen == "sub\\;b.txt;") << seen;
}

} // namespace
