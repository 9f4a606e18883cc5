#pragma once
// OpenGL as the viewer will meet it: the system's library loaded by full path, and the vendor, renderer
// and version of a context made on a hidden window.
#include "base/cstring.h"
#include "base/system_library.h"

#include <windows.h>
#include <GL/gl.h>

// The OpenGL entry points the probe calls, taken from the system folder's opengl32.dll (see
// base/system_library.h), which stays loaded while this object lives.
class OpenGLLibrary {
public:
    OpenGLLibrary();

    // False when the DLL or one of the entry points is missing; they are all null then.
    explicit operator bool() const { return found_; }

    decltype(&::wglCreateContext) wglCreateContext = nullptr;
    decltype(&::wglMakeCurrent) wglMakeCurrent = nullptr;
    decltype(&::wglGetCurrentContext) wglGetCurrentContext = nullptr;
    decltype(&::wglDeleteContext) wglDeleteContext = nullptr;
    decltype(&::glGetString) glGetString = nullptr;

private:
    fw::SystemLibrary library_ { "opengl32.dll" };
    bool found_ = false;
};

// What OpenGL the display offers a window, and whether that is enough for the viewer.

// Makes a context with a double-buffered RGBA pixel format current for a moment on a hidden child of
// `window` and reads the driver's vendor, renderer and version texts (empty when the driver gives
// none). False, leaving the texts untouched, when there is no window or no context.
bool GetOpenGLInfo(HWND window, CString& vendor, CString& renderer, CString& version);

// True for a version text that begins "d.d" (or is a lone digit) worth 3.0 or more. A two-digit major
// version ("12.1") does not pass.
bool IsOpenGL3OrLater(const char* version);
