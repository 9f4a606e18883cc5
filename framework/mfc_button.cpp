#include "framework/mfc_button.h"

#include "framework/dialog.h"
#include "base/unique_handle.h"

#include <memory>
#include <string>
#include <string_view>

namespace fw {

// The result is a view into text, valid no longer than that text. The first opening tag counts,
// and the closing tag is sought after it; if either is absent there is no value, while an empty
// element gives an empty view.
std::optional<std::string_view> FindTaggedValue(std::string_view text, std::string_view name)
{
    const std::string open = "<" + std::string(name) + ">";
    const std::string close = "</" + std::string(name) + ">";
    const std::size_t start = text.find(open);
    if (start == std::string_view::npos)
        return std::nullopt;
    const std::size_t valueStart = start + open.size();
    const std::size_t end = text.find(close, valueStart);
    if (end == std::string_view::npos)
        return std::nullopt;
    return text.substr(valueStart, end - valueStart);
}

MfcButtonSettings ParseMfcButtonSettings(std::string_view text)
{
    // A tag that is absent leaves its setting at the default. The comparisons are exact, so true
    // in lower case turns autosize off.
    MfcButtonSettings settings;
    if (const auto style = FindTaggedValue(text, "MFCButton_Style"))
        settings.threeD = *style == "4";
    if (const auto autosize = FindTaggedValue(text, "MFCButton_Autosize"))
        settings.autosize = *autosize == "TRUE";
    return settings;
}

} // namespace fw

namespace fw {

namespace {

// Room between the frame and the text when the button sizes itself.
constexpr int kTextMargin = 8;

HFONT FontOf(HWND button) { return reinterpret_cast<HFONT>(::SendMessageW(button, WM_GETFONT, 0, 0)); }

std::wstring TextOf(HWND button)
{
    // One extra unit makes room for the NUL, which the resize to the copied count then drops.
    std::wstring text(static_cast<std::size_t>(::GetWindowTextLengthW(button)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(::GetWindowTextW(button, &text[0], static_cast<int>(text.size()))));
    return text;
}

// A device context whose state is restored when the scope ends.
class SavedDcState {
public:
    explicit SavedDcState(HDC dc)
        : dc_(dc)
        , saved_(::SaveDC(dc))
    {
    }
    ~SavedDcState() { ::RestoreDC(dc_, saved_); }
    SavedDcState(const SavedDcState&) = delete;
    SavedDcState& operator=(const SavedDcState&) = delete;

private:
    HDC dc_;
    int saved_;
};

void DrawFace(HDC dc, RECT frame, bool threeD, bool pushed)
{
    if (threeD) {
        ::DrawFrameControl(dc, &frame, DFC_BUTTON, DFCS_BUTTONPUSH | (pushed ? DFCS_PUSHED : 0));
        return;
    }
    ::FillRect(dc, &frame, ::GetSysColorBrush(COLOR_BTNFACE));
    ::FrameRect(dc, &frame, ::GetSysColorBrush(pushed ? COLOR_BTNTEXT : COLOR_BTNSHADOW));
}

// The system's button procedure, and where in the window's extra bytes our settings live (after the
// system button's own).
WNDPROC g_buttonProc = nullptr;
int g_settingsOffset = 0;

// Null before WM_NCCREATE has stored the settings and after WM_NCDESTROY, so the init and draw
// messages test for it.
MfcButtonSettings* SettingsOf(HWND button)
{
    return reinterpret_cast<MfcButtonSettings*>(::GetWindowLongPtrW(button, g_settingsOffset));
}

void ApplySettings(HWND button, const MfcButtonSettings& settings)
{
    // The size comes from the current font and text, so both must be in place before the init
    // message; a later text change does not resize the button here.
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
        ::SetWindowLongPtrW(button, g_settingsOffset,
            reinterpret_cast<LONG_PTR>(std::make_unique<MfcButtonSettings>().release()));
        break;
    }
    case WM_NCDESTROY:
        // The slot is cleared after the release so that a message arriving later finds null
        // instead of a freed pointer.
        std::unique_ptr<MfcButtonSettings>(SettingsOf(button)).reset();
        ::SetWindowLongPtrW(button, g_settingsOffset, 0);
        break;
    case kInitControlMessage:
        // wParam is the byte length of the text at lParam, which therefore needs no NUL.
        if (MfcButtonSettings* settings = SettingsOf(button); settings && lParam) {
            *settings
                = ParseMfcButtonSettings(std::string_view(reinterpret_cast<const char*>(lParam), wParam));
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

void DrawMfcButton(const DRAWITEMSTRUCT& item, const MfcButtonSettings& settings)
{
    // Undoes the font, colour and background mode set below, since the context comes from the
    // sender of the item.
    const SavedDcState state(item.hDC);
    const bool pushed = (item.itemState & ODS_SELECTED) != 0;
    DrawFace(item.hDC, item.rcItem, settings.threeD, pushed);

    RECT textArea = item.rcItem;
    // The text moves one pixel right and down with the pressed face.
    if (pushed)
        ::OffsetRect(&textArea, 1, 1);
    if (const HFONT font = FontOf(item.hwndItem))
        ::SelectObject(item.hDC, font);
    ::SetBkMode(item.hDC, TRANSPARENT);
    ::SetTextColor(item.hDC, ::GetSysColor((item.itemState & ODS_DISABLED) ? COLOR_GRAYTEXT : COLOR_BTNTEXT));
    const std::wstring text = TextOf(item.hwndItem);
    const UINT prefix = (item.itemState & ODS_NOACCEL) ? DT_HIDEPREFIX : 0;
    ::DrawTextW(item.hDC, text.c_str(), static_cast<int>(text.size()), &textArea,
        DT_CENTER | DT_VCENTER | DT_SINGLELINE | prefix);

    if ((item.itemState & ODS_FOCUS) && !(item.itemState & ODS_NOFOCUSRECT)) {
        RECT focus = item.rcItem;
        ::InflateRect(&focus, -3, -3);
        ::DrawFocusRect(item.hDC, &focus);
    }
}

SIZE MfcButtonSizeForText(HWND button)
{
    const fw::WindowDc dc(button);
    // Declared after dc so that it is destroyed first, restoring the state before the context is
    // given up.
    const SavedDcState state(dc.Get());
    if (const HFONT font = FontOf(button))
        ::SelectObject(dc.Get(), font);
    const std::wstring text = TextOf(button);
    SIZE size {};
    ::GetTextExtentPoint32W(dc.Get(), text.c_str(), static_cast<int>(text.size()), &size);
    // The margin applies on both sides: a 40 by 16 text gives 56 by 32.
    return { size.cx + 2 * kTextMargin, size.cy + 2 * kTextMargin };
}

} // namespace fw

namespace fw {

bool RegisterMfcButtonClass()
{
    WNDCLASSEXW wc {};
    wc.cbSize = sizeof(wc);
    if (!::GetClassInfoExW(nullptr, L"Button", &wc))
        return false;
    g_buttonProc = wc.lpfnWndProc;
    // Our pointer goes right behind the system's own bytes: if those took 8, the offset is 8 and a
    // 64-bit build reserves 16 in all.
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
