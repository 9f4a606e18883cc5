#pragma once
// "MfcButton": the framework's push button. It is a button that draws itself: the system's button
// keeps the behaviour (clicks, keyboard, focus, BN_CLICKED) and the framework's dialogs hand it the
// drawing (WM_DRAWITEM reflected back to it). It writes its text in the font given with WM_SETFONT
// and greys when disabled; its settings come with the dialog initialisation message.
#include <windows.h>

namespace fw {

constexpr wchar_t kMfcButtonClass[] = L"MfcButton";

// WM_DRAWITEM as the owner hands it back to the control that is to be drawn. The control answers
// TRUE when it drew itself.
constexpr UINT kReflectedDrawItem = 0x2000 + WM_DRAWITEM;

// Registers the class for the whole process; false if the platform refused.
bool RegisterMfcButtonClass();

} // namespace fw
