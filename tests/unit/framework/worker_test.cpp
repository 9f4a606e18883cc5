// Work on a thread of its own, waited for with this thread's windows answering.
#include "framework/worker.h"

#include "base/unique_handle.h"

#include "message_sender.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace {

using framework_test::SendAndEnd;
using framework_test::Sender;

TEST(Worker, WaitAnswersWhatItsRoutineSends)
{
    const HWND window = ::CreateWindowExA(
        0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, ::GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(window, nullptr);
    Sender sender { window };
    fw::Worker worker(SendAndEnd, &sender);
    ASSERT_TRUE(worker.Started());
    EXPECT_EQ(worker.Wait(), fw::WaitEnd::Object);
    EXPECT_NE(sender.answered, 0) << "the message was not answered while the wait went on";
    EXPECT_EQ(worker.Thread(), nullptr) << "an ended thread is still held";
    ::DestroyWindow(window);
}

DWORD WINAPI CountToThree(LPVOID count)
{
    *static_cast<LONG*>(count) = 3;
    return 0;
}

// A bar that follows a count shows the count the work ended with, however soon after a tick it ended.
TEST(Worker, ATickingWaitTicksOnceMoreAfterTheEnd)
{
    LONG count = 0;
    LONG shown = -1;
    fw::Worker worker(CountToThree, &count);
    ASSERT_TRUE(worker.Started());
    // No tick comes between the wakes: the only one is the one after the end.
    EXPECT_EQ(worker.Wait(INFINITE, { INFINITE, [&] { shown = count; } }), fw::WaitEnd::Object);
    EXPECT_EQ(shown, 3);
}

struct Gate {
    HANDLE open;
    LONG passed = 0;
};

DWORD WINAPI PassTheGate(LPVOID parameter)
{
    auto& gate = *static_cast<Gate*>(parameter);
    ::WaitForSingleObject(gate.open, INFINITE);
    // Late, so that an owner that stopped waiting has gone on by now.
    ::Sleep(100);
    ::InterlockedExchange(&gate.passed, 1);
    return 0;
}

// A wait with a limit that runs out keeps the thread: a later wait, or the worker's end, still waits for
// it, and what the routine works on is never freed under it.
TEST(Worker, ATimeOutKeepsTheThreadToBeWaitedForAgain)
{
    const fw::UniqueKernelHandle open(::CreateEventA(nullptr, TRUE, FALSE, nullptr));
    Gate gate { open.Get() };
    fw::Worker worker(PassTheGate, &gate);
    ASSERT_TRUE(worker.Started());
    EXPECT_EQ(worker.Wait(10), fw::WaitEnd::Timeout);
    EXPECT_NE(worker.Thread(), nullptr) << "the thread was let go while it still ran";
    ::SetEvent(open.Get());
    EXPECT_EQ(worker.Wait(), fw::WaitEnd::Object);
    EXPECT_EQ(gate.passed, 1);
}

TEST(Worker, ItsEndWaitsForARoutineStillRunning)
{
    const fw::UniqueKernelHandle open(::CreateEventA(nullptr, TRUE, TRUE, nullptr));
    Gate gate { open.Get() };
    {
        fw::Worker worker(PassTheGate, &gate);
        ASSERT_TRUE(worker.Started());
        EXPECT_EQ(worker.Wait(0), fw::WaitEnd::Timeout);
    }
    EXPECT_EQ(gate.passed, 1) << "the worker ended before its routine";
}

struct NestedWait {
    HWND window;
    HANDLE handling;
    fw::Worker* worker = nullptr;
    fw::WaitEnd inner = fw::WaitEnd::Failed;
};

// Posts to the waiting thread's window and ends once the handler has begun its own wait.
DWORD WINAPI PostAndEndWhenHandled(LPVOID parameter)
{
    const NestedWait& nested = *static_cast<NestedWait*>(parameter);
    ::PostMessageA(nested.window, WM_APP, 0, 0);
    ::WaitForSingleObject(nested.handling, 5000);
    return 0;
}

LRESULT CALLBACK WaitAgainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_APP)
        return ::DefWindowProcA(window, message, wParam, lParam);
    NestedWait& nested = *reinterpret_cast<NestedWait*>(::GetWindowLongPtrA(window, GWLP_USERDATA));
    ::SetEvent(nested.handling);
    nested.inner = nested.worker->Wait();
    return 0;
}

// A handler that runs inside a wait (the session's end, say) may wait for the same work: both see its end.
TEST(Worker, AWaitInsideAWaitSeesTheSameEnd)
{
    WNDCLASSA windowClass {};
    windowClass.lpfnWndProc = WaitAgainProc;
    windowClass.hInstance = ::GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "WorkerNestedWait";
    ASSERT_NE(::RegisterClassA(&windowClass), 0);
    const fw::UniqueWindow window(::CreateWindowExA(
        0, "WorkerNestedWait", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, windowClass.hInstance, nullptr));
    ASSERT_TRUE(window);
    const fw::UniqueKernelHandle handling(::CreateEventA(nullptr, TRUE, FALSE, nullptr));
    NestedWait nested { window.Get(), handling.Get() };
    ::SetWindowLongPtrA(window.Get(), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&nested));
    fw::Worker worker(PostAndEndWhenHandled, &nested);
    ASSERT_TRUE(worker.Started());
    nested.worker = &worker;
    EXPECT_EQ(worker.Wait(), fw::WaitEnd::Object);
    EXPECT_EQ(nested.inner, fw::WaitEnd::Object) << "the handler's wait did not run or did not see the end";
    EXPECT_EQ(worker.Thread(), nullptr);
}

} // namespace
