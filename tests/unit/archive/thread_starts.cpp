#include "thread_starts.h"

#include <windows.h>

#include <atomic>

namespace {

std::atomic<long> g_threadStarts { 0 };

void NTAPI CountThreadStart(PVOID, DWORD reason, PVOID)
{
    if (reason == DLL_THREAD_ATTACH)
        ++g_threadStarts;
}

} // namespace

// The loader calls the executable's TLS callbacks, listed between the runtime's .CRT$XLA and .CRT$XLZ,
// for every thread that starts.
extern "C" __attribute__((section(".CRT$XLT"), used)) const PIMAGE_TLS_CALLBACK ofviewCountThreadStart
    = CountThreadStart;

long ThreadStarts() { return g_threadStarts.load(); }
