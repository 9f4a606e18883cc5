#pragma once
#include <windows.h>

namespace uidriver {

enum class MessageBoxIcon { None, Error, Question, Warning, Information, Unknown };

const char* IconName(MessageBoxIcon icon);

// Which of the system's message-box icons an SS_ICON static of another process shows. Icon handles are
// private to each process under Wine, so the static's pixels on screen are compared with each system
// icon drawn here: the static must not be covered.
MessageBoxIcon IdentifyIcon(HWND iconStatic);

} // namespace uidriver
