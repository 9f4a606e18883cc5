/*
 * Registers the progress and list-view classes and then the framework's button class from a static
 * initialiser, which C++ runs once even when threads race.
 */
#include "framework/control_classes.h"

#include "framework/common_controls.h"
#include "framework/mfc_button.h"

#include <windows.h>

namespace fw {

void RegisterControlClasses()
{
    static const bool registered = [] {
        INITCOMMONCONTROLSEX controls { sizeof(controls), ICC_PROGRESS_CLASS | ICC_LISTVIEW_CLASSES };
        fw::InitCommonControlsEx(&controls);
        return RegisterMfcButtonClass();
    }();
    static_cast<void>(registered);
}

} // namespace fw
