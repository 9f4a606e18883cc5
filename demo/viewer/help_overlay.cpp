/*
 * Renders a line of text to a bitmap once, keeps it as a texture and blends it over the view as a
 * screen-space quad. The quad's rectangle is in pixels from the lower left corner, and the vertex
 * shader converts it using the viewport size passed with each draw. It should be drawn after the
 * scene, since it ignores depth.
 */
#include "help_overlay.h"

#include "text_bitmap.h"

namespace {

constexpr int kMargin = 8;

// The quad comes from the vertex number alone (a four-vertex strip), so no vertex buffer is needed.
const char* const kVertexShader = R"(#version 130
uniform vec4 rect;
uniform vec2 viewport;
out vec2 uv;
void main()
{
    vec2 corner = vec2(gl_VertexID & 1, gl_VertexID >> 1);
    uv = vec2(corner.x, 1.0 - corner.y);
    gl_Position = vec4((rect.xy + corner * rect.zw) / viewport * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const kFragmentShader = R"(#version 130
uniform sampler2D text;
in vec2 uv;
out vec4 fragment;
void main()
{
    fragment = texture(text, uv);
}
)";

} // namespace

HelpOverlay::HelpOverlay(const GlApi& gl, const std::string& text)
    : gl_(gl)
    , program_(gl, kVertexShader, kFragmentShader)
    , vertexArray_(gl)
{
    // The first bitmap row gets texture coordinate 0, which the vertex shader assigns to the
    // quad's upper edge, so rows run from the top down.
    const TextBitmap bitmap = RenderTextLine(text);
    width_ = bitmap.width;
    height_ = bitmap.height;
    ::glBindTexture(GL_TEXTURE_2D, texture_.Name());
    ::glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    ::glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    ::glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    ::glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    ::glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    ::glTexImage2D(
        GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, bitmap.rgba.data());
    ::glBindTexture(GL_TEXTURE_2D, 0);
}

// Draws nothing for an empty bitmap or viewport, which also keeps the shader from dividing by
// zero. Depth testing stays off afterwards; CloudRenderer::Draw turns it on again itself.
void HelpOverlay::Draw(int viewportWidth, int viewportHeight) const
{
    if (width_ == 0 || viewportWidth <= 0 || viewportHeight <= 0)
        return;
    ::glDisable(GL_DEPTH_TEST);
    ::glEnable(GL_BLEND);
    ::glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    gl_.UseProgram(program_.Name());
    // In an 800 pixel wide view, a 400 pixel text spans x from 8 to 408, which the shader maps to
    // -0.98 and 0.02.
    gl_.Uniform4f(program_.Uniform("rect"), kMargin, kMargin, static_cast<GLfloat>(width_),
        static_cast<GLfloat>(height_));
    gl_.Uniform2f(program_.Uniform("viewport"), static_cast<GLfloat>(viewportWidth),
        static_cast<GLfloat>(viewportHeight));
    // Texture unit 0, the one the glBindTexture call below fills while the active unit is left at
    // its default.
    gl_.Uniform1i(program_.Uniform("text"), 0);
    ::glBindTexture(GL_TEXTURE_2D, texture_.Name());
    gl_.BindVertexArray(vertexArray_.Name());
    ::glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    gl_.BindVertexArray(0);
    ::glBindTexture(GL_TEXTURE_2D, 0);
    ::glDisable(GL_BLEND);
}
