#pragma once
// Owners of OpenGL objects (buffers, vertex arrays, programs). They must be destroyed while their context
// is current.
#include "gl_api.h"

#include <initializer_list>
#include <string>

class GlBuffer {
public:
    explicit GlBuffer(const GlApi& gl)
        : gl_(gl)
    {
        gl_.GenBuffers(1, &name_);
    }
    ~GlBuffer() { gl_.DeleteBuffers(1, &name_); }
    GlBuffer(const GlBuffer&) = delete;
    GlBuffer& operator=(const GlBuffer&) = delete;
    GLuint Name() const { return name_; }

private:
    const GlApi& gl_;
    GLuint name_ = 0;
};

class GlVertexArray {
public:
    explicit GlVertexArray(const GlApi& gl)
        : gl_(gl)
    {
        gl_.GenVertexArrays(1, &name_);
    }
    ~GlVertexArray() { gl_.DeleteVertexArrays(1, &name_); }
    GlVertexArray(const GlVertexArray&) = delete;
    GlVertexArray& operator=(const GlVertexArray&) = delete;
    GLuint Name() const { return name_; }

private:
    const GlApi& gl_;
    GLuint name_ = 0;
};

class GlTexture {
public:
    GlTexture() { ::glGenTextures(1, &name_); }
    ~GlTexture() { ::glDeleteTextures(1, &name_); }
    GlTexture(const GlTexture&) = delete;
    GlTexture& operator=(const GlTexture&) = delete;
    GLuint Name() const { return name_; }

private:
    GLuint name_ = 0;
};

// A linked program of one vertex and one fragment shader (GLSL 1.30). The vertex inputs named in
// attributes get locations 0, 1, ... in that order; the fragment shader's output is named "fragment".
class GlProgram {
public:
    // Valid() is false when a shader did not compile or the program did not link; Error() has the log.
    GlProgram(const GlApi& gl, const char* vertexSource, const char* fragmentSource,
        std::initializer_list<const char*> attributes = {});
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    bool Valid() const { return valid_; }
    const std::string& Error() const { return error_; }
    GLuint Name() const { return name_; }
    GLint Uniform(const char* name) const { return gl_.GetUniformLocation(name_, name); }

private:
    GLuint Compile(GLenum kind, const char* source);

    const GlApi& gl_;
    GLuint name_ = 0;
    bool valid_ = false;
    std::string error_;
};
