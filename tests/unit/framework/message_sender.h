#pragma once
// A thread that sends a message to a window of the waiting thread and ends: the thread's end is what a
// wait under test waits for, and the answer shows whether the wait kept the window answering.
#include <windows.h>

namespace framework_test {

struct Sender {
    HWND window;
    LRESULT answered = 0;
};

// Sends WM_NULL to the sender's window and ends.
inline DWORD WINAPI SendAndEnd(LPVOID parameter)
{
    constexpr UINT kAnswerMs = 5000;
    Sender& sender = *static_cast<Sender*>(parameter);
    DWORD_PTR result = 0;
    sender.answered = ::SendMessageTimeoutA(sender.window, WM_NULL, 0, 0, SMTO_NORMAL, kAnswerMs, &result);
    return 0;
}

} // namespace framework_test
