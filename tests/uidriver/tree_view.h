#pragma once
#include <windows.h>

#include <commctrl.h>

#include <string>

namespace uidriver {

// The text of an item of another process's tree view.
std::string TreeViewItemText(HWND treeView, HTREEITEM item);

// The selected item (nullptr: none) and its text (empty: none).
HTREEITEM TreeViewSelectedItem(HWND treeView);
std::string TreeViewSelection(HWND treeView);
// The same in UTF-16, for names the ANSI code page cannot spell.
std::wstring TreeViewSelectionWide(HWND treeView);

// Expands the selected item and selects its child with this text, as a click would. False if there is
// none.
bool TreeViewSelectChild(HWND treeView, const std::string& text);
bool TreeViewSelectChild(HWND treeView, const std::wstring& text);

} // namespace uidriver
