// skZipIO write side: one entry at a time, its name and its time.
#include "archive/zip_io.h"

#include "archive/path_functions.h"
#include "archive/zip_io_state.h"

#include "framework/cfilefind.h"

#include <zlib.h>

#include <vector>

namespace {

constexpr unsigned kCopyBlock = 65536;

// CRC-32 of what is left of `source`, which is then rewound to where it was.
std::uint32_t StreamCrc(CFile& source)
{
    const ULONGLONG start = source.GetPosition();
    std::vector<unsigned char> buffer(kCopyBlock);
    uLong crc = crc32(0L, Z_NULL, 0);
    for (unsigned read; (read = source.Read(buffer.data(), kCopyBlock)) != 0;)
        crc = crc32(crc, buffer.data(), read);
    source.Seek(static_cast<LONGLONG>(start), CFile::begin);
    return static_cast<std::uint32_t>(crc);
}

} // namespace

int OpenNewEntry(skZipIOState& state, std::uint32_t crc)
{
    if (state.password.IsEmpty())
        return zipOpenNewFileInZip(state.writer, state.currentName, &state.nextInfo, nullptr, 0, nullptr, 0, nullptr,
                                   state.method, state.level);
    return zipOpenNewFileInZip3(state.writer, state.currentName, &state.nextInfo, nullptr, 0, nullptr, 0, nullptr,
                                state.method, state.level, 0, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY, state.password, crc);
}

bool skZipIO::AddStream(CFile* source, const char* entryName)
{
    SetEntryTime(nullptr);
    state_->currentName = entryName;
    std::uint32_t crc = 0;
    if (!state_->password.IsEmpty()) {
        // Strict readers test the encryption header's check byte against the entry's CRC.
        try {
            crc = StreamCrc(*source);
        } catch (const CFileException&) {
            return false;
        }
    }
    return WriteEntry(source, crc);
}

bool skZipIO::WriteEntry(CFile* source, std::uint32_t crc)
{
    if (OpenNewEntry(*state_, crc) != ZIP_OK)
        return false;
    std::vector<unsigned char> buffer(kCopyBlock);
    bool written = true;
    try {
        for (unsigned read; written && (read = source->Read(buffer.data(), kCopyBlock)) != 0;)
            written = zipWriteInFileInZip(state_->writer, buffer.data(), read) == ZIP_OK;
    } catch (const CFileException&) {
        written = false;
    }
    // Closing writes the entry's last compressed bytes and its sizes: its failure is the entry's.
    const bool closed = zipCloseFileInZip(state_->writer) == ZIP_OK;
    return written && closed;
}

void skZipIO::SetEntryTime(const char* path)
{
    state_->nextInfo = {};
    FILETIME time{};
    if (path) {
        const ULONGLONG local = GetLocalWriteTime(path);
        time.dwLowDateTime = static_cast<DWORD>(local);
        time.dwHighDateTime = static_cast<DWORD>(local >> 32);
    } else {
        SYSTEMTIME now{};
        ::GetLocalTime(&now);
        ::SystemTimeToFileTime(&now, &time);
    }
    WORD date = 0;
    WORD timeOfDay = 0;
    if (::FileTimeToDosDateTime(&time, &date, &timeOfDay))
        state_->nextInfo.dosDate = (static_cast<uLong>(date) << 16) | timeOfDay;
}

ULONGLONG skZipIO::GetLocalWriteTime(const char* path)
{
    CFileFind finder;
    FILETIME written{};
    FILETIME local{};
    if (!finder.FindFile(path))
        return 0;
    finder.FindNextFile();
    if (!finder.GetLastWriteTime(&written) || !::FileTimeToLocalFileTime(&written, &local))
        return 0;
    return (static_cast<ULONGLONG>(local.dwHighDateTime) << 32) | local.dwLowDateTime;
}

CString skZipIO::GetEntryNameForPath(const char* path)
{
    if (!state_->rootFolder.IsEmpty())
        return CString(path).Mid(state_->rootFolder.GetLength());
    return GetFileNamePart(path);
}
