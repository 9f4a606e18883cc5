// ORBIS-FIELD Viewer (demo): shows the point cloud of its package. One viewer runs at a time: the named
// mutex is held while the window is open, and a second start ends at once.
#include "data_location.h"
#include "point_cloud.h"
#include "viewer_options.h"
#include "viewer_window.h"

#include "base/unique_handle.h"

#include <windows.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr const char* kMutexName = "ORBIS_FIELDView_Mutex";
constexpr const char* kHelp = "Left drag: orbit    Right drag: pan    Wheel: zoom";

std::vector<std::string> Arguments()
{
    std::vector<std::string> arguments;
    for (int i = 1; i < __argc; ++i)
        arguments.emplace_back(__argv[i]);
    return arguments;
}

std::string WithThousands(std::size_t value)
{
    std::string digits = std::to_string(value);
    for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3)
        digits.insert(static_cast<std::size_t>(i), ",");
    return digits;
}

int Run(HINSTANCE instance)
{
    fw::UniqueKernelHandle mutex(::CreateMutexA(nullptr, FALSE, kMutexName));
    if (!mutex || ::GetLastError() == ERROR_ALREADY_EXISTS)
        return 0;

    const ViewerOptions options = ParseViewerOptions(Arguments());
    PointCloud cloud;
    std::string error;
    // Without data the window still opens and says why, rather than leaving the user with nothing.
    const std::string helpText = LoadPointCloud(FindPointFile(), cloud, error)
        ? std::string(kHelp) + "    " + WithThousands(cloud.points.size()) + " points"
        : "No point cloud: " + error;

    ViewerWindow window(options, std::move(cloud), helpText);
    if (!window.Create(instance)) {
        ::MessageBoxA(nullptr, ("The viewer cannot start: " + window.Error()).c_str(), ViewerWindow::kTitle,
            MB_OK | MB_ICONERROR);
        return 1;
    }
    MSG message;
    while (::GetMessageA(&message, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&message);
        ::DispatchMessageA(&message);
    }
    if (!window.ScreenshotOk())
        return 2;
    return static_cast<int>(message.wParam);
}

} // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    try {
        return Run(instance);
    } catch (...) {
        return 1;
    }
}
