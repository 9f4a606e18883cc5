#include "app/viewer_launch.h"

#include "app/launch_names.h"
#include "app/viewer_watch.h"
#include "framework/unique_handle.h"

#include <windows.h>

#include <vector>

CString ViewerPath(const CString& extractionFolder, bool useWin32Viewer)
{
    CString path = extractionFolder;
    if (useWin32Viewer)
        path += CString("\\") + kWin32ViewerFolderName;
    return path + "\\" + kViewerFileName;
}

bool RunViewer(const CString& extractionFolder, bool useWin32Viewer)
{
    const CString viewer = ViewerPath(extractionFolder, useWin32Viewer);
    // The path is named as the program to run, and quoted as the command line's first word, so that a
    // folder name with spaces can never make the system start another program (C:\Users\John.exe).
    const CString quoted = "\"" + viewer + "\"";
    std::vector<char> commandLine(quoted.GetString(), quoted.GetString() + quoted.GetLength() + 1);

    STARTUPINFOA startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_HIDE;
    PROCESS_INFORMATION started{};
    if (!::CreateProcessA(viewer, commandLine.data(), nullptr, nullptr, FALSE, NORMAL_PRIORITY_CLASS, nullptr,
            nullptr, &startup, &started))
        return false;
    const fw::UniqueKernelHandle process(started.hProcess);
    {
        const fw::UniqueKernelHandle primaryThread(started.hThread);
        WatchViewer(process.Get(), started.dwThreadId);
    }
    // No messages are handled from here on: the progress dialog is hidden while the viewer runs.
    ::WaitForSingleObject(process.Get(), INFINITE);
    return true;
}
