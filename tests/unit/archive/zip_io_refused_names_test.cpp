// Entry names that would lead outside the destination, or that do not fit the name buffer whole.
#include "archive/zip_io.h"

#include "archive_test_support.h"
#include "tests/support/file_bytes.h"
#include "tests/support/scratch_folder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using archive_test::ListTree;

// 300 bytes of folders and a file name: cut to the 259 bytes that fit, it would still make folders.
std::string LongName()
{
    std::string name;
    while (name.size() < 290)
        name += "folder\\";
    return name + std::string(300 - name.size(), 'n');
}

TEST(RefusedNames, NothingIsWrittenForThemAnywhere)
{
    ScratchFolder scratch;
    WriteBytes(scratch["content"], "content");
    const std::vector<std::string> refused = { "..\\refused-parent", "C:\\refused-drive", "\\refused-root",
        "in\\..\\..\\refused-up", "..\\", LongName() };
    skZipIO zip;
    zip.SetPassword("pw");
    ASSERT_TRUE(zip.OpenZip(scratch["names.zip"]));
    for (const std::string& name : refused) {
        CFile source;
        ASSERT_TRUE(source.Open(scratch["content"], CFile::modeRead));
        ASSERT_TRUE(zip.AddStream(&source, name.c_str()));
    }
    CFile source;
    ASSERT_TRUE(source.Open(scratch["content"], CFile::modeRead));
    ASSERT_TRUE(zip.AddStream(&source, "ok.txt"));
    source.Close();
    zip.CloseZip();

    ASSERT_TRUE(zip.OpenUnzip(scratch["names.zip"]));
    EXPECT_EQ(zip.GetEntryCount(), static_cast<int>(refused.size()) + 1);
    std::vector<std::string> extracted;
    for (bool found = zip.GoToFirstEntry(); found; found = zip.GoToNextEntry())
        if (zip.ExtractCurrent(scratch["dest\\in\\"]))
            extracted.push_back(zip.GetCurrentName().str());
    EXPECT_FALSE(zip.Unzip(scratch["names.zip"], scratch["all\\"]));
    zip.CloseUnzip();

    EXPECT_EQ(extracted, std::vector<std::string> { "ok.txt" });
    EXPECT_EQ(ListTree(scratch.Path()),
        (std::vector<std::string> { "content", "dest\\", "dest\\in\\", "dest\\in\\ok.txt", "names.zip" }));
    EXPECT_FALSE(Exists("C:\\refused-drive"));
    // The test runs from the build folder, whose drive need not be C:.
    EXPECT_FALSE(Exists(archive_test::FullPathOf("\\refused-root").c_str()));
}

} // namespace
