/*
 * Sends and posts messages to windows of other processes. Both senders go through one template
 * that bounds the wait, while the button and command helpers all post, so they return before the
 * target has handled anything.
 */
#include "messages.h"

namespace uidriver {

namespace {

// The answer of SendMessageTimeoutA or SendMessageTimeoutW, or 0 when the window did not answer in time.
template <typename SendTimeout>
LRESULT SendWithin(SendTimeout send, HWND window, UINT message, WPARAM wParam, LPARAM lParam, Timeout timeout)
{
    DWORD_PTR result = 0;
    // SMTO_ABORTIFHUNG gives up before the timeout if the system already regards the target as
    // hung.
    if (!send(window, message, wParam, lParam, SMTO_ABORTIFHUNG, static_cast<UINT>(Scaled(timeout).count()),
            &result))
        return 0;
    // A real answer of 0 looks the same as no answer to the caller.
    return static_cast<LRESULT>(result);
}

} // namespace

LRESULT Send(HWND window, UINT message, WPARAM wParam, LPARAM lParam, Timeout timeout)
{
    return SendWithin(::SendMessageTimeoutA, window, message, wParam, lParam, timeout);
}

LRESULT SendWide(HWND window, UINT message, WPARAM wParam, LPARAM lParam, Timeout timeout)
{
    return SendWithin(::SendMessageTimeoutW, window, message, wParam, lParam, timeout);
}

bool Post(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return ::PostMessageA(window, message, wParam, lParam) != FALSE;
}

// A null button gives false, so the result of a failed lookup can be passed straight in.
bool Click(HWND button) { return button && Post(button, BM_CLICK); }

bool Command(HWND dialog, int id)
{
    const HWND control = ::GetDlgItem(dialog, id);
    // The low word carries the id and the high word the notification. If the dialog has no such
    // control, the message is still posted, with an lParam of 0.
    return Post(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(control));
}

bool SysCommand(HWND window, WPARAM command) { return Post(window, WM_SYSCOMMAND, command); }

} // namespace uidriver
