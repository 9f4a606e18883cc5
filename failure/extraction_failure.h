#pragma once
// Why a run of the launcher, or an extraction, did not end as it should, in the words the failure log uses:
// the step, the entry or file at fault and the error the system or the zip library gave. Every step of the
// launcher and of the extraction that can fail answers with it: true when it went through, false with the
// failure filled in (an enum of its ends where a caller must tell more than two apart).
#include "framework/cstring.h"

enum class ExtractionStep {
    None,
    // The launcher's own steps.
    CheckRunningViewer,
    CheckRunningLauncher,
    FindLauncherFolder,
    FindPackage,
    MeasurePackage,
    FindTemporaryFolder,
    MakeAccessList,
    MakeExtractionFolder,
    StartViewer,
    WaitForViewer,
    DeleteExtractionFolder,
    // The extraction's.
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

struct ExtractionFailure {
    ExtractionStep step = ExtractionStep::None;
    ErrorSource source = ErrorSource::None;
    long code = 0;
    // In the ANSI code page: the entry's name as the package records it (with "\" separators), or the file
    // the step could not handle; empty when nothing in particular is at fault.
    CString entry {};
    // The earlier entry whose name names the same file or folder as `entry`'s; empty when none does.
    CString clashesWith {};
};

// A short English phrase for the step, for the failure log.
const char* ExtractionStepText(ExtractionStep step);

// The status a record's name reader gives, beside the zip library's, for a name flagged UTF-8 that is not
// valid UTF-8 or that the ANSI code page cannot spell whole. Such an entry cannot be written under its own
// name.
inline constexpr int kNameOutsideCodePage = -1000;

// The zip library's (or zlib's) name for one of its status codes, or kNameOutsideCodePage's; "unknown" for
// others.
const char* ZipErrorText(long code);

// Records why `failure`'s step failed, keeping its entry; always false, for the step to return.
bool Fail(
    ExtractionFailure& failure, ExtractionStep step, ErrorSource source = ErrorSource::None, long code = 0);

// Fail, with the system's last error.
bool FailWithLastError(ExtractionFailure& failure, ExtractionStep step);
