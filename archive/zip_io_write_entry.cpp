// skZipIO write side: one entry at a time, its name and its time.
#include "archive/zip_io.h"

#include "archive/path_functions.h"
#include "archive/zip64_sizes.h"
#include "archive/zip_io_state.h"

#include "framework/cfilefind.h"
#include "framework/mbcs.h"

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

std::uint64_t BytesLeft(const CFile& source)
{
    const ULONGLONG length = source.GetLength();
    const ULONGLONG position = source.GetPosition();
    return length > position ? length - position : 0;
}

} // namespace

int OpenNewEntry(skZipIOState& state, std::uint32_t crc, std::uint64_t dataSize)
{
    // Only entries that may need them carry Zip64 records: every other entry is written as it always was.
    const int zip64 = EntryNeedsZip64(dataSize, state.method != 0) ? 1 : 0;
    const char* password = state.password.IsEmpty() ? nullptr : state.password.GetString();
    return zipOpenNewFileInZip3_64(state.writer, state.currentName, &state.nextInfo, nullptr, 0, nullptr, 0,
                                   nullptr, state.method, state.level, 0, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY,
                                   password, crc, zip64);
}

bool skZipIO::AddStream(CFile* source, const char* entryName)
{
    SetEntryTime(nullptr);
    state_->currentName = entryName;
    state_->lastFailure = {};
    std::uint32_t crc = 0;
    if (!state_->password.IsEmpty()) {
        // Strict readers test the encryption header's check byte against the entry's CRC.
        try {
            crc = StreamCrc(*source);
        } catch (const CFileException& e) {
            state_->lastFailure.sourceError = static_cast<DWORD>(e.m_lOsError);
            return false;
        }
    }
    return WriteEntry(source, crc);
}

bool skZipIO::WriteEntry(CFile* source, std::uint32_t crc)
{
    state_->lastFailure = {};
    std::uint64_t dataSize = 0;
    try {
        dataSize = BytesLeft(*source);
    } catch (const CFileException& e) {
        state_->lastFailure.sourceError = static_cast<DWORD>(e.m_lOsError);
        return false;
    }
    if (OpenNewEntry(*state_, crc, dataSize) != ZIP_OK)
        return false;
    std::vector<unsigned char> buffer(kCopyBlock);
    bool written = true;
    try {
        for (unsigned read; written && (read = source->Read(buffer.data(), kCopyBlock)) != 0;)
            written = zipWriteInFileInZip(state_->writer, buffer.data(), read) == ZIP_OK;
    } catch (const CFileException& e) {
        state_->lastFailure.sourceError = static_cast<DWORD>(e.m_lOsError);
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
    const int rootLength = state_->rootFolder.GetLength();
    CString name = rootLength == 0 ? GetFileNamePart(path) : CString(path).Mid(rootLength);
    // The ZIP format separates folders with "/"; the launcher reads either separator.
    const int length = name.GetLength();
    char* text = name.GetBuffer(length);
    for (int at = 0; (at = fw::mbcs::FindFirst(text, length, '\\', at)) >= 0; ++at)
        text[at] = '/';
    name.ReleaseBuffer(length);
    return name;
}
