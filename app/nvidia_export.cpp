#include <windows.h>

// NVIDIA's switchable-graphics driver reads this export and runs the process on the discrete GPU, so the
// OpenGL check sees the adapter the viewer will use.
extern "C" {
__declspec(dllexport) DWORD NvOptimusEnablement = 0x00000001;
}
