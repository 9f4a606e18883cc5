/*
 * Makes files and a folder in a scratch folder and checks which names GetPackageSize finds there
 * and what size it reports for them.
 */
#include "launch/launch_paths.h"

#include "tests/support/scratch_folder.h"

#include <gtest/gtest.h>

namespace {

TEST(PackageSize, Table)
{
    ScratchFolder scratch;
    scratch.AddFile("data.bin", "12345");
    scratch.AddFile("empty.bin");
    scratch.AddFolder("OFView.qpk");
    scratch.AddFile("a.txt", "a");
    scratch.AddFile("b.txt", "bb");

    struct Case {
        const char* name;
        bool found;
        std::uint64_t size;
    };
    const Case cases[] = {
        { "data.bin", true, 5 }, { "empty.bin", true, 0 }, { "missing.bin", false, 0 },
        { "OFView.qpk", true, 0 }, // a folder: its entry has no length
        { "?.txt", false, 0 }, // two entries match: not one file
    };
    for (const Case& c : cases) {
        // No case expects 99, so a found entry whose size was never written fails, even empty.bin
        // with its expected 0.
        std::uint64_t size = 99;
        EXPECT_EQ(GetPackageSize(scratch.Path() + c.name, size), c.found) << c.name;
        if (c.found) {
            EXPECT_EQ(size, c.size) << c.name;
        }
    }
}

} // namespace
