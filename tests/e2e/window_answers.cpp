/*
 * Sends each top-level window of one process a WM_NULL message, which asks for no action but needs
 * the window's thread to respond.
 */
#include "window_answers.h"

#include "poll.h"
#include "window_find.h"

#include <gtest/gtest.h>

#include <vector>

std::size_t ExpectEveryWindowAnswers(DWORD processId)
{
    const std::vector<HWND> windows = uidriver::FindWindows({ "", "", processId, false });
    const auto answerMs = static_cast<UINT>(uidriver::Scaled(uidriver::Timeout { 1000 }).count());
    for (const HWND window : windows) {
        DWORD_PTR answer = 0;
        char className[64] = "";
        ::GetClassNameA(window, className, sizeof(className));
        // Zero means failure or time-out; EXPECT lets the remaining windows be asked too.
        EXPECT_NE(::SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_NORMAL, answerMs, &answer), 0)
            << "a window of class " << className << " did not answer";
    }
    return windows.size();
}
