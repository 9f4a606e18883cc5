#pragma once
// Painting a minimised dialog: its icon in the middle of the client area.
#include "framework/wnd.h"

#include <windows.h>

namespace fw {

// Inside WM_PAINT of an iconic window: erases the icon's background and draws `icon` centred.
void PaintIconCentred(CWnd& window, HICON icon);

} // namespace fw
