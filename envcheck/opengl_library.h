#pragma once
// The OpenGL entry points the probe calls, taken from the system folder's opengl32.dll (see
// framework/system_library.h), which stays loaded while this object lives.
#include "framework/system_library.h"

#include <windows.h>

#include <GL/gl.h>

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
