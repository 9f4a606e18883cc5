// Byte counts as the disk row shows them.
#include "envcheck/check_report.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

struct SizeCase {
    std::uint64_t bytes;
    const char* text;
};

const SizeCase kCases[] = {
    { 0, "0 B" }, { 1023, "1023 B" }, { 1024, "1.0 KB" }, { 1536, "1.5 KB" },
    { 1075, "1.0 KB" }, // 0.0498 of a KB rounds down
    { 1076, "1.1 KB" }, // 0.0508 rounds up
    { 2047, "2.0 KB" }, // the tenths round up into the next whole number
    { 1048575, "1024.0 KB" }, // ... which may reach 1024 of the same unit
    { 1048576, "1.0 MB" }, { 1610612736, "1.5 GB" }, { 1099511627776ull * 3, "3.0 TB" },
    { 0xFFFFFFFFFFFFFFFFull, "16.0 EB" }, // the largest count
};

TEST(FormatByteSize, OneDecimalInSteps1024)
{
    for (const SizeCase& c : kCases)
        EXPECT_EQ(FormatByteSize(c.bytes).str(), c.text) << c.bytes << " bytes";
}

} // namespace
