#include "envcheck/opengl_info.h"

#include <GL/gl.h>

#include <cctype>
#include <cstdlib>

namespace {

// The client area's device context of one window, released on every way out.
class WindowDC {
public:
    explicit WindowDC(HWND window) : window_(window), dc_(::GetDC(window)) {}
    ~WindowDC()
    {
        if (dc_)
            ::ReleaseDC(window_, dc_);
    }
    WindowDC(const WindowDC&) = delete;
    WindowDC& operator=(const WindowDC&) = delete;

    HDC Get() const { return dc_; }

private:
    HWND window_;
    HDC dc_;
};

// A hidden child of a window, destroyed with this object.
class TestChildWindow {
public:
    explicit TestChildWindow(HWND parent)
        : window_(::CreateWindowExA(0, "STATIC", "", WS_CHILD, 0, 0, 1, 1, parent, nullptr, nullptr, nullptr))
    {
    }
    ~TestChildWindow()
    {
        if (window_)
            ::DestroyWindow(window_);
    }
    TestChildWindow(const TestChildWindow&) = delete;
    TestChildWindow& operator=(const TestChildWindow&) = delete;

    HWND Get() const { return window_; }

private:
    HWND window_;
};

// An OpenGL rendering context; made current only while it is alive.
class CurrentGLContext {
public:
    explicit CurrentGLContext(HDC dc) : context_(::wglCreateContext(dc))
    {
        current_ = context_ && ::wglMakeCurrent(dc, context_);
    }
    ~CurrentGLContext()
    {
        if (current_ && ::wglGetCurrentContext() == context_)
            ::wglMakeCurrent(nullptr, nullptr);
        if (context_)
            ::wglDeleteContext(context_);
    }
    CurrentGLContext(const CurrentGLContext&) = delete;
    CurrentGLContext& operator=(const CurrentGLContext&) = delete;

    bool IsCurrent() const { return current_; }

private:
    HGLRC context_;
    bool current_ = false;
};

PIXELFORMATDESCRIPTOR TestPixelFormat()
{
    PIXELFORMATDESCRIPTOR format {};
    format.nSize = sizeof format;
    format.nVersion = 1;
    format.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    format.iPixelType = PFD_TYPE_RGBA;
    format.cColorBits = 24;
    format.cDepthBits = 32;
    format.iLayerType = PFD_MAIN_PLANE;
    return format;
}

CString GLText(GLenum name)
{
    return CString(reinterpret_cast<const char*>(::glGetString(name)));
}

} // namespace

bool GetOpenGLInfo(HWND window, CString& vendor, CString& renderer, CString& version)
{
    if (!window || !::IsWindow(window))
        return false;
    ::SetFocus(window);
    // A window keeps its pixel format for life, and Wine then no longer shows what GDI paints in it:
    // the test context lives on a hidden child made for it, so the window itself stays as it was.
    const TestChildWindow child(window);
    if (!child.Get())
        return false;
    const WindowDC dc(child.Get());
    const PIXELFORMATDESCRIPTOR format = TestPixelFormat();
    const int index = ::ChoosePixelFormat(dc.Get(), &format);
    if (index == 0 || !::SetPixelFormat(dc.Get(), index, &format))
        return false;
    const CurrentGLContext context(dc.Get());
    if (!context.IsCurrent())
        return false;
    vendor = GLText(GL_VENDOR);
    renderer = GLText(GL_RENDERER);
    version = GLText(GL_VERSION);
    return true;
}

bool IsOpenGL3OrLater(const char* version)
{
    char head[4] = {};
    for (int i = 0; i < 3 && version[i] != '\0'; ++i) {
        const bool digitExpected = i % 2 == 0;
        const unsigned char c = static_cast<unsigned char>(version[i]);
        if (digitExpected ? !std::isdigit(c) : c != '.')
            return false;
        head[i] = version[i];
    }
    return std::atof(head) >= 3.0;
}
