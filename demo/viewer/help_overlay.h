#pragma once
// A line of text in the lower left corner of the view, drawn over the scene.
#include "gl_objects.h"

#include <string>

class HelpOverlay {
public:
    HelpOverlay(const GlApi& gl, const std::string& text);
    HelpOverlay(const HelpOverlay&) = delete;
    HelpOverlay& operator=(const HelpOverlay&) = delete;

    bool Valid() const { return program_.Valid(); }
    const std::string& Error() const { return program_.Error(); }
    void Draw(int viewportWidth, int viewportHeight) const;

private:
    const GlApi& gl_;
    GlProgram program_;
    GlVertexArray vertexArray_;
    GlTexture texture_;
    int width_ = 0;
    int height_ = 0;
};
