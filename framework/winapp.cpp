#include "framework/winapp.h"

#include "framework/app_title.h"
#include "framework/module_handles.h"
#include "framework/satellite_module.h"

#include <cstdlib>
#include <string>

namespace {

CWinApp* g_app = nullptr;

std::wstring ModulePathW(HMODULE module)
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = ::GetModuleFileNameW(module, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0)
            return std::wstring();
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

} // namespace

CWinApp::CWinApp()
{
    g_app = this;
}

CWinApp::~CWinApp()
{
    if (m_satelliteResources)
        AfxSetResourceHandle(m_hInstance);
    if (g_app == this)
        g_app = nullptr;
}

BOOL CWinApp::InitInstance()
{
    m_satelliteResources = fw::LoadSatelliteResourceModule(ModulePathW(m_hInstance));
    if (m_satelliteResources)
        AfxSetResourceHandle(m_satelliteResources.Get());
    if (m_dwRestartManagerSupportFlags & AFX_RESTART_MANAGER_SUPPORT_RESTART)
        ::RegisterApplicationRestart(nullptr, 0);
    return TRUE;
}

void CWinApp::ParseCommandLine(CCommandLineInfo& info)
{
    fw::ParseArguments(info, __argc, __argv);
}

void CWinApp::AttachToProcess(HINSTANCE instance)
{
    m_hInstance = instance;
    m_strAppName = fw::ModuleTitle(instance);
    fw::SetInstanceHandle(instance);
}

CWinApp* AfxGetApp()
{
    return g_app;
}
