#pragma once
// The package being written, as the zip library writes it: a file of this object's, created before the
// library opens it, the system error of the first of the library's writes or seeks that failed (taken
// where it failed), and, once the library closes a finished package, the Zip64 end records that a count
// of 65,535 entries or more needs and the library leaves out below 4 GiB.
#include "base/files.h"

#include <windows.h>
#include <ioapi.h>

#include <cstdint>

class PackageFile {
public:
    PackageFile();
    PackageFile(const PackageFile&) = delete;
    PackageFile& operator=(const PackageFile&) = delete;

    // Creates or empties the file; false with the system's error in GetLastError.
    [[nodiscard]] bool Create(const char* path);
    // Opens the file created above whatever name the library passes; the library's close closes it.
    zlib_filefunc64_def& Operations() { return operations_; }
    // The package holds `entries` entries and the library is about to write its end: the close completes
    // the end records.
    void Finishing(std::uint64_t entries) { finishedEntries_ = entries; }
    DWORD Error() const { return error_; }

private:
    static voidpf Open(voidpf opaque, const void* name, int mode);
    static uLong Read(voidpf opaque, voidpf stream, void* buffer, uLong size);
    static uLong Write(voidpf opaque, voidpf stream, const void* buffer, uLong size);
    static ZPOS64_T Tell(voidpf opaque, voidpf stream);
    static long Seek(voidpf opaque, voidpf stream, ZPOS64_T offset, int origin);
    static int Close(voidpf opaque, voidpf stream);
    static int TestError(voidpf opaque, voidpf stream);
    void Fail(DWORD error);

    CFile file_;
    zlib_filefunc64_def operations_ {};
    DWORD error_ = 0;
    std::uint64_t finishedEntries_ = 0; // 0 until the package is being finished
};
