#pragma once
// CWinAppEx: the application object of programs that use the framework's visual manager.
#include "framework/winapp.h"

class CWinAppEx : public CWinApp {
public:
    // bResourceSmartUpdate: the framework's toolbars and menus follow resource changes; this framework
    // draws no toolbars or menus, so the choice is only kept.
    explicit CWinAppEx(BOOL bResourceSmartUpdate = FALSE) : m_bResourceSmartUpdate(bResourceSmartUpdate) {}

    const BOOL m_bResourceSmartUpdate;
};
