#pragma once
// An OpenGL 3.0 (or later, compatible) context on a window: a legacy context is made first only to
// reach wglCreateContextAttribsARB, as Windows requires.
#include "base/unique_handle.h"

#include <windows.h>

#include <string>

struct RenderContextTraits {
    using Type = HGLRC;
    static Type Invalid() { return nullptr; }
    static void Close(Type rc)
    {
        if (::wglGetCurrentContext() == rc)
            ::wglMakeCurrent(nullptr, nullptr);
        ::wglDeleteContext(rc);
    }
};
using UniqueRenderContext = fw::UniqueHandle<RenderContextTraits>;

class GlContext {
public:
    // Sets the window's pixel format and makes the new context current; Valid() tells whether it worked
    // and Error() why not.
    explicit GlContext(HWND window);
    ~GlContext();
    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;

    bool Valid() const { return context_.IsValid(); }
    const std::string& Error() const { return error_; }
    void Swap() const { ::SwapBuffers(dc_); }

private:
    bool Create();

    HWND window_;
    HDC dc_;
    UniqueRenderContext context_;
    std::string error_;
};
