// The application manifest: run as the invoking user, no UI access, no dependent assemblies.
#include "exe_resources.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(Manifest, AsksOnlyToRunAsInvoker)
{
    const std::vector<BYTE> bytes = ExeResources().Find(RT_MANIFEST, 1, 1033);
    ASSERT_FALSE(bytes.empty());
    const std::string text(bytes.begin(), bytes.end());
    EXPECT_NE(text.find("manifestVersion=\"1.0\""), std::string::npos);
    EXPECT_NE(
        text.find("<requestedExecutionLevel level=\"asInvoker\" uiAccess=\"false\"/>"), std::string::npos);
    EXPECT_EQ(text.find("dependency"), std::string::npos);
    EXPECT_EQ(text.find("dependentAssembly"), std::string::npos);
}

} // namespace
