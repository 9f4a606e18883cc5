#pragma once
// Finding windows of other processes: top-level windows by class, exact title and owning process, and
// the controls inside them.
#include "poll.h"

#include <windows.h>

#include <string>
#include <vector>

namespace uidriver {

struct WindowQuery {
    std::string className; // empty: any
    std::string title; // exact; empty: any
    DWORD processId = 0; // 0: any
    bool visibleOnly = true;
};

bool Matches(HWND window, const WindowQuery& query);

// Every top-level window that matches, in z order.
std::vector<HWND> FindWindows(const WindowQuery& query);

// The first top-level window that matches once one appears, or nullptr after the timeout.
HWND WaitForWindow(const WindowQuery& query, Timeout timeout = kDefaultTimeout);

// Waits until no top-level window matches; false after the timeout.
bool WaitForNoWindow(const WindowQuery& query, Timeout timeout = kDefaultTimeout);

// All descendants of parent of the given class (empty: any), in creation order.
std::vector<HWND> Children(HWND parent, const std::string& className = {});

// The child with this control id, or nullptr.
HWND Child(HWND parent, int id);

// The index-th descendant of this class, or nullptr.
HWND ChildByClass(HWND parent, const std::string& className, std::size_t index = 0);

} // namespace uidriver
