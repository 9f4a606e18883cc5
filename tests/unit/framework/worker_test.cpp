// Work on a thread of its own, waited for with this thread's windows answering.
#include "framework/worker.h"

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

} // namespace
