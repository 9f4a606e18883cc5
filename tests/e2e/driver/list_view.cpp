/*
 * Reads the cells and column titles of a list view in another process. Windows does not carry the
 * pointers in these messages across processes, so each request goes through memory in the
 * control's process: RemoteText writes the structure, sends the message and copies the text back.
 * One RemoteMemory serves all requests of a call, each overwriting the one before.
 */
#include "list_view.h"

#include "messages.h"
#include "remote_memory.h"
#include "window_state.h"

#include <commctrl.h>

namespace uidriver {

namespace {

constexpr std::size_t kTextSize = 1024;

int ColumnCount(HWND listView)
{
    // A list view without a header still has its items' own text, read as one column.
    const HWND header = reinterpret_cast<HWND>(Send(listView, LVM_GETHEADER));
    return header ? static_cast<int>(Send(header, HDM_GETITEMCOUNT)) : 1;
}

// The structure goes first in the buffer, its text after it.
std::string RemoteText(HWND listView, const RemoteMemory& remote, UINT message, WPARAM index,
    const void* item, std::size_t itemSize)
{
    remote.Write(0, item, itemSize);
    // Clears the previous cell's text, which would otherwise come back again if the control wrote
    // nothing.
    remote.Write(itemSize, "", 1);
    Send(listView, message, index, remote.Address());
    std::string text(kTextSize, '\0');
    remote.Read(itemSize, text.data(), kTextSize);
    text.resize(text.find('\0'));
    return text;
}

} // namespace

std::vector<std::vector<std::string>> ListViewRows(HWND listView)
{
    RemoteMemory remote(OwningProcess(listView), sizeof(LVITEMA) + kTextSize);
    const int columns = ColumnCount(listView);
    const auto rows = static_cast<int>(Send(listView, LVM_GETITEMCOUNT));
    std::vector<std::vector<std::string>> result;
    for (int row = 0; row < rows; ++row) {
        std::vector<std::string> cells;
        for (int column = 0; column < columns; ++column) {
            LVITEMA item {};
            item.iSubItem = column;
            // An address in the control's process, not to be dereferenced here; its offset must
            // equal the itemSize that RemoteText reads from.
            item.pszText = reinterpret_cast<char*>(remote.Address(sizeof(LVITEMA)));
            item.cchTextMax = static_cast<int>(kTextSize);
            cells.push_back(RemoteText(listView, remote, LVM_GETITEMTEXTA, row, &item, sizeof(item)));
        }
        result.push_back(cells);
    }
    return result;
}

std::vector<std::string> ListViewColumns(HWND listView)
{
    RemoteMemory remote(OwningProcess(listView), sizeof(LVCOLUMNA) + kTextSize);
    std::vector<std::string> result;
    const int columns = ColumnCount(listView);
    for (int column = 0; column < columns; ++column) {
        LVCOLUMNA info {};
        // Unlike LVM_GETITEMTEXTA, this message fills only the fields the mask names.
        info.mask = LVCF_TEXT;
        info.pszText = reinterpret_cast<char*>(remote.Address(sizeof(LVCOLUMNA)));
        info.cchTextMax = static_cast<int>(kTextSize);
        result.push_back(RemoteText(listView, remote, LVM_GETCOLUMNA, column, &info, sizeof(info)));
    }
    return result;
}

} // namespace uidriver
