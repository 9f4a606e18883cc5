/*
 * Uploads the point cloud once into a static vertex buffer and records its layout in a vertex
 * array, so a frame needs only a matrix, a point scale and one draw call. The vertex shader sizes
 * each point by depth, and the fragment shader cuts the square sprite down to a disc. The
 * attribute list given to the program fixes positions at location 0 and colours at 1, which the
 * pointer calls in the constructor rely on.
 */
#include "cloud_renderer.h"

#include <cstddef>

namespace {

constexpr float kPointDiameter = 0.45f; // metres

// gl_Position.w is the depth in front of the eye, so size falls as 1/w: with pointScale 450, a
// point at 100 is 4.5 pixels wide, and one at 10 would be 45 but is held to 12.
const char* const kVertexShader = R"(#version 130
in vec3 position;
in vec3 colour;
uniform mat4 viewProjection;
uniform float pointScale;
out vec3 pointColour;
void main()
{
    gl_Position = viewProjection * vec4(position, 1.0);
    gl_PointSize = clamp(pointScale / gl_Position.w, 1.0, 12.0);
    pointColour = colour;
}
)";

const char* const kFragmentShader = R"(#version 130
in vec3 pointColour;
out vec4 fragment;
void main()
{
    vec2 offset = gl_PointCoord - vec2(0.5);
    if (dot(offset, offset) > 0.25)
        discard;
    fragment = vec4(pointColour, 1.0);
}
)";

const void* Offset(std::size_t bytes) { return reinterpret_cast<const void*>(bytes); }

} // namespace

CloudRenderer::CloudRenderer(const GlApi& gl, const PointCloud& cloud)
    : gl_(gl)
    , program_(gl, kVertexShader, kFragmentShader, { "position", "colour" })
    , vertexArray_(gl)
    , buffer_(gl)
    , count_(static_cast<GLsizei>(cloud.points.size()))
    , viewProjection_(program_.Uniform("viewProjection"))
    , pointScale_(program_.Uniform("pointScale"))
{
    gl_.BindVertexArray(vertexArray_.Name());
    gl_.BindBuffer(GL_ARRAY_BUFFER, buffer_.Name());
    gl_.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(cloud.points.size() * sizeof(CloudVertex)),
        cloud.points.data(), GL_STATIC_DRAW);
    // The vertex array captures whichever buffer is bound to GL_ARRAY_BUFFER at this call, so the
    // binding above must come first.
    gl_.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(CloudVertex), Offset(offsetof(CloudVertex, x)));
    gl_.EnableVertexAttribArray(0);
    // GL_TRUE scales the bytes from 0..255 to 0..1 for the shader.
    gl_.VertexAttribPointer(
        1, 3, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(CloudVertex), Offset(offsetof(CloudVertex, r)));
    gl_.EnableVertexAttribArray(1);
    gl_.BindVertexArray(0);
}

void CloudRenderer::Draw(const Mat4& viewProjection, float pixelsPerUnitAtDistanceOne) const
{
    ::glEnable(GL_DEPTH_TEST);
    ::glEnable(GL_PROGRAM_POINT_SIZE);
    ::glEnable(GL_POINT_SPRITE); // gl_PointCoord for round dots; always on in core profiles, not here
    gl_.UseProgram(program_.Name());
    gl_.UniformMatrix4fv(viewProjection_, 1, GL_FALSE, viewProjection.data());
    gl_.Uniform1f(pointScale_, pixelsPerUnitAtDistanceOne * kPointDiameter);
    gl_.BindVertexArray(vertexArray_.Name());
    ::glDrawArrays(GL_POINTS, 0, count_);
    gl_.BindVertexArray(0);
}
