/*
 * Resolves the entry points on construction; found_ is declared last, so the pointers' null
 * defaults come first.
 */
#include "envcheck/opengl_library.h"

using fw::Import;

OpenGLLibrary::OpenGLLibrary()
    : found_(library_.Resolve(Import(wglCreateContext, "wglCreateContext"),
        Import(wglMakeCurrent, "wglMakeCurrent"), Import(wglGetCurrentContext, "wglGetCurrentContext"),
        Import(wglDeleteContext, "wglDeleteContext"), Import(glGetString, "glGetString")))
{
}
