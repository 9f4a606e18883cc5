#pragma once
// The About item of a window's system menu.
#include <windows.h>

// Appends a separator and the item (id, text) to menu; nothing when text is empty.
void AppendAboutItem(HMENU menu, UINT id, const char* text);
