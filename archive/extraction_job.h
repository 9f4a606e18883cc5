#pragma once
// The block the launcher hands to the extraction worker. The launcher writes every field before the
// worker starts; afterwards the loop threads raise `processed` and `failed` and record the first failure,
// and the launcher only reads them.
#include "archive/extraction_failure.h"

#include <windows.h>

struct ExtractionJob {
    // Entry numbers handled so far (failed ones too); raised with InterlockedIncrement.
    volatile LONG processed;
    // Entry numbers whose entry did not reach the disk whole. Once it is not 0 the numbers not yet begun
    // are skipped: a package that is not extracted whole is not used.
    volatile LONG failed;
    LONG total;
    const char* packagePath;
    // Ends with "\": every entry is written below it.
    const char* destination;
    // Nonzero: the entry numbers not yet begun are skipped. May be null.
    const volatile LONG* cancelFlag;
    // -1 until a failing entry number claims it with InterlockedCompareExchange; only the claiming thread
    // writes `firstFailure`, and the launcher reads it once the worker has ended.
    volatile LONG firstFailedNumber = -1;
    ExtractionFailure firstFailure = {};
};
