#include "framework/control_classes.h"

#include "framework/mfc_button.h"

#include <windows.h>

#include <commctrl.h>

namespace fw {

void RegisterControlClasses()
{
    static const bool registered = [] {
        INITCOMMONCONTROLSEX controls { sizeof(controls), ICC_PROGRESS_CLASS };
        ::InitCommonControlsEx(&controls);
        return RegisterMfcButtonClass();
    }();
    static_cast<void>(registered);
}

} // namespace fw
