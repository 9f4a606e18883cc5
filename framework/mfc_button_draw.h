#pragma once
// How the framework's push button looks in each of its states.
#include "framework/mfc_button_settings.h"

#include <windows.h>

namespace fw {

void DrawMfcButton(const DRAWITEMSTRUCT& item, const MfcButtonSettings& settings);

// The size the button needs to show its text in its font with its frame around it.
SIZE MfcButtonSizeForText(HWND button);

} // namespace fw
