// The string lookup stays inside a string block that is shorter than its entries claim.
#include "base/resources.h"
#include "base/unique_handle.h"

#include <gtest/gtest.h>

namespace {

TEST(DamagedStringBlock, GivesEmptyTexts)
{
    const fw::UniqueModule module(::LoadLibraryExA(DAMAGED_STRINGS_DLL, nullptr, LOAD_LIBRARY_AS_DATAFILE));
    ASSERT_TRUE(module) << DAMAGED_STRINGS_DLL;
    EXPECT_EQ(LoadResourceString(module.Get(), 0).str(), "") << "entry longer than the block";
    EXPECT_EQ(LoadResourceString(module.Get(), 5).str(), "") << "entry past the end of the block";
}

} // namespace
