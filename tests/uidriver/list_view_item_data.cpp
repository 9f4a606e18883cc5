/*
 * Fetches each row's lParam by passing an item structure through memory in the list view's
 * process, in the layout that process uses.
 */
#include "list_view_item_data.h"

#include "list_view_item32.h"
#include "messages.h"
#include "remote_memory.h"
#include "window_state.h"

#include <commctrl.h>

namespace uidriver {

namespace {

// The item in the list view's own layout.
template <class Item> LPARAM ItemData(HWND listView, const RemoteMemory& remote, int row)
{
    Item item {};
    item.mask = LVIF_PARAM;
    item.iItem = row;
    // Written afresh for every row, because the list view puts its answer into the same structure.
    remote.Write(0, &item, sizeof item);
    Send(listView, LVM_GETITEMA, 0, remote.Address());
    remote.Read(0, &item, sizeof item);
    // A 32-bit value is sign-extended: 0xFFFFFFFF comes back as -1. If the request goes
    // unanswered, the zero written above is returned.
    return item.lParam;
}

} // namespace

std::vector<LPARAM> ListViewItemData(HWND listView)
{
    RemoteMemory remote(OwningProcess(listView), sizeof(LVITEMA));
    const bool narrow = remote.HasNarrowerPointers();
    const auto rows = static_cast<int>(Send(listView, LVM_GETITEMCOUNT));
    std::vector<LPARAM> data;
    for (int row = 0; row < rows; ++row)
        data.push_back(narrow ? ItemData<ListViewItem32>(listView, remote, row)
                              : ItemData<LVITEMA>(listView, remote, row));
    return data;
}

} // namespace uidriver
