#pragma once
// The viewer's one top-level window: an OpenGL view of the point cloud with mouse navigation (left drag
// orbits, right drag pans, the wheel zooms) and a help line.
#include "cloud_renderer.h"
#include "gl_api.h"
#include "gl_context.h"
#include "help_overlay.h"
#include "orbit_camera.h"
#include "point_cloud.h"
#include "viewer_options.h"

#include <windows.h>

#include <memory>
#include <string>

class ViewerWindow {
public:
    static constexpr const char* kTitle = "ORBIS-FIELD Viewer (demo)";

    ViewerWindow(const ViewerOptions& options, PointCloud cloud, std::string helpText);
    ViewerWindow(const ViewerWindow&) = delete;
    ViewerWindow& operator=(const ViewerWindow&) = delete;

    // Creates and shows the window with its OpenGL view; false with Error() when that is impossible.
    bool Create(HINSTANCE instance);
    const std::string& Error() const { return error_; }
    // False only when a screenshot was asked for and could not be written.
    bool ScreenshotOk() const { return screenshotOk_; }

private:
    enum class Drag { None, Orbit, Pan };

    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
    bool CreateView();
    void Show();
    void Paint();
    void SaveScreenshot();
    void BeginDrag(Drag drag, LPARAM position);
    void MoveDrag(LPARAM position);
    void EndDrag();
    void Destroy();

    ViewerOptions options_;
    PointCloud cloud_;
    std::string helpText_;
    HWND window_ = nullptr;
    std::unique_ptr<GlContext> context_;
    GlApi gl_ {};
    std::unique_ptr<CloudRenderer> cloudRenderer_;
    std::unique_ptr<HelpOverlay> helpOverlay_;
    OrbitCamera camera_;
    int width_ = 0;
    int height_ = 0;
    Drag drag_ = Drag::None;
    POINT lastMouse_ {};
    bool shown_ = false;
    bool screenshotPending_ = false;
    bool screenshotOk_ = true;
    std::string error_;
};
