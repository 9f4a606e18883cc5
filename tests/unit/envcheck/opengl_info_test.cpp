// The OpenGL version check, and the driver's texts read through a real window on the bench's display.
#include "envcheck/opengl_info.h"

#include <gtest/gtest.h>

namespace {

struct VersionCase {
    const char* version;
    bool passes;
};

const VersionCase kCases[] = {
    { "4.6.0 NVIDIA 551.23", true },
    { "4.5 (Compatibility Profile) Mesa 22.3.6", true },
    { "3.0", true },
    { "3", true }, // one character, worth 3
    { "3.", true },
    { "2.9", false },
    { "2.1 Mesa 22.3.6", false },
    { "3.x", false }, // the third character must be a digit
    { "12.1", false },
    { "10.0", false },
    { "0.0", false },
    { "", false },
    { ".30", false },
    { "v3.0", false },
};

TEST(IsOpenGL3OrLater, ReadsTheFirstThreeCharacters)
{
    for (const VersionCase& c : kCases)
        EXPECT_EQ(IsOpenGL3OrLater(c.version), c.passes) << '"' << c.version << '"';
}

TEST(GetOpenGLInfo, WithoutAWindowLeavesTheTextsAlone)
{
    CString vendor = "v", renderer = "r", version = "1";
    EXPECT_FALSE(GetOpenGLInfo(nullptr, vendor, renderer, version));
    HWND gone
        = ::CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(gone, nullptr);
    ::DestroyWindow(gone);
    EXPECT_FALSE(GetOpenGLInfo(gone, vendor, renderer, version));
    EXPECT_EQ(vendor, "v");
    EXPECT_EQ(renderer, "r");
    EXPECT_EQ(version, "1");
}

TEST(GetOpenGLInfo, ReadsTheDriversTextsThroughAWindow)
{
    // A hidden window, as the launcher's progress dialog is when the check runs.
    HWND window
        = ::CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 64, 64, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    CString vendor, renderer, version;
    EXPECT_TRUE(GetOpenGLInfo(window, vendor, renderer, version));
    EXPECT_FALSE(vendor.IsEmpty());
    EXPECT_FALSE(renderer.IsEmpty());
    EXPECT_TRUE(IsOpenGL3OrLater(version)) << version.GetString() << " (the bench's Mesa offers 4.5)";
    EXPECT_EQ(::wglGetCurrentContext(), nullptr) << "the test context is released";
    EXPECT_EQ(::GetPixelFormat(::GetDC(window)), 0) << "the window itself keeps no pixel format";
    EXPECT_EQ(::GetWindow(window, GW_CHILD), nullptr) << "the test window is gone";
    ::DestroyWindow(window);
}

} // namespace
