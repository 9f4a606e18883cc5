#pragma once
// Message boxes of another process: finding one, reading what it says, and which icon it shows.
#include "message_box_icon.h"
#include "poll.h"

#include <windows.h>

#include <string>
#include <vector>

namespace uidriver {

struct MessageBoxContent {
    std::string title;
    std::string text;
    MessageBoxIcon icon = MessageBoxIcon::Unknown;
    std::vector<std::string> buttons; // texts of the visible buttons, left to right
};

// A dialog of the process that has the shape of a message box (one text, an icon, buttons), or
// nullptr after the timeout.
HWND WaitForMessageBox(DWORD processId, Timeout timeout = kDefaultTimeout);

MessageBoxContent ReadMessageBox(HWND messageBox);

} // namespace uidriver
