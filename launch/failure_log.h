#pragma once
// The reason behind the last run that failed, kept for whoever helps the user: "OFViewOpen\failure.log"
// in the user's local application data folder, a few UTF-8 lines of names and error codes, never a
// password or anything the package holds. A run that reaches the viewer removes it.
#include "failure/extraction_failure.h"

#include <windows.h>

#include <string>

// The log's lines for a failure at the given local time.
std::string FailureLogText(const ExtractionFailure& failure, const SYSTEMTIME& when);

// The log's full path; empty when the user has no local application data folder.
std::wstring FailureLogPath();

// Replaces the log with this failure. A log that cannot be written must not change the run: no error.
void WriteFailureLog(const ExtractionFailure& failure);

void RemoveFailureLog();
