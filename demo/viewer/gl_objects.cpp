/*
 * Builds a shader program in one go: compile both shaders, attach them, fix the input and output
 * locations, link. Compile returns 0 on failure and adds its log to the shared error text, and
 * linking is then skipped, leaving the program marked invalid.
 */
#include "gl_objects.h"

GlProgram::GlProgram(const GlApi& gl, const char* vertexSource, const char* fragmentSource,
    std::initializer_list<const char*> attributes)
    : gl_(gl)
    , name_(gl.CreateProgram())
{
    // Both are compiled before either result is tested, so the error text can hold the logs of
    // both.
    const GLuint vertex = Compile(GL_VERTEX_SHADER, vertexSource);
    const GLuint fragment = Compile(GL_FRAGMENT_SHADER, fragmentSource);
    if (vertex && fragment) {
        gl_.AttachShader(name_, vertex);
        gl_.AttachShader(name_, fragment);
        GLuint location = 0;
        // Locations take effect at the next link, so they are bound before LinkProgram.
        for (const char* attribute : attributes)
            gl_.BindAttribLocation(name_, location++, attribute);
        gl_.BindFragDataLocation(name_, 0, "fragment");
        gl_.LinkProgram(name_);
        GLint linked = GL_FALSE;
        gl_.GetProgramiv(name_, GL_LINK_STATUS, &linked);
        valid_ = linked == GL_TRUE;
        if (!valid_) {
            GLint length = 0;
            gl_.GetProgramiv(name_, GL_INFO_LOG_LENGTH, &length);
            // The reported length counts the terminating null; at least one byte is kept so the
            // buffer is not empty.
            error_.assign(length > 0 ? length : 1, '\0');
            gl_.GetProgramInfoLog(name_, static_cast<GLsizei>(error_.size()), nullptr, error_.data());
        }
    }
    // The program keeps what it needs; flagged shaders go when it does.
    gl_.DeleteShader(vertex);
    // A shader that failed to compile is 0 here, which glDeleteShader ignores.
    gl_.DeleteShader(fragment);
}

GlProgram::~GlProgram() { gl_.DeleteProgram(name_); }

GLuint GlProgram::Compile(GLenum kind, const char* source)
{
    const GLuint shader = gl_.CreateShader(kind);
    gl_.ShaderSource(shader, 1, &source, nullptr);
    gl_.CompileShader(shader);
    GLint compiled = GL_FALSE;
    gl_.GetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled == GL_TRUE)
        return shader;
    GLint length = 0;
    gl_.GetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    std::string log(length > 0 ? length : 1, '\0');
    gl_.GetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
    error_ += log;
    gl_.DeleteShader(shader);
    return 0;
}
