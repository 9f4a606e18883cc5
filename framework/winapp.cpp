/*
 * Sets up the application object and what surrounds it: title, resource module, arguments and
 * message boxes. The constructor publishes the object in a file-local pointer, which AfxGetApp
 * returns and AfxMessageBox reads for its caption. AttachToProcess has to run before InitInstance,
 * which derives the satellite's path from the stored instance.
 */
#include "framework/winapp.h"

#include "base/resources.h"

#include <cstdlib>
#include <string>

namespace fw {

CString FileTitle(const CString& path)
{
    // Without a backslash ReverseFind gives -1, so Mid starts at 0 and keeps the whole text.
    const CString name = path.Mid(path.ReverseFind('\\') + 1);
    const int dot = name.ReverseFind('.');
    // Only the last extension goes: "a.b.exe" becomes "a.b".
    return dot < 0 ? name : name.Left(dot);
}

CString ModuleTitle(HMODULE module)
{
    char path[MAX_PATH];
    const DWORD length = ::GetModuleFileNameA(module, path, MAX_PATH);
    // A length equal to the buffer size means the path was cut off, so no title is made from it.
    if (length == 0 || length >= MAX_PATH)
        return CString();
    return FileTitle(CString(path, static_cast<int>(length)));
}

std::wstring ModulePathW(HMODULE module)
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = ::GetModuleFileNameW(module, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0)
            return std::wstring();
        // A complete path is reported without its terminator and so is shorter than the buffer; a
        // full buffer means truncation, and the size doubles: 260, 520, 1040.
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

} // namespace fw

namespace fw {

void ParseArguments(CCommandLineInfo& info, int argc, const char* const* argv)
{
    for (int i = 1; i < argc; ++i) {
        const char* param = argv[i];
        const BOOL flag = param[0] == '-' || param[0] == '/';
        // Just one character is dropped: "--x" arrives as "-x", and a lone "-" as an empty flag.
        if (flag)
            ++param;
        info.ParseParam(param, flag, i == argc - 1);
    }
}

} // namespace fw

int AfxMessageBox(const char* text, UINT type)
{
    if ((type & MB_ICONMASK) == 0)
        type |= MB_ICONEXCLAMATION;
    const CWinApp* app = AfxGetApp();
    return ::MessageBoxA(::GetActiveWindow(), text, app ? app->m_strAppName.GetString() : nullptr, type);
}

int AfxMessageBox(UINT idPrompt, UINT type) { return AfxMessageBox(LoadResourceString(idPrompt), type); }

namespace {

CWinApp* g_app = nullptr;

} // namespace

CWinApp::CWinApp() { g_app = this; }

CWinApp::~CWinApp()
{
    // The member frees the satellite module after this body has run, so resource lookups must
    // already point back to the executable.
    if (m_satelliteResources)
        AfxSetResourceHandle(m_hInstance);
    // An object that a later one has replaced leaves the newer registration alone.
    if (g_app == this)
        g_app = nullptr;
}

BOOL CWinApp::InitInstance()
{
    m_satelliteResources = fw::LoadSatelliteResourceModule(fw::ModulePathW(m_hInstance));
    if (m_satelliteResources)
        AfxSetResourceHandle(m_satelliteResources.Get());
    if (m_dwRestartManagerSupportFlags & AFX_RESTART_MANAGER_SUPPORT_RESTART)
        ::RegisterApplicationRestart(nullptr, 0);
    return TRUE;
}

void CWinApp::ParseCommandLine(CCommandLineInfo& info) { fw::ParseArguments(info, __argc, __argv); }

void CWinApp::AttachToProcess(HINSTANCE instance)
{
    m_hInstance = instance;
    m_strAppName = fw::ModuleTitle(instance);
    fw::SetInstanceHandle(instance);
}

CWinApp* AfxGetApp() { return g_app; }
