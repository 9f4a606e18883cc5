#pragma once
// CWinApp: the one application object of the program. It is a global that registers itself when it is
// constructed; the framework's entry point finds it, calls InitInstance once and then ends the process.
// There is no message loop: an application does its whole work inside InitInstance.
#include "framework/command_line_info.h"
#include "framework/cstring.h"
#include "framework/unique_handle.h"

#include <windows.h>

class CWnd;

// Restart-manager support: register the application so that the system restarts it after a crash or
// a hang.
constexpr DWORD AFX_RESTART_MANAGER_SUPPORT_RESTART = 0x01;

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
