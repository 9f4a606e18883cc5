#pragma once
// Message boxes captioned with the application's title. When the type asks for no icon, the
// exclamation icon is added.
#include <windows.h>

// Shows the given text; returns the button pressed (IDOK, ...).
int AfxMessageBox(const char* text, UINT type = MB_OK);

// Shows message idPrompt of the resource module's string table.
int AfxMessageBox(UINT idPrompt, UINT type = MB_OK);
