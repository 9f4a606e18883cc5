#pragma once
// The reason behind the last run that failed, kept for whoever helps the user: "OFViewOpen\failure.log"
// in the user's local application data folder, a few UTF-8 lines of names and error codes, never a
// password or anything the package holds. A run that reaches the viewer removes it.
#include "archive/extraction_failure.h"

#include <windows.h>

#include <string>

struct RunFailure {
    // What the launcher was doing, in a few English words.
    const char* step;
    // The package entry at fault, in the ANSI code page; empty when none is.
    const char* entry = "";
    ErrorSource source = ErrorSource::None;
    long code = 0;
    // An earlier entry whose name Windows takes for the same file or folder as `entry`'s; empty when none.
    const char* clashesWith = "";
};

RunFailure FromExtraction(const ExtractionFailure& failure);

// The log's lines for a failure at the given local time.
std::string FailureLogText(const RunFailure& failure, const SYSTEMTIME& when);

// The log's full path; empty when the user has no local application data folder.
std::wstring FailureLogPath();

// Replaces the log with this failure. A log that cannot be written must not change the run: no error.
void WriteFailureLog(const RunFailure& failure);

void RemoveFailureLog();
