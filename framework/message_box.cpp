/*
 * Shows message boxes, the resource overload loading its text and passing it to the other.
 */
#include "framework/message_box.h"

#include "framework/module_handles.h"
#include "framework/resource_string.h"
#include "framework/winapp.h"

int AfxMessageBox(const char* text, UINT type)
{
    if ((type & MB_ICONMASK) == 0)
        type |= MB_ICONEXCLAMATION;
    // Without an application object the caption is null, for which the system shows its default
    // title.
    const CWinApp* app = AfxGetApp();
    return ::MessageBoxA(::GetActiveWindow(), text, app ? app->m_strAppName.GetString() : nullptr, type);
}

int AfxMessageBox(UINT idPrompt, UINT type)
{
    return AfxMessageBox(LoadResourceString(AfxGetResourceHandle(), idPrompt), type);
}
