#include "held_cancel.h"

#include "held_threads.h"
#include "launcher_dialog.h"
#include "messages.h"
#include "window_find.h"
#include "window_state.h"

#include <optional>

bool CancelWhereTheBarIs(
    DWORD launcher, HWND dialog, const std::function<bool()>& reached, const std::function<void()>& whileHeld)
{
    std::optional<uidriver::HeldThreads> held;
    const auto reachedAndHeld = [&] {
        held.emplace(launcher, ::GetWindowThreadProcessId(dialog, nullptr));
        if (reached())
            return true;
        held.reset();
        return false;
    };
    if (!uidriver::PollUntil(reachedAndHeld, kRunTimeout, uidriver::Timeout { 2 }))
        return false;
    if (whileHeld)
        whileHeld();
    const HWND cancel = uidriver::Child(dialog, kCancelButtonId);
    if (!uidriver::Click(cancel))
        return false;
    const auto taken = [&] { return !uidriver::IsEnabled(cancel); };
    // A thread stopped by the hold may own a lock the dialog's thread needs, the process heap's above all:
    // when Cancel is not taken at once the hold is let go, and Cancel must then be taken all the same.
    if (!uidriver::PollUntil(taken, uidriver::Timeout { 2000 }))
        held.reset();
    return uidriver::PollUntil(taken);
}
