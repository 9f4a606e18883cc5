#include "app/ofviewopen_app.h"

#include "app/launch_sequence.h"
#include "envcheck/opengl_probe_switch.h"
#include "framework/compatibility.h"

#include <windows.h>

#include <cstdlib>

// The one application object; the framework's entry point finds it and runs it.
COFViewOpenApp theApp;

// NVIDIA's switchable-graphics driver reads this export and runs the process on the discrete GPU, so the
// OpenGL check sees the adapter the viewer will use.
extern "C" {
__declspec(dllexport) DWORD NvOptimusEnablement = 0x00000001;
}

COFViewOpenApp::COFViewOpenApp()
    : CWinAppEx(TRUE)
{
    m_dwRestartManagerSupportFlags = AFX_RESTART_MANAGER_SUPPORT_RESTART;
}

BOOL COFViewOpenApp::InitInstance()
{
    // The program started as its own OpenGL probe is that and nothing else: no run, no restart.
    if (IsOpenGLProbeStart(__argc, __argv)) {
        RunOpenGLProbe(__argc, __argv);
        return FALSE;
    }
    CWinAppEx::InitInstance();
    AfxEnableControlContainer();
    CMFCVisualManager::SetDefaultManager<CMFCVisualManagerWindows>();

    LaunchSequence(*this).Run();
    return FALSE;
}
