#pragma once
// Watching the started viewer until one of its windows has the foreground.
#include <windows.h>

// Window-enumeration callback; threadId is the viewer's primary thread. Brings a visible top-level window
// of that thread to the foreground and then stops the enumeration (FALSE); TRUE goes on.
BOOL CALLBACK ActivateViewerWindow(HWND window, LPARAM threadId);

// Takes at most one message off this thread's queue, translates and dispatches it.
void PumpOneMessage();

// Looks every few tens of milliseconds (at once for a message or the viewer's end) until a window of the
// viewer's primary thread took the foreground or the viewer ended; keeps this thread's messages moving
// meanwhile, one per pass.
void WatchViewer(HANDLE process, DWORD primaryThreadId);
