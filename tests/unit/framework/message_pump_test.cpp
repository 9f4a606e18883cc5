// A wait that keeps this thread's windows answering: a message sent from another thread (a broadcast,
// say) is answered while the wait goes on.
#include "framework/message_pump.h"
#include "framework/unique_handle.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace {

struct Sender {
    HWND window;
    LRESULT answered = 0;
};

// Sends WM_NULL to the window and ends: the thread's end is what the test waits for.
DWORD WINAPI SendAndEnd(LPVOID parameter)
{
    constexpr UINT kAnswerMs = 5000;
    Sender& sender = *static_cast<Sender*>(parameter);
    DWORD_PTR result = 0;
    sender.answered = ::SendMessageTimeoutA(sender.window, WM_NULL, 0, 0, SMTO_NORMAL, kAnswerMs, &result);
    return 0;
}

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

} // namespace
