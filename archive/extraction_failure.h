#pragma once
// Why an extraction did not reach the disk whole, in the words the failure log uses: the step, the entry at
// fault and the error the system or the zip library gave. Every part of the extraction and the launcher
// answers with it.
#include "archive/entry_names.h"

enum class ExtractionStep {
    None,
    StartWorker,
    OpenPackage,
    ReadDirectory,
    ReadRecord,
    CheckName,
    ClashingName,
    MakeFolders,
    MakeFile,
    OpenData,
    ReadData,
    ShortData,
    CheckCrc,
    WriteData,
};

// Name: the code is a NameProblem.
enum class ErrorSource { None, Win32, Zip, Name };

// Plain data, so that an extraction thread can hand it over without allocating.
struct ExtractionFailure {
    ExtractionStep step = ExtractionStep::None;
    ErrorSource source = ErrorSource::None;
    long code = 0;
    // The entry's name as the package records it (with "\" separators); empty when no entry is at fault.
    char entry[kEntryNameBufferSize] = {};
    // The earlier entry whose name names the same file or folder as `entry`'s; empty when none does.
    char clashesWith[kEntryNameBufferSize] = {};
};

// A short English phrase for the step, for the failure log.
const char* ExtractionStepText(ExtractionStep step);

// The zip library's (or zlib's) name for one of its status codes; "unknown" for others.
const char* ZipErrorText(long code);

// Records why `failure`'s step failed, keeping its entry; always false, for the step to return.
bool Fail(
    ExtractionFailure& failure, ExtractionStep step, ErrorSource source = ErrorSource::None, long code = 0);
