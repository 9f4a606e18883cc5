// The program's entry point: it runs the application object's initialisation once and ends the process.
#include "framework/winapp.h"

#include <windows.h>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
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
