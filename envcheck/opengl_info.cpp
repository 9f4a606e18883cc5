#include "envcheck/opengl_info.h"

#include "base/unique_handle.h"

#include <GL/gl.h>

#include <cctype>
#include <cstdlib>

using fw::Import;

OpenGLLibrary::OpenGLLibrary()
    : found_(library_.Resolve(Import(wglCreateContext, "wglCreateContext"),
        Import(wglMakeCurrent, "wglMakeCurrent"), Import(wglGetCurrentContext, "wglGetCurrentContext"),
        Import(wglDeleteContext, "wglDeleteContext"), Import(glGetString, "glGetString")))
{
}

namespace {

// An OpenGL rendering context; made current only while it is alive.
class CurrentGLContext {
public:
    CurrentGLContext(const OpenGLLibrary& gl, HDC dc)
        : gl_(gl)
        , context_(gl.wglCreateContext(dc))
    {
        current_ = context_ && gl_.wglMakeCurrent(dc, context_);
    }
    ~CurrentGLContext()
    {
        if (current_ && gl_.wglGetCurrentContext() == context_)
            gl_.wglMakeCurrent(nullptr, nullptr);
        if (context_)
            gl_.wglDeleteContext(context_);
    }
    CurrentGLContext(const CurrentGLContext&) = delete;
    CurrentGLContext& operator=(const CurrentGLContext&) = delete;

    bool IsCurrent() const { return current_; }

private:
    const OpenGLLibrary& gl_;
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

CString GLText(const OpenGLLibrary& gl, GLenum name)
{
    return CString(reinterpret_cast<const char*>(gl.glGetString(name)));
}

} // namespace

bool GetOpenGLInfo(HWND window, CString& vendor, CString& renderer, CString& version)
{
    if (!window || !::IsWindow(window))
        return false;
    ::SetFocus(window);
    // A window keeps its pixel format for life, and Wine then no longer shows what GDI paints in it:
    // the test context lives on a hidden child made for it, so the window itself stays as it was.
    const fw::UniqueWindow child(
        ::CreateWindowExA(0, "STATIC", "", WS_CHILD, 0, 0, 1, 1, window, nullptr, nullptr, nullptr));
    if (!child)
        return false;
    const fw::WindowDc dc(child.Get());
    // Loaded before the pixel format is chosen, which loads it too: both then find the system's copy.
    const OpenGLLibrary gl;
    if (!gl)
        return false;
    const PIXELFORMATDESCRIPTOR format = TestPixelFormat();
    const int index = ::ChoosePixelFormat(dc.Get(), &format);
    if (index == 0 || !::SetPixelFormat(dc.Get(), index, &format))
        return false;
    const CurrentGLContext context(gl, dc.Get());
    if (!context.IsCurrent())
        return false;
    vendor = GLText(gl, GL_VENDOR);
    renderer = GLText(gl, GL_RENDERER);
    version = GLText(gl, GL_VERSION);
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
