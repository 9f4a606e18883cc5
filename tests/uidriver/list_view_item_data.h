#pragma once
// The item data (lParam) of each row of another process's list view.
#include <windows.h>

#include <vector>

namespace uidriver {

std::vector<LPARAM> ListViewItemData(HWND listView);

} // namespace uidriver
