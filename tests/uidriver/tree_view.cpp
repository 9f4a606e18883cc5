/*
 * Reads and moves the selection of a tree view that may belong to another process, using window
 * messages. Item handles travel directly in the message parameters, but text needs a structure and
 * a buffer in the tree's process, which ItemText sets up through RemoteMemory. TreeViewSelectChild
 * starts from the current selection, so a path is walked by selecting its top item and then
 * calling it once per level.
 */
#include "tree_view.h"

#include "messages.h"
#include "remote_memory.h"
#include "window_state.h"

namespace uidriver {

namespace {

// The tree view's item and text messages in the A and the W form.
template <class Char> struct TreeItemCalls;

// Pairs each character type with its structure and message, so that ItemText cannot mix an ANSI
// buffer with a UTF-16 request.
template <> struct TreeItemCalls<char> {
    using Item = TVITEMA;
    static constexpr UINT kGetItem = TVM_GETITEMA;
};

template <> struct TreeItemCalls<wchar_t> {
    using Item = TVITEMW;
    static constexpr UINT kGetItem = TVM_GETITEMW;
};

template <class Char> std::basic_string<Char> ItemText(HWND treeView, HTREEITEM item)
{
    using Item = typename TreeItemCalls<Char>::Item;
    // Counts the terminator, so at most 1023 characters of an item's text come back; a longer
    // label is cut and would not equal its full text in SelectChild.
    constexpr std::size_t kTextChars = 1024;
    // The item first, its text after it, both in the tree's process.
    RemoteMemory remote(OwningProcess(treeView), sizeof(Item) + kTextChars * sizeof(Char));
    Item query {};
    query.mask = TVIF_TEXT;
    query.hItem = item;
    // The tree view follows this pointer in its own process, so it holds the remote address just
    // behind the structure, never a local one.
    query.pszText = reinterpret_cast<Char*>(remote.Address(sizeof(Item)));
    query.cchTextMax = static_cast<int>(kTextChars);
    const Char empty = 0;
    remote.Write(0, &query, sizeof(query));
    // Puts a terminator at the start of the text, so that a tree view that answers without filling
    // the buffer gives an empty string.
    remote.Write(sizeof(query), &empty, sizeof(empty));
    if (!Send(treeView, TreeItemCalls<Char>::kGetItem, 0, remote.Address()))
        return {};
    std::basic_string<Char> text(kTextChars, Char(0));
    remote.Read(sizeof(query), text.data(), kTextChars * sizeof(Char));
    text.resize(text.find(Char(0)));
    return text;
}

template <class Char> bool SelectChild(HWND treeView, const std::basic_string<Char>& text)
{
    const HTREEITEM parent = TreeViewSelectedItem(treeView);
    if (!parent)
        return false;
    // Expanding comes before the child query because a program may add an item's children only
    // when it is expanded.
    Send(treeView, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(parent));
    auto child = reinterpret_cast<HTREEITEM>(
        Send(treeView, TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(parent)));
    for (; child; child = reinterpret_cast<HTREEITEM>(
                      Send(treeView, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(child)))) {
        // The comparison is exact, case included, and the first of several equal siblings wins.
        // Each step reads one label through its own remote buffer.
        if (ItemText<Char>(treeView, child) == text)
            return Send(treeView, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(child)) != 0;
    }
    return false;
}

} // namespace

std::string TreeViewItemText(HWND treeView, HTREEITEM item) { return ItemText<char>(treeView, item); }

HTREEITEM TreeViewSelectedItem(HWND treeView)
{
    return reinterpret_cast<HTREEITEM>(Send(treeView, TVM_GETNEXTITEM, TVGN_CARET));
}

std::string TreeViewSelection(HWND treeView)
{
    const HTREEITEM selected = TreeViewSelectedItem(treeView);
    return selected ? ItemText<char>(treeView, selected) : std::string();
}

std::wstring TreeViewSelectionWide(HWND treeView)
{
    const HTREEITEM selected = TreeViewSelectedItem(treeView);
    return selected ? ItemText<wchar_t>(treeView, selected) : std::wstring();
}

bool TreeViewSelectChild(HWND treeView, const std::string& text) { return SelectChild(treeView, text); }

bool TreeViewSelectChild(HWND treeView, const std::wstring& text) { return SelectChild(treeView, text); }

} // namespace uidriver
