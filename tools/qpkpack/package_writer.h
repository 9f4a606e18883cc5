#pragma once
// The archive writer as the producer drives it: counts what goes in, reports each entry, leaves out the
// package being written, and stops between entries once an interruption was asked for.
#include "archive/zip_io.h"

#include <atomic>
#include <cstdint>

class PackageWriter : public skZipIO {
public:
    PackageWriter(const CString& packagePath, const std::atomic<bool>& interrupted);

    bool AddFile(const char* path) override;
    bool AddFolderEntry(const char* folder) override;
    bool AddFolderContents(const char* folder) override;

    // Adds a folder's contents below the package root, or a file at the root.
    bool AddInput(const char* path);

    int Entries() const { return entries_; }
    std::uint64_t BytesIn() const { return bytesIn_; }

private:
    bool AddFolderInput(const CString& folder);
    bool Fail(const char* what, const char* path);

    CString packagePath_;
    const std::atomic<bool>& interrupted_;
    int entries_ = 0;
    std::uint64_t bytesIn_ = 0;
    bool failureReported_ = false; // the innermost failure is reported once, not by every folder above it
};
