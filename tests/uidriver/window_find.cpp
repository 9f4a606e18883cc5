/*
 * Finds windows by enumerating them and filtering on a query. FindWindows and Children pass a
 * Collector through the callback parameter, and the callbacks append to it; the two wait functions
 * repeat FindWindows until a window appears or the last one is gone. Results are snapshots, so a
 * window found may be closed before the caller uses it.
 */
#include "window_find.h"

#include "window_state.h"

namespace uidriver {

namespace {

// Only one filter is set per search: query for top-level windows, className for children. Both
// point to the caller's objects, which outlive the enumeration because it ends before the search
// function returns.
struct Collector {
    std::vector<HWND> windows;
    const WindowQuery* query = nullptr;
    const std::string* className = nullptr;
};

BOOL CALLBACK CollectTopLevel(HWND window, LPARAM param)
{
    auto& collector = *reinterpret_cast<Collector*>(param);
    if (Matches(window, *collector.query))
        collector.windows.push_back(window);
    // TRUE keeps the enumeration going; FALSE would stop it at this window.
    return TRUE;
}

BOOL CALLBACK CollectChild(HWND window, LPARAM param)
{
    auto& collector = *reinterpret_cast<Collector*>(param);
    if (collector.className->empty() || ClassName(window) == *collector.className)
        collector.windows.push_back(window);
    return TRUE;
}

} // namespace

bool Matches(HWND window, const WindowQuery& query)
{
    if (query.visibleOnly && !::IsWindowVisible(window))
        return false;
    if (query.processId && OwningProcess(window) != query.processId)
        return false;
    if (!query.className.empty() && ClassName(window) != query.className)
        return false;
    // The title comes last because reading it sends messages to the window, while the tests above
    // rule out most windows without any.
    return query.title.empty() || Text(window) == query.title;
}

std::vector<HWND> FindWindows(const WindowQuery& query)
{
    Collector collector;
    collector.query = &query;
    ::EnumWindows(CollectTopLevel, reinterpret_cast<LPARAM>(&collector));
    return collector.windows;
}

HWND WaitForWindow(const WindowQuery& query, Timeout timeout)
{
    return PollUntil(
        [&]() -> HWND {
            const auto found = FindWindows(query);
            return found.empty() ? nullptr : found.front();
        },
        timeout);
}

bool WaitForNoWindow(const WindowQuery& query, Timeout timeout)
{
    return PollUntil([&] { return FindWindows(query).empty(); }, timeout);
}

std::vector<HWND> Children(HWND parent, const std::string& className)
{
    Collector collector;
    collector.className = &className;
    ::EnumChildWindows(parent, CollectChild, reinterpret_cast<LPARAM>(&collector));
    return collector.windows;
}

// Looks at direct children only, unlike Children, which goes down through all levels.
HWND Child(HWND parent, int id) { return ::GetDlgItem(parent, id); }

HWND ChildByClass(HWND parent, const std::string& className, std::size_t index)
{
    const auto found = Children(parent, className);
    // The index counts from 0: with two matches, 1 gives the second and 2 gives nullptr.
    return index < found.size() ? found[index] : nullptr;
}

} // namespace uidriver
