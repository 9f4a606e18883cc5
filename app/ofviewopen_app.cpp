#include "app/ofviewopen_app.h"

#include "app/launch_sequence.h"
#include "framework/common_controls.h"
#include "framework/control_container.h"
#include "framework/visual_manager.h"

#include <windows.h>

COFViewOpenApp::COFViewOpenApp() : CWinAppEx(TRUE)
{
    m_dwRestartManagerSupportFlags = AFX_RESTART_MANAGER_SUPPORT_RESTART;
}

BOOL COFViewOpenApp::InitInstance()
{
    INITCOMMONCONTROLSEX controls{};
    controls.dwSize = sizeof(controls);
    controls.dwICC = ICC_WIN95_CLASSES;
    fw::InitCommonControlsEx(&controls);

    CWinAppEx::InitInstance();
    AfxEnableControlContainer();
    CMFCVisualManager::SetDefaultManager<CMFCVisualManagerWindows>();

    LaunchSequence(*this).Run();
    return FALSE;
}
