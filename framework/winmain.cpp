// The program's entry point: it runs the application object's initialisation once and ends the process.
#include "base/system_library.h"
#include "framework/winapp.h"

#include <windows.h>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    // Before anything loads a DLL: none may come from the folder the program was started from.
    fw::SearchDllsInSystemFolderOnly();
    // No exception may leave the entry point: the process then ends with a failure code instead.
    try {
        CWinApp* app = AfxGetApp();
        if (!app)
            return 1;
        app->AttachToProcess(instance);
        // This framework has no message loop: whatever InitInstance returns, the run is over.
        app->InitInstance();
        return 0;
    } catch (...) {
        return 1;
    }
}
