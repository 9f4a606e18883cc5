#include "viewer/cleaning_up_signal.h"

#include "launch/launch_names.h"

#include <windows.h>

fw::UniqueKernelHandle AnnounceCleaningUp()
{
    return fw::UniqueKernelHandle(::CreateEventA(nullptr, TRUE, TRUE, kCleaningUpEventName));
}
