#pragma once
// What goes into the package, found before anything is packed: the files and folders below the inputs as
// the archive writer walks them, each name checked against the launcher's rules and against the names
// before it, so that a refused name stops the run before the package holds a byte. Stops once an
// interruption was asked for.
#include "archive/zip_io.h"
#include "names/entry_names.h"

#include <atomic>
#include <cstdint>
#include <vector>

// One entry to pack.
struct PlannedEntry {
    CString path; // of the file or folder on disk
    CString name; // in the package: "/" separators, a folder's with its closing "/"
    std::uint32_t dosDate = 0; // DOS date (high half) and time (low half), local time
    std::uint64_t size = 0; // 0 for a folder
    bool folder = false;
};

// An entry as it went into the package.
struct WrittenEntry {
    CString name; // as written: "/" separators
    std::uint64_t size = 0;
    std::uint32_t crc = 0;
};

class PackagePlan : public skZipIO {
public:
    PackagePlan(const CString& packagePath, const std::atomic<bool>& interrupted);

    bool AddFile(const char* path) override;
    bool AddFolderEntry(const char* folder) override;
    bool AddFolderContents(const char* folder) override;

    // Adds a folder's contents below the package root, or a file at the root.
    bool AddInput(const char* path);

    const std::vector<PlannedEntry>& Entries() const { return entries_; }
    // Orders the entries by name and gives each the one time `dosDate`: the same folder then gives the
    // same package wherever and whenever it is packed.
    void MakeReproducible(std::uint32_t dosDate);

private:
    bool AddFolderInput(const CString& folder);
    // Whether the launcher can write the entry `name` that `path` would become, alone and beside the entries
    // found before; reports why not, naming the files.
    bool AcceptName(const char* path, const CString& name);
    // Reports why adding `path` failed, once: the innermost failure, not every folder above it.
    bool Fail(const char* what, const char* path, const CString& reason = CString());
    std::uint32_t DosTimeOf(const char* path);

    CString packagePath_;
    const std::atomic<bool>& interrupted_;
    std::vector<PlannedEntry> entries_;
    EntryNameTree names_;
    // The file or folder behind each name claimed in `names_`, by its number.
    std::vector<CString> sources_;
    bool failureReported_ = false;
};

// An entry name as the launcher's reader gives it back: "\\" between folders.
CString AsLauncherReads(CString name);

// The system's text for an error code, without its final full stop.
CString SystemMessage(DWORD error);
