/*
 * Reads and moves the selection of a tree view in another process. TreeViewItemText gets the text
 * through memory in that process, since the control cannot write to a buffer of this one; item
 * handles pass as plain values. TreeViewSelectChild goes one level down from the current
 * selection, so a path takes one call for each level.
 */
#include "tree_view.h"

#include "messages.h"
#include "remote_memory.h"
#include "window_state.h"

namespace uidriver {

std::string TreeViewItemText(HWND treeView, HTREEITEM item)
{
    constexpr std::size_t kTextSize = 1024;
    // The item first, its text after it, both in the tree's process.
    RemoteMemory remote(OwningProcess(treeView), sizeof(TVITEMA) + kTextSize);
    TVITEMA query {};
    query.mask = TVIF_TEXT;
    query.hItem = item;
    query.pszText = reinterpret_cast<char*>(remote.Address(sizeof(TVITEMA)));
    query.cchTextMax = static_cast<int>(kTextSize);
    remote.Write(0, &query, sizeof(query));
    // If the control writes no text, this NUL makes the result empty.
    remote.Write(sizeof(query), "", 1);
    if (!Send(treeView, TVM_GETITEMA, 0, remote.Address()))
        return {};
    std::string text(kTextSize, '\0');
    remote.Read(sizeof(query), text.data(), kTextSize);
    text.resize(text.find('\0'));
    return text;
}

HTREEITEM TreeViewSelectedItem(HWND treeView)
{
    return reinterpret_cast<HTREEITEM>(Send(treeView, TVM_GETNEXTITEM, TVGN_CARET));
}

std::string TreeViewSelection(HWND treeView)
{
    const HTREEITEM selected = TreeViewSelectedItem(treeView);
    return selected ? TreeViewItemText(treeView, selected) : std::string();
}

bool TreeViewSelectChild(HWND treeView, const std::string& text)
{
    const HTREEITEM parent = TreeViewSelectedItem(treeView);
    if (!parent)
        return false;
    // Expanding comes first because a tree may add its children only then.
    Send(treeView, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(parent));
    auto child = reinterpret_cast<HTREEITEM>(
        Send(treeView, TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(parent)));
    for (; child; child = reinterpret_cast<HTREEITEM>(
                      Send(treeView, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(child)))) {
        // The match is exact, case included; the first of several equal siblings wins.
        if (TreeViewItemText(treeView, child) == text)
            return Send(treeView, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(child)) != 0;
    }
    return false;
}

} // namespace uidriver
