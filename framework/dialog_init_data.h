#pragma once
// Dialog initialisation data: a resource of type 240 with the number of a dialog template, holding
// records of (control id, message, length, data) that end with a control id of 0. Records with the
// control-initialisation message carry settings for the framework's own controls.
#include <windows.h>

#include <cstddef>
#include <vector>

namespace fw {

constexpr WORD kDialogInitResourceType = 240;
// wParam: length of the data, lParam: the data (not NUL-terminated).
constexpr UINT kInitControlMessage = 0x037C;

struct DialogInitRecord {
    WORD controlId;
    WORD message;
    const BYTE* data;
    DWORD length;
};

// The records of data[0..size) before the end mark. A record that would reach past the end ends the
// list without being taken.
std::vector<DialogInitRecord> ParseDialogInitData(const BYTE* data, std::size_t size);

// Sends each control-initialisation record of template templateId's data in module to its control.
void ApplyDialogInitData(HWND dialog, HMODULE module, UINT templateId);

} // namespace fw
