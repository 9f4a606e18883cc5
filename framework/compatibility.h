#pragma once
// Classes and calls that applications written for the platform framework expect and that change
// nothing here.
#include "framework/dialog.h"
#include "framework/winapp.h"

#include <string_view>

// Asks the framework to host ActiveX controls in dialogs. The dialogs of this framework hold only the
// system's controls and the framework's own button, so there is nothing to switch on; the call stays so
// that an application's initialisation keeps its usual shape.
inline void AfxEnableControlContainer() { }

// CDialogEx: the dialog base of applications that use the framework's visual manager. It draws like
// CDialog.
class CDialogEx : public CDialog {
public:
    using CDialog::CDialog;
};

// CWinAppEx: the application object of programs that use the framework's visual manager.
class CWinAppEx : public CWinApp {
public:
    // bResourceSmartUpdate: the framework's toolbars and menus follow resource changes; this framework
    // draws no toolbars or menus, so the choice is only kept.
    explicit CWinAppEx(BOOL bResourceSmartUpdate = FALSE)
        : m_bResourceSmartUpdate(bResourceSmartUpdate)
    {
    }

    const BOOL m_bResourceSmartUpdate;
};

// The visual manager decides how the framework's own controls (the "MfcButton" class) are drawn. The
// application chooses one before it creates a window.
class CMFCVisualManager {
public:
    // Makes Manager (a class with a static kName) the look of the framework's controls.
    template <typename Manager> static void SetDefaultManager() { s_defaultManager = Manager::kName; }

    // The name of the chosen look, empty while none was chosen.
    static std::string_view GetDefaultManager() { return s_defaultManager; }

private:
    static inline std::string_view s_defaultManager;
};

// The look of the system's own controls.
class CMFCVisualManagerWindows {
public:
    static constexpr std::string_view kName = "CMFCVisualManagerWindows";
};
