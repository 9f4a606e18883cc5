#pragma once
// Why an extraction did not reach the disk whole: the step that failed, the entry at fault and the error
// the system or the zip library gave. Plain data, so that an extraction thread can hand it over without
// allocating.
#include "archive/entry_name.h"

enum class ExtractionStep {
    None,
    StartWorker,
    OpenPackage,
    ReadRecord,
    CheckName,
    MakeFolders,
    MakeFile,
    OpenData,
    ReadData,
    ShortData,
    CheckCrc,
    WriteData,
};

enum class ErrorSource { None, Win32, Zip };

struct ExtractionFailure {
    ExtractionStep step = ExtractionStep::None;
    ErrorSource source = ErrorSource::None;
    long code = 0;
    // The entry's name as the package records it (with "\" separators); empty when no entry is at fault.
    char entry[kEntryNameBufferSize] = {};
};

// A short English phrase for the step, for the failure log.
const char* ExtractionStepText(ExtractionStep step);

// The zip library's (or zlib's) name for one of its status codes; "unknown" for others.
const char* ZipErrorText(long code);
