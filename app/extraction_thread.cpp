/*
 * Every thread of the OpenMP team runs the same extraction loop on one shared job.
 */
#include "app/extraction_thread.h"

#include "archive/extraction_loop.h"

DWORD WINAPI ExtractionThreadProc(LPVOID parameter)
{
    ExtractionJob* job = static_cast<ExtractionJob*>(parameter);
    if (!job)
        return 0;
#pragma omp parallel
    ExtractJobEntries(job);
    ::ExitThread(0);
}
