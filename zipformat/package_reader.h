#pragma once
// A package opened for reading: the zip library's reader, and the file its entries' packed bytes are read
// from beside it. The zip library may read the same file between two reads: it seeks before every read of
// its own, and so does this.
#include "zipformat/archive_read.h"

#include "base/files.h"
#include "base/unique_handle.h"

#include <unzip.h>

struct ZipReaderTraits {
    using Type = unzFile;
    static Type Invalid() { return nullptr; }
    static void Close(Type reader) { unzClose(reader); }
};
using UniqueZipReader = fw::UniqueHandle<ZipReaderTraits>;

// Reads through `archive`, which must outlive the answer.
ArchiveRead FileArchiveRead(CFile& archive);

class PackageReader {
public:
    PackageReader() = default;
    PackageReader(const PackageReader&) = delete;
    PackageReader& operator=(const PackageReader&) = delete;

    // The package at `path`, through the zip library's own file functions and a file of this object's;
    // false, with nothing open, when either cannot be opened.
    bool Open(const char* path);
    // The package in `stream`, which the zip library reads through `operations` and which must outlive
    // this reader's use; false when the zip library cannot open it.
    bool OpenStream(zlib_filefunc64_def& operations, CFile& stream);
    void Close();

    bool IsOpen() const { return m_reader.IsValid(); }
    // Null when nothing is open.
    unzFile Reader() const { return m_reader.Get(); }
    // Where the packed bytes are read; a closed file when nothing is open, whose reads find nothing.
    CFile& File() { return m_bytes ? *m_bytes : m_file; }

private:
    UniqueZipReader m_reader;
    CFile m_file;
    // m_file, or the caller's stream.
    CFile* m_bytes = nullptr;
};
