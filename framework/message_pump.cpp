#include "framework/message_pump.h"

#include <algorithm>

namespace fw {

int DispatchQueuedMessages(int limit, bool translate)
{
    int taken = 0;
    MSG message;
    while (taken < limit && ::PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        ++taken;
        if (translate)
            ::TranslateMessage(&message);
        ::DispatchMessageA(&message);
    }
    return taken;
}

WaitEnd WaitForObjectOrMessage(HANDLE object, DWORD timeoutMs, DWORD* error)
{
    const DWORD result
        = ::MsgWaitForMultipleObjectsEx(1, &object, timeoutMs, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    if (result == WAIT_FAILED && error)
        *error = ::GetLastError();
    switch (result) {
    case WAIT_OBJECT_0:
    case WAIT_ABANDONED_0:
        return WaitEnd::Object;
    case WAIT_OBJECT_0 + 1:
        return WaitEnd::Message;
    case WAIT_TIMEOUT:
        return WaitEnd::Timeout;
    default:
        return WaitEnd::Failed;
    }
}

WaitEnd WaitDispatchingMessages(HANDLE object, DWORD timeoutMs, const WaitTick& tick, DWORD* error)
{
    const ULONGLONG start = ::GetTickCount64();
    for (;;) {
        const ULONGLONG waited = ::GetTickCount64() - start;
        const DWORD left = timeoutMs == INFINITE ? INFINITE
            : waited >= timeoutMs                ? 0
                                                 : static_cast<DWORD>(timeoutMs - waited);
        const WaitEnd end = WaitForObjectOrMessage(object, std::min(left, tick.intervalMs), error);
        // A ticking wait drains and ticks on its last wake too: what the tick shows is then final.
        if (end == WaitEnd::Message || tick.call)
            DispatchQueuedMessages(kAllQueuedMessages, false);
        if (tick.call)
            tick.call();
        if (end == WaitEnd::Object || end == WaitEnd::Failed
            || (end == WaitEnd::Timeout && left <= tick.intervalMs))
            return end;
    }
}

} // namespace fw
