// A wait that keeps this thread's windows answering: a message sent from another thread (a broadcast,
// say) is answered while the wait goes on.
#include "framework/message_pump.h"
#include "base/unique_handle.h"

#include "message_sender.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace {

using framework_test::SendAndEnd;
using framework_test::Sender;

TEST(WaitDispatchingMessages, AnswersMessagesSentWhileItWaits)
{
    const HWND window = ::CreateWindowExA(
        0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, ::GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(window, nullptr);
    Sender sender { window };
    const fw::UniqueKernelHandle thread(::CreateThread(nullptr, 0, SendAndEnd, &sender, 0, nullptr));
    ASSERT_TRUE(thread);
    EXPECT_EQ(fw::WaitDispatchingMessages(thread.Get(), INFINITE), fw::WaitEnd::Object);
    EXPECT_NE(sender.answered, 0) << "the message was not answered while the wait went on";
    ::DestroyWindow(window);
}

TEST(WaitDispatchingMessages, EndsAfterItsTimeOrWhenTheObjectCannotBeWaitedFor)
{
    const fw::UniqueKernelHandle never(::CreateEventA(nullptr, TRUE, FALSE, nullptr));
    ::PostThreadMessageA(::GetCurrentThreadId(), WM_NULL, 0, 0);
    EXPECT_EQ(fw::WaitDispatchingMessages(never.Get(), 50), fw::WaitEnd::Timeout);
    EXPECT_EQ(fw::WaitDispatchingMessages(nullptr, INFINITE), fw::WaitEnd::Failed);
}

// Whatever runs after the failed wait (here a tick that calls the system) leaves the wait's reason as it was.
TEST(WaitDispatchingMessages, GivesTheReasonTakenAtTheFailedWait)
{
    DWORD error = ERROR_SUCCESS;
    const fw::WaitTick tick { 10, [] { ::SetLastError(ERROR_SUCCESS); } };
    EXPECT_EQ(fw::WaitDispatchingMessages(nullptr, INFINITE, tick, &error), fw::WaitEnd::Failed);
    EXPECT_EQ(error, static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

} // namespace
