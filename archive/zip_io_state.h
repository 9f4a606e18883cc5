#pragma once
// The private state behind skZipIO. Shared by its read side, write side and file-operation table.
#include "archive/zip_io.h"
#include "zipformat/package_directory.h"
#include "zipformat/package_reader.h"

#include "base/cstring.h"
#include "base/files.h"

#include <unzip.h>
#include <zip.h>

#include <cstdint>
#include <memory>

struct skZipIOState {
    skZipIO* owner = nullptr; // the object the file-operation table opens and closes streams for
    zlib_filefunc64_def fileOperations {};
    CFile* stream = nullptr;
    std::unique_ptr<CFile> ownedStream; // set when the table opened the stream itself
    CString currentName;
    PackageReader package; // the read side's, by path or on the stream
    std::shared_ptr<const PackageDirectory> directory; // of the open reader, once read or given
    int currentRecord = -1; // the read side's current entry, in the directory's records
    unz_file_info64 currentInfo {};
    zipFile writer = nullptr;
    zip_fileinfo nextInfo {};
    CString rootFolder;
    int level = 6;
    int method = Z_DEFLATED;
    bool recurse = true;
    CString password;
    int writerCloseStatus
        = ZIP_OK; // of the last CloseZip: an archive that could not be finished is a failure
    skZipIOFailure lastFailure; // the system errors behind the last failed write-side operation
    std::uint64_t entriesOpened = 0; // by the writer: each one ends in its central directory
    bool finishingArchive = false; // the writer is being closed: its end records are written
};

// Opens the writer's next entry, named by the current name, encrypted when a password is set; the CRC
// gives the encryption header its check byte. `dataSize` is what the entry will hold: Zip64 sizes are
// written only for an entry that may need them. minizip's status.
int OpenNewEntry(skZipIOState& state, std::uint32_t crc, std::uint64_t dataSize);
