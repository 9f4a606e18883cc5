// Work on a thread of its own, waited for with this thread's windows answering.
#include "framework/worker.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace {

struct Sender {
    HWND window;
    LRESULT answered = 0;
};

// Sends WM_NULL to a window of the waiting thread and ends.
DWORD WINAPI SendAndEnd(LPVOID parameter)
{
    constexpr UINT kAnswerMs = 5000;
    Sender& sender = *static_cast<Sender*>(parameter);
    DWORD_PTR result = 0;
    sender.answered = ::SendMessageTimeoutA(sender.window, WM_NULL, 0, 0, SMTO_NORMAL, kAnswerMs, &result);
    return 0;
}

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

} // namespace
