#include "folder_chooser.h"

#include "disk.h"
#include "messages.h"
#include "remote_memory.h"
#include "tree_view.h"
#include "window_find.h"
#include "window_state.h"

#include <shlobj.h>

namespace uidriver {

namespace {

HWND Tree(HWND chooser) { return ChildByClass(chooser, "SysTreeView32"); }

// The chooser's answer says nothing (a dialog procedure's return value is not the message's result):
// the tree's selection tells.
bool SetSelection(HWND chooser, const std::string& folder)
{
    RemoteMemory path(OwningProcess(chooser), folder.size() + 1);
    path.Write(0, folder.c_str(), folder.size() + 1);
    Send(chooser, BFFM_SETSELECTIONA, TRUE, path.Address());
    return TreeViewSelection(Tree(chooser)) == FileName(folder);
}

bool SetSelection(HWND chooser, const std::wstring& folder, const std::wstring& name)
{
    const std::size_t bytes = (folder.size() + 1) * sizeof(wchar_t);
    RemoteMemory path(OwningProcess(chooser), bytes);
    path.Write(0, folder.c_str(), bytes);
    Send(chooser, BFFM_SETSELECTIONW, TRUE, path.Address());
    return TreeViewSelectionWide(Tree(chooser)) == name;
}

} // namespace

HWND WaitForFolderChooser(DWORD processId, Timeout timeout)
{
    return PollUntil(
        [&]() -> HWND {
            for (HWND dialog : FindWindows({ "#32770", {}, processId })) {
                const HWND tree = Tree(dialog);
                if (tree && TreeViewSelectedItem(tree))
                    return dialog;
            }
            return nullptr;
        },
        timeout);
}

bool SelectFolder(HWND chooser, const std::string& folder)
{
    if (SetSelection(chooser, folder))
        return true;
    // Wine's chooser matches the folder against the item identifiers it listed, which now and then
    // disagree with a fresh one for a folder made just before: select the parent, then the folder by
    // its name, as a click would.
    const std::string parent = ParentFolder(folder);
    if (parent == FullPath(folder) || !SelectFolder(chooser, parent))
        return false;
    return TreeViewSelectChild(Tree(chooser), FileName(folder));
}

bool SelectFolder(HWND chooser, const std::wstring& folder)
{
    const std::size_t separator = folder.find_last_of(L'\\');
    if (separator == std::wstring::npos)
        return false;
    const std::wstring name = folder.substr(separator + 1);
    if (SetSelection(chooser, folder, name))
        return true;
    // As above; a drive's root ("C:\\") has no parent to fall back to.
    const std::wstring parent = folder.substr(0, separator);
    if (parent.find(L'\\') == std::wstring::npos || !SelectFolder(chooser, parent))
        return false;
    return TreeViewSelectChild(Tree(chooser), name);
}

} // namespace uidriver
