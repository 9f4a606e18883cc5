/*
 * Recognises a message box by the controls it holds and reads out its title, text, icon and
 * buttons. Waiting and reading are separate steps: WaitForMessageBox yields a window that passed
 * the shape test, and ReadMessageBox relies on that shape to tell the text from the icon.
 */
#include "message_box.h"

#include "messages.h"
#include "window_find.h"
#include "window_state.h"

#include <algorithm>

namespace uidriver {

namespace {

// The type is a number in the low style bits, not a flag, so it is masked out and compared whole.
bool IsIconStatic(HWND control) { return (Style(control) & SS_TYPEMASK) == SS_ICON; }

// One text, at most one icon, push buttons and nothing else: an About box with several texts is no
// message box.
bool HasMessageBoxShape(HWND dialog)
{
    int texts = 0;
    int icons = 0;
    int buttons = 0;
    for (HWND control : Children(dialog)) {
        const std::string type = ClassName(control);
        if (type == "Button")
            ++buttons;
        else if (type != "Static")
            return false;
        else if (IsIconStatic(control))
            ++icons;
        else
            ++texts;
    }
    // The icon is optional, since a message box can be shown without one.
    return texts == 1 && icons <= 1 && buttons > 0;
}

} // namespace

HWND WaitForMessageBox(DWORD processId, Timeout timeout)
{
    return PollUntil(
        [&]() -> HWND {
            // Other dialogs of the process are skipped, and the search is repeated until one fits
            // or time runs out.
            for (HWND dialog : FindWindows({ "#32770", {}, processId }))
                if (HasMessageBoxShape(dialog))
                    return dialog;
            return nullptr;
        },
        timeout);
}

MessageBoxContent ReadMessageBox(HWND messageBox)
{
    MessageBoxContent content;
    content.title = Text(messageBox);
    HWND iconStatic = nullptr;
    for (HWND control : Children(messageBox, "Static")) {
        // The icon is a static too, so its style is tested before a control's text is taken.
        if (IsIconStatic(control))
            iconStatic = control;
        else if (content.text.empty())
            content.text = Text(control);
    }
    // Stays null when there is no icon static, which IdentifyIcon reports as None.
    content.icon = IdentifyIcon(iconStatic);

    std::vector<HWND> buttons;
    for (HWND button : Children(messageBox, "Button"))
        if (IsVisible(button))
            buttons.push_back(button);
    std::sort(buttons.begin(), buttons.end(), [](HWND a, HWND b) {
        RECT ra, rb;
        ::GetWindowRect(a, &ra);
        ::GetWindowRect(b, &rb);
        // Window order need not be the order on screen, so the left edges decide.
        return ra.left < rb.left;
    });
    for (HWND button : buttons)
        content.buttons.push_back(Text(button));
    return content;
}

} // namespace uidriver
