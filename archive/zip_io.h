#pragma once
// skZipIO: reads and writes ZIP archives with traditional PKWARE encryption through minizip. One thread at
// a time; close the reader or writer before destroying the object.
#include "base/cstring.h"
#include "base/files.h"

#include <windows.h>

#include <cstdint>
#include <memory>

struct PackageDirectory;
struct skZipIOState;

// The system errors behind a failed write-side operation: reading its source, or writing the archive.
// 0 where that side did not fail.
struct skZipIOFailure {
    DWORD sourceError = 0;
    DWORD archiveError = 0;
};

class skZipIO {
public:
    skZipIO();
    skZipIO(const skZipIO&) = delete;
    skZipIO& operator=(const skZipIO&) = delete;
    virtual ~skZipIO();

    // Read side.
    virtual bool UnzipStream(CFile* archive, const char* folder);
    virtual bool Unzip(const char* archivePath, const char* folder);
    virtual bool OpenUnzipStream(CFile* archive);
    virtual bool OpenUnzip(const char* archivePath);
    virtual void CloseUnzip();
    virtual int GetEntryCount();
    virtual bool ExtractEntryToStream(const char* entryName, CFile* target);
    virtual bool ExtractEntry(const char* entryName, const char* folder);
    virtual bool GetEntryNames(CStringArray& names);
    virtual bool GoToFirstEntry();
    virtual bool GoToNextEntry();
    virtual bool ExtractCurrentToStream(CFile* target);
    virtual bool ExtractCurrent(const char* folder);
    virtual CString GetCurrentName();
    // 0xFFFFFFFF for 4 GiB or more, as the format's 32-bit fields say it.
    virtual std::uint32_t GetCurrentSize(bool compressed);
    virtual bool ExtractAllEntries(const char* folder);
    virtual bool ReadCurrentInfo();
    // The directory of the archive just opened, read before by its path: it is then not read again.
    void UseDirectory(std::shared_ptr<const PackageDirectory> directory);

    // Write side.
    virtual void SetCompression(int level, bool recurse);
    virtual bool ZipStream(CFile* archive, const CStringArray& paths);
    virtual bool Zip(const char* archivePath, const CStringArray& paths);
    virtual bool OpenZipStream(CFile* archive);
    virtual bool OpenZip(const char* archivePath);
    virtual void CloseZip();
    virtual bool AddStream(CFile* source, const char* entryName);
    virtual bool AddPath(const char* path, const char* rootFolder);
    virtual bool AddFolderContents(const char* folder);
    virtual bool AddFile(const char* path);
    virtual bool AddFolderEntry(const char* folder);
    virtual bool AddPaths(const CStringArray& paths);
    virtual bool WriteEntry(CFile* source, std::uint32_t crc);
    virtual void SetEntryTime(const char* path);

    // Both sides.
    virtual void SetPassword(const char* password);
    virtual CFile* IoOpen(const char* name, int mode);
    virtual void IoClose();
    virtual void InitFileOperations();
    virtual CString GetEntryNameForPath(const char* path);
    virtual bool EndsWithSeparator(const char* text);
    virtual bool IsExcludedName(const char* name);
    virtual ULONGLONG GetLocalWriteTime(const char* path);
    virtual void ApplyEntryTime(CFile* file);

    // Why the last AddFile, AddStream, AddFolderEntry, WriteEntry or CloseZip failed.
    skZipIOFailure GetLastFailure() const;

private:
    std::unique_ptr<skZipIOState> state_;
};
