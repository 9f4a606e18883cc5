#pragma once
// The end of the user's session (log-off, shut-down, restart) heard by a hidden top-level window on the
// launcher's thread: every wait that dispatches messages answers it, whatever the run is doing.
#include "base/unique_handle.h"

#include <windows.h>

#include <functional>

class SessionEndWatch {
public:
    // Makes the window and asks the system to notify this process after ordinary programs, so that the
    // viewer has been asked (and has usually ended) before. onEnd runs once, inside WM_ENDSESSION, when
    // the session really ends; the system waits for it, and meanwhile shows why in the user's language.
    explicit SessionEndWatch(std::function<void()> onEnd);
    SessionEndWatch(const SessionEndWatch&) = delete;
    SessionEndWatch& operator=(const SessionEndWatch&) = delete;

    // True from the moment the session began to end: the run starts nothing more.
    bool Ended() const { return m_ended; }

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void OnEndSession(BOOL ending);

    std::function<void()> m_onEnd;
    bool m_ended = false;
    fw::UniqueWindow m_window;
};
