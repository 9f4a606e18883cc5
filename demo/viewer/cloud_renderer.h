#pragma once
// Draws a point cloud from one vertex buffer, each point a round dot sized by its distance.
#include "gl_objects.h"
#include "matrix.h"
#include "point_cloud.h"

class CloudRenderer {
public:
    CloudRenderer(const GlApi& gl, const PointCloud& cloud);
    CloudRenderer(const CloudRenderer&) = delete;
    CloudRenderer& operator=(const CloudRenderer&) = delete;

    bool Valid() const { return program_.Valid(); }
    const std::string& Error() const { return program_.Error(); }
    void Draw(const Mat4& viewProjection, float pixelsPerUnitAtDistanceOne) const;

private:
    const GlApi& gl_;
    GlProgram program_;
    GlVertexArray vertexArray_;
    GlBuffer buffer_;
    GLsizei count_;
    GLint viewProjection_;
    GLint pointScale_;
};
