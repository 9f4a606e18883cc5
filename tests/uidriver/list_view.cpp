/*
 * Reads the cells and headers of a list view in another process through a buffer allocated there.
 * For each text, a request structure is written into the buffer, the message is sent with the
 * buffer's address, and the text is read back from behind the structure. The same templates serve
 * both pointer sizes: the public functions ask the buffer which layout the target uses and pick
 * the structure to match.
 */
#include "list_view.h"

#include "list_view_item32.h"
#include "messages.h"
#include "remote_memory.h"
#include "window_state.h"

#include <commctrl.h>

#include <type_traits>

namespace uidriver {

namespace {

constexpr std::size_t kTextSize = 1024;

int ColumnCount(HWND listView)
{
    const HWND header = reinterpret_cast<HWND>(Send(listView, LVM_GETHEADER));
    // Without a header the view is read as having one column.
    return header ? static_cast<int>(Send(header, HDM_GETITEMCOUNT)) : 1;
}

// An address in the list view's process, as the field of its structure holds it.
template <class Field> Field FieldAddress(LPARAM address)
{
    // pszText is a pointer in the native structures but a 32-bit integer in ListViewItem32 and
    // ListViewColumn32, so the two need different casts.
    if constexpr (std::is_pointer_v<Field>)
        return reinterpret_cast<Field>(address);
    else
        return static_cast<Field>(address);
}

// The structure, in the list view's own layout, goes first in the buffer, its text after it.
template <class Structure>
std::string RemoteText(HWND listView, const RemoteMemory& remote, UINT message, WPARAM index, Structure item)
{
    // The pointer must be valid in the list view's process, not here: it is the remote address
    // just past the structure.
    item.pszText = FieldAddress<decltype(item.pszText)>(remote.Address(sizeof(item)));
    item.cchTextMax = static_cast<int>(kTextSize);
    remote.Write(0, &item, sizeof(item));
    // Clears the text of the previous call, so that a request left unanswered reads as empty
    // instead of repeating the last cell.
    remote.Write(sizeof(item), "", 1);
    Send(listView, message, index, remote.Address());
    std::string text(kTextSize, '\0');
    remote.Read(sizeof(item), text.data(), kTextSize);
    // Cuts the fixed-size buffer at its first NUL.
    text.resize(text.find('\0'));
    return text;
}

template <class Item> std::string CellText(HWND listView, const RemoteMemory& remote, int row, int column)
{
    Item item {};
    // The row travels in wParam; the structure only has to name the column.
    item.iSubItem = column;
    return RemoteText(listView, remote, LVM_GETITEMTEXTA, row, item);
}

template <class Column> std::string ColumnText(HWND listView, const RemoteMemory& remote, int column)
{
    Column info {};
    // The list view fills in just the fields the mask asks for.
    info.mask = LVCF_TEXT;
    return RemoteText(listView, remote, LVM_GETCOLUMNA, column, info);
}

} // namespace

std::vector<std::vector<std::string>> ListViewRows(HWND listView)
{
    // Sized for the native structure, which is at least as large as the 32-bit one, so either fits
    // with its text. The one buffer serves every cell.
    RemoteMemory remote(OwningProcess(listView), sizeof(LVITEMA) + kTextSize);
    const bool narrow = remote.HasNarrowerPointers();
    const int columns = ColumnCount(listView);
    const auto rows = static_cast<int>(Send(listView, LVM_GETITEMCOUNT));
    std::vector<std::vector<std::string>> result;
    for (int row = 0; row < rows; ++row) {
        std::vector<std::string> cells;
        for (int column = 0; column < columns; ++column)
            cells.push_back(narrow ? CellText<ListViewItem32>(listView, remote, row, column)
                                   : CellText<LVITEMA>(listView, remote, row, column));
        result.push_back(cells);
    }
    return result;
}

std::vector<std::string> ListViewColumns(HWND listView)
{
    RemoteMemory remote(OwningProcess(listView), sizeof(LVCOLUMNA) + kTextSize);
    const bool narrow = remote.HasNarrowerPointers();
    std::vector<std::string> result;
    const int columns = ColumnCount(listView);
    for (int column = 0; column < columns; ++column)
        result.push_back(narrow ? ColumnText<ListViewColumn32>(listView, remote, column)
                                : ColumnText<LVCOLUMNA>(listView, remote, column));
    return result;
}

} // namespace uidriver
