/*
 * Runs the viewer's window from creation to teardown. Create registers the class and makes the
 * window, during which Procedure ties the object to its handle; CreateView then builds the OpenGL
 * objects and Show displays the result. After that, messages pass through Procedure to Handle:
 * mouse input changes the camera and invalidates the window, and Paint draws the next frame from
 * the camera's state. WM_DESTROY releases the OpenGL objects and, once the window has been shown,
 * ends the message loop.
 */
#include "viewer_window.h"

#include "png_writer.h"

#include <windowsx.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

constexpr const char* kClassName = "ORBISFIELDViewDemo";
constexpr UINT_PTR kCloseTimer = 1;

} // namespace

ViewerWindow::ViewerWindow(const ViewerOptions& options, PointCloud cloud, std::string helpText)
    : options_(options)
    , cloud_(std::move(cloud))
    , helpText_(std::move(helpText))
    , screenshotPending_(!options.screenshotPath.empty())
{
    // Reads the member, since the parameter has been moved from.
    camera_.Frame(cloud_.centre, cloud_.radius);
}

bool ViewerWindow::Create(HINSTANCE instance)
{
    WNDCLASSEXA windowClass {};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = CS_OWNDC | CS_HREDRAW | CS_VREDRAW; // OpenGL needs a device context of its own
    windowClass.lpfnWndProc = &ViewerWindow::Procedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
    windowClass.hIcon = ::LoadIcon(nullptr, IDI_APPLICATION);
    windowClass.lpszClassName = kClassName;
    if (!::RegisterClassExA(&windowClass)) {
        error_ = "cannot register the window class";
        return false;
    }
    // The last argument reaches Procedure with WM_NCCREATE, where window_ is set; the returned
    // handle therefore only needs testing.
    if (!::CreateWindowExA(0, kClassName, kTitle, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_CLIPSIBLINGS,
            CW_USEDEFAULT, CW_USEDEFAULT, 1024, 720, nullptr, nullptr, instance, this)) {
        error_ = "cannot create the window";
        return false;
    }
    // The window already exists here, so destroying it sends WM_DESTROY, and Destroy frees
    // whatever part of the view was built.
    if (!CreateView()) {
        ::DestroyWindow(window_);
        return false;
    }
    if (options_.closeAfterMilliseconds > 0)
        ::SetTimer(window_, kCloseTimer, options_.closeAfterMilliseconds, nullptr);
    Show();
    return true;
}

// Each step builds on the one before: the context comes first, then the OpenGL functions in gl_,
// then the two renderers that take gl_.
bool ViewerWindow::CreateView()
{
    context_ = std::make_unique<GlContext>(window_);
    if (!context_->Valid()) {
        error_ = context_->Error();
        return false;
    }
    const char* missing = nullptr;
    if (!LoadGlApi(gl_, &missing)) {
        error_ = std::string("the OpenGL driver lacks ") + missing;
        return false;
    }
    cloudRenderer_ = std::make_unique<CloudRenderer>(gl_, cloud_);
    helpOverlay_ = std::make_unique<HelpOverlay>(gl_, helpText_);
    if (!cloudRenderer_->Valid() || !helpOverlay_->Valid()) {
        // Both renderers are built before either is tested, so the message joins their error
        // texts.
        error_ = "shader error: " + cloudRenderer_->Error() + helpOverlay_->Error();
        return false;
    }
    // Swapping with a temporary gives the memory back, which clear() would not do. Centre and
    // radius remain.
    std::vector<CloudVertex>().swap(cloud_.points); // the vertex buffer holds them now
    return true;
}

void ViewerWindow::Show()
{
    // A starter may ask for a hidden first window (STARTF_USESHOWWINDOW with SW_HIDE), and Windows applies
    // that to the first ShowWindow call; the viewer's window must be seen all the same.
    ::ShowWindow(window_, SW_SHOWNORMAL);
    if (!::IsWindowVisible(window_))
        ::ShowWindow(window_, SW_SHOWNORMAL);
    ::UpdateWindow(window_);
    // From here on, destroying the window also posts the quit message.
    shown_ = true;
}

LRESULT CALLBACK ViewerWindow::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto* self = static_cast<ViewerWindow*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
        // Set before the message is passed on, because Handle uses window_ even for messages sent
        // during creation. The window keeps this object's address, so the object must neither move
        // nor die before it.
        self->window_ = window;
        ::SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<ViewerWindow*>(::GetWindowLongPtrA(window, GWLP_USERDATA));
    // Some messages, such as WM_GETMINMAXINFO, can arrive before WM_NCCREATE, when no object is
    // attached yet.
    if (!self)
        return ::DefWindowProcA(window, message, wParam, lParam);
    try {
        return self->Handle(message, wParam, lParam);
    } catch (...) {
        // Nothing may unwind through the system's code; give up the window instead.
        ::PostQuitMessage(1);
        return 0;
    }
}

