/*
 * Fills a table of OpenGL function pointers by asking the driver for each name in turn. A context
 * must be current first, because wglGetProcAddress answers for the current one. The small function
 * object does each lookup and reports success as a bool, so the whole table loads as one chained
 * condition that ends at the first failure.
 */
#include "gl_api.h"

namespace {

// Looks up entry points by name, remembering the first one that is missing.
class Loader {
public:
    explicit Loader(const char** missing)
        : missing_(missing)
    {
    }

    template <typename Function> bool operator()(Function& target, const char* name) const
    {
        // Goes through void (*)(), a neutral function pointer type, before the cast to the
        // signature deduced from the target field.
        target = reinterpret_cast<Function>(reinterpret_cast<void (*)()>(LookUp(name)));
        if (!target && missing_)
            *missing_ = name;
        return target != nullptr;
    }

private:
    // Some drivers answer 1, 2, 3 or -1 instead of null for entry points they lack.
    static PROC LookUp(const char* name)
    {
        PROC p = ::wglGetProcAddress(name);
        const auto value = reinterpret_cast<INT_PTR>(p);
        // The range also covers 0, so ordinary null and the odd failure values all come out as
        // null.
        return (value >= -1 && value <= 3) ? nullptr : p;
    }

    // May be null, when the caller does not want the name; otherwise written only on failure, with
    // a string literal that stays valid.
    const char** missing_;
};

} // namespace

bool LoadGlApi(GlApi& gl, const char** missing)
{
    const Loader load(missing);
    // && stops at the first false: if glBufferData is absent, that name is reported and the
    // pointers after it are not assigned, so a table from a failed load must not be used.
    return load(gl.GenBuffers, "glGenBuffers") && load(gl.DeleteBuffers, "glDeleteBuffers")
        && load(gl.BindBuffer, "glBindBuffer") && load(gl.BufferData, "glBufferData")
        && load(gl.GenVertexArrays, "glGenVertexArrays")
        && load(gl.DeleteVertexArrays, "glDeleteVertexArrays")
        && load(gl.BindVertexArray, "glBindVertexArray")
        && load(gl.VertexAttribPointer, "glVertexAttribPointer")
        && load(gl.EnableVertexAttribArray, "glEnableVertexAttribArray")
        && load(gl.CreateShader, "glCreateShader") && load(gl.DeleteShader, "glDeleteShader")
        && load(gl.ShaderSource, "glShaderSource") && load(gl.CompileShader, "glCompileShader")
        && load(gl.GetShaderiv, "glGetShaderiv") && load(gl.GetShaderInfoLog, "glGetShaderInfoLog")
        && load(gl.CreateProgram, "glCreateProgram") && load(gl.DeleteProgram, "glDeleteProgram")
        && load(gl.AttachShader, "glAttachShader") && load(gl.BindAttribLocation, "glBindAttribLocation")
        && load(gl.BindFragDataLocation, "glBindFragDataLocation") && load(gl.LinkProgram, "glLinkProgram")
        && load(gl.GetProgramiv, "glGetProgramiv") && load(gl.GetProgramInfoLog, "glGetProgramInfoLog")
        && load(gl.UseProgram, "glUseProgram") && load(gl.GetUniformLocation, "glGetUniformLocation")
        && load(gl.UniformMatrix4fv, "glUniformMatrix4fv") && load(gl.Uniform1f, "glUniform1f")
        && load(gl.Uniform2f, "glUniform2f") && load(gl.Uniform4f, "glUniform4f")
        && load(gl.Uniform1i, "glUniform1i");
}
