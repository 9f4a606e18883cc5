#pragma once
// One entry of a package written to disk: the check of its name, the record of why it failed, and
// the routine both skZipIO and skZipIOEx extract with.
#include "archive/entry_copy.h"
#include "archive/entry_names.h"
#include "framework/cstring.h"

#include <windows.h>
#include <unzip.h>

// Why an extraction did not reach the disk whole: the step that failed, the entry at fault and the error
// the system or the zip library gave. Plain data, so that an extraction thread can hand it over without
// allocating.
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

// How each archive class writes an entry's file. skZipIO replaces a file of the entry's name and stamps
// the entry's recorded time on it (whatever the result, once the file exists). skZipIOEx fills a folder
// of the launcher's own: it creates every file new, failing the entry when its name leads to a file that
// exists (another entry's, by a short alias), and leaves the time at which it was written.
enum class EntryFileMode { ReplaceWithEntryTime, CreateNew };

// Writes the reader's current entry, read as `info` and `name` (every "/" already "\"), below `folder`
// (ending with "\"). True only when the entry reached the disk whole: its name accepted, its folders and
// file made, its data read, decrypted and written in full and their CRC-32 matched; otherwise `failure`
// says why, with the entry named. A file that was created stays, holding what was written. Entries of
// `pipelinedFrom` bytes and more are copied on several threads.
bool ExtractReaderEntry(unzFile reader, const char* password, const unz_file_info64& info,
    const CString& name, const char* folder, EntryFileMode mode, ExtractionFailure& failure,
    std::uint64_t pipelinedFrom = kPipelinedEntrySize);

// Sets an open file's creation, last-access and last-write times from a DOS date (high half) and time
// (low half) in local time. Nothing is set when the value is no valid date.
void SetFileTimesFromDos(HANDLE file, unsigned long dosDate);
