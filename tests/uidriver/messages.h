#pragma once
// Messages to another process's windows. Sending waits for the answer, but never longer than the
// timeout, so a hung program fails the test instead of hanging it; posting returns at once.
#include "poll.h"

#include <windows.h>

namespace uidriver {

// The answer, or 0 when the window did not answer in time (or is gone).
LRESULT Send(
    HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0, Timeout timeout = kDefaultTimeout);

// Send for the UTF-16 forms of text messages.
LRESULT SendWide(
    HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0, Timeout timeout = kDefaultTimeout);

bool Post(HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

// Presses a button the way a click does (BM_CLICK), posted: the handler may open a modal window.
bool Click(HWND button);

// Posts WM_COMMAND (BN_CLICKED) for the control id to the dialog, as a press of that button would.
bool Command(HWND dialog, int id);

// Posts WM_SYSCOMMAND (SC_CLOSE, SC_MINIMIZE, ...) to a top-level window.
bool SysCommand(HWND window, WPARAM command);

} // namespace uidriver
