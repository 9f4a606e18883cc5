#pragma once
#include <windows.h>

#include <string>
#include <vector>

namespace uidriver {

// The rows of another process's list view (report view), each with the text of every column, top to
// bottom.
std::vector<std::vector<std::string>> ListViewRows(HWND listView);

// The header texts of a list view's columns.
std::vector<std::string> ListViewColumns(HWND listView);

} // namespace uidriver
