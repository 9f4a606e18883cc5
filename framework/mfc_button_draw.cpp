/*
 * Paints a push button for an owner-draw request and measures the size its text needs. Both entry
 * points ask the window itself for its font and text at each call, so nothing is cached between
 * them. Each selects the font into a device context under a guard that puts the earlier state back
 * on return. Painting goes from face to text to focus rectangle, each over the last.
 */
#include "framework/mfc_button_draw.h"

#include <string>

namespace fw {

namespace {

// Room between the frame and the text when the button sizes itself.
constexpr int kTextMargin = 8;

HFONT FontOf(HWND button)
{
    return reinterpret_cast<HFONT>(::SendMessageW(button, WM_GETFONT, 0, 0));
}

std::wstring TextOf(HWND button)
{
    // The extra character is room for the terminator GetWindowTextW writes; the resize then cuts
    // the string to the count really copied, so an empty title gives an empty string.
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

class WindowDc {
public:
    explicit WindowDc(HWND window)
        : window_(window)
        , dc_(::GetDC(window))
    {
    }
    ~WindowDc() { ::ReleaseDC(window_, dc_); }
    WindowDc(const WindowDc&) = delete;
    WindowDc& operator=(const WindowDc&) = delete;
    HDC Get() const { return dc_; }

private:
    HWND window_;
    HDC dc_;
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

} // namespace

void DrawMfcButton(const DRAWITEMSTRUCT& item, const MfcButtonSettings& settings)
{
    const SavedDcState state(item.hDC);
    const bool pushed = (item.itemState & ODS_SELECTED) != 0;
    DrawFace(item.hDC, item.rcItem, settings.threeD, pushed);

    RECT textArea = item.rcItem;
    // The text moves one pixel right and down with the pressed face; the focus rectangle keeps its
    // place.
    if (pushed)
        ::OffsetRect(&textArea, 1, 1);
    // A null answer to WM_GETFONT means the control uses the system font, so the context's current
    // font stays.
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
    const WindowDc dc(button);
    // Declared after dc so that it is destroyed first: the state must be restored before the
    // context is released.
    const SavedDcState state(dc.Get());
    if (const HFONT font = FontOf(button))
        ::SelectObject(dc.Get(), font);
    const std::wstring text = TextOf(button);
    SIZE size {};
    ::GetTextExtentPoint32W(dc.Get(), text.c_str(), static_cast<int>(text.size()), &size);
    // The margin counts on both sides: a text of 50 by 16 pixels gives 66 by 32.
    return { size.cx + 2 * kTextMargin, size.cy + 2 * kTextMargin };
}

} // namespace fw
