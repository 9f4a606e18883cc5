#include "framework/mfc_button.h"

#include "framework/dialog_init_data.h"
#include "framework/mfc_button_draw.h"
#include "framework/mfc_button_settings.h"

#include <memory>
#include <string_view>

namespace fw {

namespace {

// The system's button procedure, and where in the window's extra bytes our settings live (after the
// system button's own).
WNDPROC g_buttonProc = nullptr;
int g_settingsOffset = 0;

MfcButtonSettings* SettingsOf(HWND button)
{
    return reinterpret_cast<MfcButtonSettings*>(::GetWindowLongPtrW(button, g_settingsOffset));
}

void ApplySettings(HWND button, const MfcButtonSettings& settings)
{
    if (settings.autosize) {
        const SIZE size = MfcButtonSizeForText(button);
        ::SetWindowPos(button, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    ::InvalidateRect(button, nullptr, TRUE);
}

LRESULT Handle(HWND button, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_NCCREATE: {
        // As an owner-drawn button the system's button leaves every picture of it to its owner, which
        // hands the drawing back (kReflectedDrawItem).
        const LONG_PTR style = ::GetWindowLongPtrW(button, GWL_STYLE);
        ::SetWindowLongPtrW(button, GWL_STYLE, (style & ~LONG_PTR { BS_TYPEMASK }) | BS_OWNERDRAW);
        // The window owns its settings until WM_NCDESTROY.
        ::SetWindowLongPtrW(
            button, g_settingsOffset, reinterpret_cast<LONG_PTR>(std::make_unique<MfcButtonSettings>().release()));
        break;
    }
    case WM_NCDESTROY:
        std::unique_ptr<MfcButtonSettings>(SettingsOf(button)).reset();
        ::SetWindowLongPtrW(button, g_settingsOffset, 0);
        break;
    case kInitControlMessage:
        if (MfcButtonSettings* settings = SettingsOf(button); settings && lParam) {
            *settings = ParseMfcButtonSettings(std::string_view(reinterpret_cast<const char*>(lParam), wParam));
            ApplySettings(button, *settings);
        }
        return TRUE;
    case kReflectedDrawItem:
        if (const MfcButtonSettings* settings = SettingsOf(button)) {
            DrawMfcButton(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam), *settings);
            return TRUE;
        }
        return FALSE;
    default:
        break;
    }
    return ::CallWindowProcW(g_buttonProc, button, message, wParam, lParam);
}

LRESULT CALLBACK MfcButtonProc(HWND button, UINT message, WPARAM wParam, LPARAM lParam)
{
    // No exception leaves a window procedure; a window that cannot get its settings is not created.
    try {
        return Handle(button, message, wParam, lParam);
    } catch (...) {
        return 0;
    }
}

} // namespace

bool RegisterMfcButtonClass()
{
    WNDCLASSEXW wc {};
    wc.cbSize = sizeof(wc);
    if (!::GetClassInfoExW(nullptr, L"Button", &wc))
        return false;
    g_buttonProc = wc.lpfnWndProc;
    g_settingsOffset = wc.cbWndExtra;
    wc.cbWndExtra += sizeof(LONG_PTR);
    wc.lpfnWndProc = MfcButtonProc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    // Dialogs made from a satellite resource module find it too.
    wc.style |= CS_GLOBALCLASS;
    wc.lpszClassName = kMfcButtonClass;
    return ::RegisterClassExW(&wc) != 0;
}

} // namespace fw
