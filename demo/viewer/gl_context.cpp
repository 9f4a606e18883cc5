/*
 * Gives a window an OpenGL 3.0 context in steps that depend on each other: pixel format, legacy
 * context, lookup of the attribute-based creation function, then the real context. Each failing
 * step leaves its reason in the error text and ends the attempt. The constructor then clears the
 * context, which is what validity is judged by.
 */
#include "gl_context.h"

namespace {

constexpr int WGL_CONTEXT_MAJOR_VERSION_ARB = 0x2091;
constexpr int WGL_CONTEXT_MINOR_VERSION_ARB = 0x2092;

using CreateContextAttribsArb = HGLRC(WINAPI*)(HDC, HGLRC, const int*);

// Windows lets a window's pixel format be set only once, so this cannot be repeated with other
// values on the same window.
bool SetPixelFormatFor(HDC dc)
{
    PIXELFORMATDESCRIPTOR pfd {};
    pfd.nSize = sizeof pfd;
    pfd.nVersion = 1;
    pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    pfd.iPixelType = PFD_TYPE_RGBA;
    pfd.cColorBits = 24;
    pfd.cDepthBits = 24;
    pfd.iLayerType = PFD_MAIN_PLANE;
    const int format = ::ChoosePixelFormat(dc, &pfd);
    return format != 0 && ::SetPixelFormat(dc, format, &pfd);
}

} // namespace

GlContext::GlContext(HWND window)
    : window_(window)
    , dc_(::GetDC(window))
{
    // Create() may fail after storing a context that could not be made current; dropping it keeps
    // Valid() false.
    if (!Create())
        context_.Reset();
}

GlContext::~GlContext()
{
    // Members are destroyed after this body, so the context is closed by hand before its device
    // context is released.
    context_.Reset();
    if (dc_)
        ::ReleaseDC(window_, dc_);
}

bool GlContext::Create()
{
    if (!dc_ || !SetPixelFormatFor(dc_)) {
        error_ = "no pixel format with OpenGL support";
        return false;
    }
    // Closed on every return; after success the new context is current by then, so closing this
    // one leaves that in place.
    UniqueRenderContext legacy(::wglCreateContext(dc_));
    if (!legacy || !::wglMakeCurrent(dc_, legacy.Get())) {
        error_ = "no OpenGL context";
        return false;
    }
    // wglGetProcAddress answers only while a context is current, hence the legacy one.
    const auto createContextAttribs = reinterpret_cast<CreateContextAttribsArb>(
        reinterpret_cast<void (*)()>(::wglGetProcAddress("wglCreateContextAttribsARB")));
    if (!createContextAttribs) {
        error_ = "the OpenGL driver lacks wglCreateContextAttribsARB";
        return false;
    }
    // 3.0, the version the launcher checks the machine for; without a profile bit the driver may give a
    // later version of its compatibility profile.
    const int attributes[] = { WGL_CONTEXT_MAJOR_VERSION_ARB, 3, WGL_CONTEXT_MINOR_VERSION_ARB, 0, 0 };
    context_.Reset(createContextAttribs(dc_, nullptr, attributes));
    if (!context_ || !::wglMakeCurrent(dc_, context_.Get())) {
        error_ = "no OpenGL 3.0 context";
        return false;
    }
    return true;
}
