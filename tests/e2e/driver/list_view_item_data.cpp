/*
 * Collects each row's lParam by passing an LVITEMA through memory in the control's process:
 * written, filled in by the message, read back whole.
 */
#include "list_view_item_data.h"

#include "messages.h"
#include "remote_memory.h"
#include "window_state.h"

#include <commctrl.h>

namespace uidriver {

std::vector<LPARAM> ListViewItemData(HWND listView)
{
    RemoteMemory remote(OwningProcess(listView), sizeof(LVITEMA));
    const auto rows = static_cast<int>(Send(listView, LVM_GETITEMCOUNT));
    std::vector<LPARAM> data;
    for (int row = 0; row < rows; ++row) {
        LVITEMA item {};
        item.mask = LVIF_PARAM;
        // LVM_GETITEMA takes the row from the structure, not from wParam, which stays 0.
        item.iItem = row;
        remote.Write(0, &item, sizeof item);
        Send(listView, LVM_GETITEMA, 0, remote.Address());
        remote.Read(0, &item, sizeof item);
        data.push_back(item.lParam);
    }
    return data;
}

} // namespace uidriver
