#pragma once
// LVITEMA and LVCOLUMNA as a 32-bit program lays them out, for a 64-bit driver reading its list views.
#include <windows.h>

#include <cstdint>

namespace uidriver {

struct ListViewItem32 {
    UINT mask;
    int iItem;
    int iSubItem;
    UINT state;
    UINT stateMask;
    std::uint32_t pszText;
    int cchTextMax;
    int iImage;
    std::int32_t lParam;
    int iIndent;
    int iGroupId;
    UINT cColumns;
    std::uint32_t puColumns;
    std::uint32_t piColFmt;
    int iGroup;
};
static_assert(sizeof(ListViewItem32) == 60, "LVITEMA of a 32-bit program");

struct ListViewColumn32 {
    UINT mask;
    int fmt;
    int cx;
    std::uint32_t pszText;
    int cchTextMax;
    int iSubItem;
    int iImage;
    int iOrder;
    int cxMin;
    int cxDefault;
    int cxIdeal;
};
static_assert(sizeof(ListViewColumn32) == 44, "LVCOLUMNA of a 32-bit program");

} // namespace uidriver
