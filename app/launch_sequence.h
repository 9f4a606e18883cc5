#pragma once
// One run of the launcher: refuses to start beside a running viewer, finds and measures the package
// beside the launcher, chooses the viewer and prepares the extraction folder. Every failure the user
// must know of is shown in a message box and ends the run.
#include "framework/cstring.h"
#include "framework/winapp.h"

#include <cstdint>

class LaunchSequence {
public:
    explicit LaunchSequence(CWinApp& app) : m_app(app) {}

    void Run();

private:
    bool RefuseBesideRunningViewer();
    bool LocatePackage();
    void ChooseViewer();
    bool ProposeExtractionFolder();
    // Keeps the proposal when the temporary folder's drive has room for the package, else asks the
    // user for a folder; false when the user gave up.
    bool ConfirmExtractionFolder();
    void PrepareExtractionFolder();

    CWinApp& m_app;
    CString m_packagePath;
    std::uint64_t m_packageSize = 0;
    // True: the 32-bit viewer (from the "Win32" sub-folder) with the 32-bit data limits.
    bool m_useWin32Viewer = true;
    CString m_temporaryFolder;
    CString m_extractionFolder;
    // The extraction folder with a trailing backslash: the root every entry is written under.
    CString m_destination;
};
