// The watch over a stand-in viewer: a thread of this process that shows a window or ends (an event stands
// for its process, a family of one outside any job) only after the watch has taken two messages off this
// thread's queue. A viewer that shows its window ends once the window is in front.
#include "viewer/viewer_run.h"

#include "base/unique_handle.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

constexpr UINT kLauncherMessage = WM_APP + 1;
constexpr int kMessagesBeforeTheViewerActs = 2;
constexpr char kWindowClass[] = "ViewerWatchTestWindow";
// A watch that missed the viewer's end would wait for ever: a window after this long lets it return, and
// the test then finds a window in front where none belongs.
constexpr DWORD kMissedEndFallbackMs = 10000;
constexpr DWORD kForegroundPollMs = 20;

enum class ViewerAct { Nothing, ShowWindow, End };

struct WatchCase {
    const char* name;
    bool endedBeforeTheWatch;
    ViewerAct act;
    int dispatched;
    bool inFront;
};

const WatchCase kCases[] = {
    // Checked first: an ended viewer ends the watch before anything else is done.
    { "ended_before_the_watch", true, ViewerAct::Nothing, 0, false },
    // A message that wakes the watch is handled and the watch goes on.
    // The window of the family's process takes the foreground, and the watch goes on until the viewer ends.
    { "window_after_two_messages", false, ViewerAct::ShowWindow, 2, true },
    { "end_after_two_messages", false, ViewerAct::End, 2, false },
};

void PrintTo(const WatchCase& c, std::ostream* out) { *out << c.name; }

struct Stage {
    fw::UniqueKernelHandle ended { ::CreateEventA(nullptr, TRUE, FALSE, nullptr) };
    fw::UniqueKernelHandle act { ::CreateEventA(nullptr, TRUE, FALSE, nullptr) };
    fw::UniqueKernelHandle watchReturned { ::CreateEventA(nullptr, TRUE, FALSE, nullptr) };
    fw::UniqueKernelHandle testDone { ::CreateEventA(nullptr, TRUE, FALSE, nullptr) };
    ViewerAct what = ViewerAct::Nothing;
    int dispatched = 0;
};

LRESULT CALLBACK LauncherWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != kLauncherMessage)
        return ::DefWindowProcA(window, message, wParam, lParam);
    auto& stage = *reinterpret_cast<Stage*>(::GetWindowLongPtrA(window, GWLP_USERDATA));
    if (++stage.dispatched == kMessagesBeforeTheViewerActs)
        ::SetEvent(stage.act.Get());
    return 0;
}

DWORD WINAPI ViewerThread(void* param)
{
    auto& stage = *static_cast<Stage*>(param);
    if (::WaitForSingleObject(stage.act.Get(), INFINITE) != WAIT_OBJECT_0 || stage.what == ViewerAct::Nothing)
        return 0;
    if (stage.what == ViewerAct::End) {
        ::SetEvent(stage.ended.Get());
        if (::WaitForSingleObject(stage.watchReturned.Get(), kMissedEndFallbackMs) == WAIT_OBJECT_0)
            return 0;
    }
    const HWND window = ::CreateWindowExA(0, kWindowClass, "viewer", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
        200, 100, nullptr, nullptr, ::GetModuleHandleA(nullptr), nullptr);
    const HANDLE testDone = stage.testDone.Get();
    const ULONGLONG shown = ::GetTickCount64();
    while (
        ::MsgWaitForMultipleObjects(1, &testDone, FALSE, kForegroundPollMs, QS_ALLINPUT) != WAIT_OBJECT_0) {
        MSG message;
        while (::PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
            ::DispatchMessageA(&message);
        // In front, or never: either way the viewer ends, and the test tells the two apart.
        if (stage.what == ViewerAct::ShowWindow
            && (::GetForegroundWindow() == window || ::GetTickCount64() - shown >= kMissedEndFallbackMs))
            ::SetEvent(stage.ended.Get());
    }
    ::DestroyWindow(window);
    return 0;
}

class ViewerWatch : public testing::TestWithParam<WatchCase> {
protected:
    static void SetUpTestSuite()
    {
        WNDCLASSA windowClass {};
        windowClass.lpfnWndProc = LauncherWindowProc;
        windowClass.hInstance = ::GetModuleHandleA(nullptr);
        windowClass.lpszClassName = kWindowClass;
        ::RegisterClassA(&windowClass);
    }
};

TEST_P(ViewerWatch, HandsOverTheForegroundOrEndsWithTheViewer)
{
    const WatchCase& c = GetParam();
    Stage stage;
    stage.what = c.act;
    // Message-only: the watch's enumeration of top-level windows never sees it.
    const HWND launcherWindow = ::CreateWindowExA(
        0, kWindowClass, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, ::GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(launcherWindow, nullptr);
    ::SetWindowLongPtrA(launcherWindow, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&stage));
    DWORD viewerThreadId = 0;
    const fw::UniqueKernelHandle viewer(::CreateThread(nullptr, 0, ViewerThread, &stage, 0, &viewerThreadId));
    ASSERT_TRUE(viewer);
    if (c.endedBeforeTheWatch)
        ::SetEvent(stage.ended.Get());
    for (int i = 0; i < kMessagesBeforeTheViewerActs; ++i)
        ASSERT_TRUE(::PostMessageA(launcherWindow, kLauncherMessage, 0, 0));

    HANDLE ended = nullptr;
    ASSERT_TRUE(::DuplicateHandle(
        ::GetCurrentProcess(), stage.ended.Get(), ::GetCurrentProcess(), &ended, SYNCHRONIZE, FALSE, 0));
    const ViewerFamily family(fw::UniqueKernelHandle(ended), ::GetCurrentProcessId());
    DWORD error = 0;
    EXPECT_TRUE(WaitForViewerFamily(family, nullptr, error));
    ::SetEvent(stage.watchReturned.Get());
    // The foreground reaches a window of another thread with a message sent to that thread: one sent
    // after it returns once it was handled.
    if (const HWND viewerWindow = ::FindWindowA(kWindowClass, "viewer"))
        ::SendMessageA(viewerWindow, WM_NULL, 0, 0);

    EXPECT_EQ(stage.dispatched, c.dispatched);
    const HWND front = ::GetForegroundWindow();
    EXPECT_EQ(front && ::GetWindowThreadProcessId(front, nullptr) == viewerThreadId, c.inFront);
    EXPECT_EQ(::WaitForSingleObject(stage.ended.Get(), 0), WAIT_OBJECT_0);

    ::SetEvent(stage.act.Get());
    ::SetEvent(stage.testDone.Get());
    ::WaitForSingleObject(viewer.Get(), INFINITE);
    ::DestroyWindow(launcherWindow);
}

INSTANTIATE_TEST_SUITE_P(Cases, ViewerWatch, testing::ValuesIn(kCases),
    [](const testing::TestParamInfo<WatchCase>& info) { return std::string(info.param.name); });

} // namespace
