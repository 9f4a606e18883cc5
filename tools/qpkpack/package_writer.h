#pragma once
// The archive writer as the producer drives it: records what goes in, shows progress, leaves out the
// package being written, says why an entry failed, and stops between entries once an interruption was
// asked for.
#include "progress_line.h"

#include "archive/zip_io.h"
#include "names/entry_names.h"

#include <atomic>
#include <cstdint>
#include <vector>

// An entry as it went into the package.
struct WrittenEntry {
    CString name; // as written: "/" separators
    std::uint64_t size = 0;
    std::uint32_t crc = 0;
};

class PackageWriter : public skZipIO {
public:
    PackageWriter(const CString& packagePath, const std::atomic<bool>& interrupted, ProgressLine& progress);

    bool AddFile(const char* path) override;
    bool AddFolderEntry(const char* folder) override;
    bool AddFolderContents(const char* folder) override;
    bool WriteEntry(CFile* source, std::uint32_t crc) override;

    // Adds a folder's contents below the package root, or a file at the root.
    bool AddInput(const char* path);

    const std::vector<WrittenEntry>& Written() const { return written_; }
    std::uint64_t BytesIn() const { return bytesIn_; }

private:
    bool AddFolderInput(const CString& folder);
    // Whether the launcher can write the entry `name` that `path` would become, alone and beside the entries
    // added before; reports why not, naming the files.
    bool AcceptName(const char* path, const CString& name);
    // Reports why adding `path` failed, once: the innermost failure, not every folder above it.
    bool Fail(const char* what, const char* path, const CString& reason = CString());
    bool FailAdding(const char* path);

    CString packagePath_;
    const std::atomic<bool>& interrupted_;
    ProgressLine& progress_;
    std::vector<WrittenEntry> written_;
    EntryNameTree names_;
    // The file or folder behind each name claimed in `names_`, by its number.
    std::vector<CString> sources_;
    std::uint64_t bytesIn_ = 0;
    bool failureReported_ = false;
};

// An entry name as the launcher's reader gives it back: "\\" between folders.
CString AsLauncherReads(CString name);

// The system's text for an error code, without its final full stop.
CString SystemMessage(DWORD error);
