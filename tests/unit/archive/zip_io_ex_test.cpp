// skZipIOEx reaches an entry by its number whichever entry its reader stood on before.
#include "archive/zip_io_ex.h"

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
    for (const int index : { 2, 0, 1, 1, 2, 0 }) {
        const CString folder = scratch[("out" + std::to_string(index) + "\\").c_str()];
        ASSERT_TRUE(zip.ExtractIndex(index, folder)) << index;
        EXPECT_EQ(ReadBytes(folder + entries[index].name.c_str()), entries[index].bytes) << index;
    }
    EXPECT_FALSE(zip.ExtractIndex(3, scratch["out3\\"]));
    EXPECT_FALSE(zip.ExtractIndex(-1, scratch["out-1\\"]));
    zip.Close();
}

} // namespace
