#pragma once
// The application object, its command line, its title and its message boxes.
#include "base/cstring.h"
#include "base/unique_handle.h"

#include <windows.h>

#include <string>

// The application's title: the executable's file name without folder and extension. It captions every
// message box.
namespace fw {

// "C:\dir\OFViewOpen.exe" -> "OFViewOpen"; multibyte-aware, so a trail byte 0x5C is no separator.
CString FileTitle(const CString& path);

// The title of the given module's file, empty when its name cannot be read.
CString ModuleTitle(HMODULE module);

// The full path of the given module's file (null: the program's), of any length; empty on failure.
std::wstring ModulePathW(HMODULE module);

} // namespace fw

// CCommandLineInfo: receives the program's arguments one at a time from CWinApp::ParseCommandLine.
// This framework acts on no start-up command of its own; an application overrides ParseParam to read
// the switches it knows.
class CCommandLineInfo {
public:
    CCommandLineInfo() = default;
    CCommandLineInfo(const CCommandLineInfo&) = delete;
    CCommandLineInfo& operator=(const CCommandLineInfo&) = delete;
    virtual ~CCommandLineInfo() = default;

    // pszParam: the argument without its leading "-" or "/"; bFlag: it had one; bLast: it is the last.
    virtual void ParseParam(const char* pszParam, BOOL bFlag, BOOL bLast) = 0;
};

namespace fw {

// Hands argv[1..argc) to info.ParseParam: a leading "-" or "/" is dropped once and sets bFlag.
void ParseArguments(CCommandLineInfo& info, int argc, const char* const* argv);

} // namespace fw

// Message boxes captioned with the application's title. When the type asks for no icon, the
// exclamation icon is added.

// Shows the given text; returns the button pressed (IDOK, ...).
int AfxMessageBox(const char* text, UINT type = MB_OK);

// Shows message idPrompt of the resource module's string table.
int AfxMessageBox(UINT idPrompt, UINT type = MB_OK);

class CWnd;

// Restart-manager support: register the application so that the system restarts it after a crash or
// a hang.
constexpr DWORD AFX_RESTART_MANAGER_SUPPORT_RESTART = 0x01;

// CWinApp: the one application object of the program. It is a global that registers itself when it is
// constructed; the framework's entry point finds it, calls InitInstance once and then ends the process.
// There is no message loop: an application does its whole work inside InitInstance.
class CWinApp {
public:
    CWinApp();
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;
    virtual ~CWinApp();

    // The base initialisation: chooses the resource module and registers with the restart manager
    // as m_dwRestartManagerSupportFlags asks. An application's override calls it first.
    virtual BOOL InitInstance();

    // Hands the program's arguments, as the C run time split them, to info (see CCommandLineInfo).
    void ParseCommandLine(CCommandLineInfo& info);

    // Called by the entry point before InitInstance.
    void AttachToProcess(HINSTANCE instance);

    HINSTANCE m_hInstance = nullptr;
    // Caption of the application's message boxes: the executable's name without extension.
    CString m_strAppName;
    DWORD m_dwRestartManagerSupportFlags = 0;
    // The application's main window; the framework clears it when that window is destroyed.
    CWnd* m_pMainWnd = nullptr;

private:
    fw::UniqueModule m_satelliteResources;
};

// The application object, or null before it is constructed.
CWinApp* AfxGetApp();
