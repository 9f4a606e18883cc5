#pragma once
// The block the launcher hands to the extraction worker. The launcher writes every field before the
// worker starts; afterwards the loop threads raise `processed` and the launcher only reads it.
#include <windows.h>

struct ExtractionJob {
    // Entry numbers handled so far (failed ones too); raised with InterlockedIncrement.
    volatile LONG processed;
    LONG total;
    const char* packagePath;
    // Ends with "\": every entry is written below it.
    const char* destination;
    // Nonzero: the entry numbers not yet begun are skipped. May be null.
    const volatile LONG* cancelFlag;
};
