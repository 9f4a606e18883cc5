// The OpenGL probe on a system without opengl32.dll (the run disables Wine's own): it acquires nothing
// and leaves the texts alone instead of calling into a DLL that is not there.
#include "envcheck/opengl_info.h"

#include <windows.h>

#include <gtest/gtest.h>

namespace {

TEST(GetOpenGLInfo, WithoutTheSystemsOpenGLAcquiresNothing)
{
    HWND window
        = ::CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 64, 64, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    CString vendor = "v", renderer = "r", version = "1";
    EXPECT_FALSE(GetOpenGLInfo(window, vendor, renderer, version));
    EXPECT_EQ(vendor, "v");
    EXPECT_EQ(renderer, "r");
    EXPECT_EQ(version, "1");
    ::DestroyWindow(window);
}

} // namespace