LRESULT ViewerWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    // A minimised window reports 0 by 0, which makes Paint skip its drawing. The class style
    // redraws on a size change, so nothing is invalidated here.
    case WM_SIZE:
        width_ = LOWORD(lParam);
        height_ = HIWORD(lParam);
        return 0;
    case WM_ERASEBKGND:
        return 1; // every pixel is painted by OpenGL
    case WM_PAINT:
        Paint();
        return 0;
    case WM_LBUTTONDOWN:
        BeginDrag(Drag::Orbit, lParam);
        return 0;
    case WM_RBUTTONDOWN:
        BeginDrag(Drag::Pan, lParam);
        return 0;
    case WM_MOUSEMOVE:
        MoveDrag(lParam);
        return 0;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
        EndDrag();
        return 0;
    // Another window may take the capture in mid-drag; the button release would then not arrive
    // here, so the drag ends now.
    case WM_CAPTURECHANGED:
        drag_ = Drag::None;
        return 0;
    case WM_MOUSEWHEEL:
        camera_.Zoom(GET_WHEEL_DELTA_WPARAM(wParam));
        ::InvalidateRect(window_, nullptr, FALSE);
        return 0;
    case WM_TIMER:
        // Posting WM_CLOSE takes the same path as the user closing the window.
        if (wParam == kCloseTimer)
            ::PostMessageA(window_, WM_CLOSE, 0, 0);
        return 0;
    case WM_DESTROY:
        Destroy();
        return 0;
    default:
        return ::DefWindowProcA(window_, message, wParam, lParam);
    }
}

void ViewerWindow::Paint()
{
    PAINTSTRUCT paint;
    ::BeginPaint(window_, &paint);
    // The renderer is missing until CreateView has made it and again after Destroy. BeginPaint and
    // EndPaint run regardless, since an area left invalid would bring WM_PAINT back without end.
    if (cloudRenderer_ && width_ > 0 && height_ > 0) {
        ::glViewport(0, 0, width_, height_);
        ::glClearColor(0.10f, 0.12f, 0.15f, 1.0f);
        ::glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        cloudRenderer_->Draw(
            camera_.ViewProjection(width_, height_), OrbitCamera::PixelsPerUnitAtDistanceOne(height_));
        // Drawn after the cloud so that the help line lies on top. The screenshot follows and
        // therefore includes it, and it precedes the swap, after which the back buffer's content
        // is undefined.
        helpOverlay_->Draw(width_, height_);
        if (screenshotPending_)
            SaveScreenshot();
        context_->Swap();
    }
    ::EndPaint(window_, &paint);
}

void ViewerWindow::SaveScreenshot()
{
    // Cleared first, so that a failed write is not tried again with every frame.
    screenshotPending_ = false;
    // Rows are packed without padding. The default pack alignment of 4 would stretch a 5-pixel row
    // from 15 to 16 bytes and overrun the buffer, hence the alignment of 1 below.
    const std::size_t stride = static_cast<std::size_t>(width_) * 3;
    std::vector<std::uint8_t> bottomUp(stride * height_);
    ::glPixelStorei(GL_PACK_ALIGNMENT, 1);
    ::glReadPixels(0, 0, width_, height_, GL_RGB, GL_UNSIGNED_BYTE, bottomUp.data());
    std::vector<std::uint8_t> topDown(bottomUp.size());
    // OpenGL delivers the bottom row first: at a height of 720, output row 0 comes from row 719.
    for (int row = 0; row < height_; ++row)
        std::copy_n(bottomUp.begin() + (height_ - 1 - row) * stride, stride, topDown.begin() + row * stride);
    screenshotOk_ = WritePng(options_.screenshotPath, width_, height_, topDown);
}

// Capturing the mouse keeps the moves and the button release coming when the pointer leaves the
// window.
void ViewerWindow::BeginDrag(Drag drag, LPARAM position)
{
    drag_ = drag;
    lastMouse_ = { GET_X_LPARAM(position), GET_Y_LPARAM(position) };
    ::SetCapture(window_);
}

void ViewerWindow::MoveDrag(LPARAM position)
{
    if (drag_ == Drag::None)
        return;
    // The signed macros matter here: with the mouse captured, positions left of or above the
    // window are negative.
    const POINT now { GET_X_LPARAM(position), GET_Y_LPARAM(position) };
    const int dx = now.x - lastMouse_.x;
    const int dy = now.y - lastMouse_.y;
    lastMouse_ = now;
    if (drag_ == Drag::Orbit)
        camera_.Orbit(dx, dy);
    else
        camera_.Pan(dx, dy, height_);
    ::InvalidateRect(window_, nullptr, FALSE);
}

void ViewerWindow::EndDrag()
{
    // ReleaseCapture sends WM_CAPTURECHANGED, so drag_ is already reset when the call returns.
    if (drag_ != Drag::None)
        ::ReleaseCapture();
    drag_ = Drag::None;
}

void ViewerWindow::Destroy()
{
    // The OpenGL objects go while their context is still current.
    helpOverlay_.reset();
    cloudRenderer_.reset();
    context_.reset();
    // A window given up during creation must not post a quit: it would end the error box at once.
    if (shown_)
        ::PostQuitMessage(0);
}
