#pragma once
// Start routine of the extraction worker thread; its parameter is the ExtractionJob.
#include <windows.h>

// A null job returns 0 at once. Otherwise the job's entries are extracted by one OpenMP parallel region
// (default team size, this thread its master) and the thread ends with exit code 0.
DWORD WINAPI ExtractionThreadProc(LPVOID job);
