#include "zipformat/zip64_sizes.h"

#include "archive/file_crc.h"
#include "archive/zip_io.h"
#include "archive/zip_io_state.h"
#include "engine/entry_copy.h"
#include "base/files.h"
#include "base/mbcs.h"
#include "names/path_functions.h"
#include "zipformat/zip_fields.h"

#include <zlib.h>

#include <vector>

// skZipIO write side: archives made from lists of files and folders.
bool skZipIO::ZipStream(CFile* archive, const CStringArray& paths)
{
    // Set before any path is added: AddPaths passes a null root, which keeps this one, and entry
    // names are cut relative to it.
    state_->rootFolder = GetCommonFolder(paths);
    if (!OpenZipStream(archive))
        return false;
    const bool added = AddPaths(paths);
    // Runs even after a failed add, so the writer is released either way; the result needs both
    // the adds and the close to succeed.
    CloseZip();
    state_->rootFolder.Empty();
    return added && state_->writerCloseStatus == ZIP_OK;
}

bool skZipIO::Zip(const char* archivePath, const CStringArray& paths)
{
    state_->rootFolder = GetCommonFolder(paths);
    if (!OpenZip(archivePath))
        return false;
    const bool added = AddPaths(paths);
    CloseZip();
    state_->rootFolder.Empty();
    return added && state_->writerCloseStatus == ZIP_OK;
}

bool skZipIO::OpenZipStream(CFile* archive)
{
    // Must come before the stream is stored, because CloseZip sets the stream to null.
    CloseZip();
    state_->lastFailure = {};
    state_->entriesOpened = 0;
    state_->stream = archive;
    state_->writer = zipOpen2_64(nullptr, APPEND_STATUS_CREATE, nullptr, &state_->fileOperations);
    return state_->writer != nullptr;
}

bool skZipIO::OpenZip(const char* archivePath)
{
    // Also leaves the stream null, which makes IoOpen open the path itself.
    CloseZip();
    state_->lastFailure = {};
    state_->entriesOpened = 0;
    state_->writer = zipOpen2_64(archivePath, APPEND_STATUS_CREATE, nullptr, &state_->fileOperations);
    return state_->writer != nullptr;
}

// Without an open writer the previous close status is kept, so a repeated call does not hide an
// earlier failure.
void skZipIO::CloseZip()
{
    if (state_->writer) {
        state_->finishingArchive = true;
        state_->writerCloseStatus = zipClose(state_->writer, nullptr);
        state_->finishingArchive = false;
    }
    state_->writer = nullptr;
    // Dropped only after zipClose, which still writes the end records through it.
    state_->stream = nullptr;
}

skZipIOFailure skZipIO::GetLastFailure() const { return state_->lastFailure; }

bool skZipIO::AddPaths(const CStringArray& paths)
{
    for (int i = 0; i < paths.GetSize(); ++i)
        if (!AddPath(paths[i], nullptr))
            return false;
    return true;
}

bool skZipIO::AddPath(const char* path, const char* rootFolder)
{
    const DWORD attributes = ::GetFileAttributesA(path);
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return false;
    if (rootFolder)
        state_->rootFolder = rootFolder;
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY))
        return AddFile(path);
    CString folder(path);
    // AddFolderContents appends "*" and the child names directly, so the folder has to end with a
    // separator.
    if (!EndsWithSeparator(folder))
        folder += '\\';
    return state_->recurse ? AddFolderContents(folder) : AddFolderEntry(folder);
}

bool skZipIO::AddFolderContents(const char* folder)
{
    CFileFind finder;
    if (!finder.FindFile(CString(folder) + "*"))
        return false;
    bool result = true;
    int count = 0;
    for (bool more = true; more && result;) {
        // FindNextFile tells whether another item follows the one just fetched, so the last item
        // is still handled when `more` turns false.
        more = finder.FindNextFile();
        const CString name = finder.GetFileName();
        if (IsExcludedName(name))
            continue;
        ++count;
        result = finder.IsDirectory() ? AddFolderContents(folder + name + "\\") : AddFile(folder + name);
    }
    // Excluded names are not counted, so a folder holding nothing else gets an entry of its own
    // and is not lost from the archive.
    if (result && count == 0)
        result = AddFolderEntry(folder);
    return result;
}

bool skZipIO::AddFile(const char* path)
{
    SetEntryTime(path);
    state_->currentName = GetEntryNameForPath(path);
    std::uint32_t crc = 0;
    // With a password the file is read twice: the encryption header precedes the data and needs
    // the CRC before the first byte is written.
    if (!state_->password.IsEmpty())
        ComputeFileCrc(path, crc);
    CFile file;
    if (!file.Open(path, CFile::modeRead)) {
        // Taken straight after the failed open, before another system call can replace it.
        state_->lastFailure = { ::GetLastError(), 0 };
        return false;
    }
    return WriteEntry(&file, crc);
}

bool skZipIO::AddFolderEntry(const char* folder)
{
    // The folder's own time: a search for the name with its trailing separator finds nothing.
    const CString path(folder);
    const bool trailing = EndsWithSeparator(path);
    SetEntryTime(trailing ? path.Left(path.GetLength() - 1) : path);
    // The separator is kept here, unlike for the time: with root "C:\data\", the folder
    // "C:\data\empty\" becomes "empty/", and the final "/" marks a folder.
    state_->currentName = GetEntryNameForPath(folder);
    // A folder entry has no data, so its CRC (and the encryption header's check byte) is 0.
    state_->lastFailure = {};
    if (OpenNewEntry(*state_, 0, 0) != ZIP_OK)
        return false;
    return zipCloseFileInZip(state_->writer) == ZIP_OK;
}

// skZipIO write side: one entry at a time, its name and its time.
namespace {

// CRC-32 of what is left of `source`, which is then rewound to where it was.
std::uint32_t StreamCrc(CFile& source)
{
    const ULONGLONG start = source.GetPosition();
    const std::uint32_t crc = FileCrc(source);
    source.Seek(static_cast<LONGLONG>(start), CFile::begin);
    return crc;
}

std::uint64_t BytesLeft(const CFile& source)
{
    const ULONGLONG length = source.GetLength();
    const ULONGLONG position = source.GetPosition();
    // A position past the end would wrap the unsigned subtraction to a huge size, so it counts as
    // nothing left.
    return length > position ? length - position : 0;
}

// zlib's compressBound, in 64 bits: deflate never makes more of `size` bytes than this.
std::uint64_t DeflateBound(std::uint64_t size)
{
    // For 1,000,000 bytes: 1,000,000 + 244 + 61 + 0 + 13 = 1,000,318.
    return size + (size >> 12) + (size >> 14) + (size >> 25) + 13;
}

} // namespace

int OpenNewEntry(skZipIOState& state, std::uint32_t crc, std::uint64_t dataSize)
{
    // Only entries that may need them carry Zip64 records: every other entry is written as it always was.
    const int zip64 = EntryNeedsZip64(dataSize, state.method != 0) ? 1 : 0;
    // minizip encrypts whenever it gets a password pointer, so an empty password has to become
    // null.
    const char* password = state.password.IsEmpty() ? nullptr : state.password.GetString();
    // Negative window bits make raw deflate data without a zlib header, as ZIP entries require.
    const int status
        = zipOpenNewFileInZip3_64(state.writer, state.currentName, &state.nextInfo, nullptr, 0, nullptr, 0,
            nullptr, state.method, state.level, 0, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY, password, crc, zip64);
    if (status == ZIP_OK)
        ++state.entriesOpened;
    return status;
}

bool skZipIO::AddStream(CFile* source, const char* entryName)
{
    // A stream has no path to take a date from, so null selects the current time.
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
        // Measured before the entry is opened, so a failure here leaves no half-written entry
        // behind.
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
        // `written` is tested before the next read, so a failed write ends the loop at once; a
        // read of 0 bytes is the normal end.
        for (unsigned read; written && (read = source->Read(buffer.data(), kCopyBlock)) != 0;)
            written = zipWriteInFileInZip(state_->writer, buffer.data(), read) == ZIP_OK;
    } catch (const CFileException& e) {
        state_->lastFailure.sourceError = static_cast<DWORD>(e.m_lOsError);
        written = false;
    }
    // Closing writes the entry's last compressed bytes and its sizes: its failure is the entry's.
    const bool closed = zipCloseFileInZip(state_->writer) == ZIP_OK;
    // The close has already run whatever `written` says, since an entry left open would still be
    // current when the next one starts.
    return written && closed;
}

void skZipIO::SetEntryTime(const char* path)
{
    // Cleared first: if the conversion below fails, the date stays 0 and does not repeat the
    // previous entry's.
    state_->nextInfo = {};
    FILETIME time {};
    if (path) {
        // A failed lookup gives 0, a time in 1601, which DOS dates starting in 1980 cannot hold,
        // so the date stays 0.
        const ULONGLONG local = GetLocalWriteTime(path);
        time.dwLowDateTime = static_cast<DWORD>(local);
        time.dwHighDateTime = static_cast<DWORD>(local >> 32);
    } else {
        SYSTEMTIME now {};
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
    FILETIME written {};
    FILETIME local {};
    if (!finder.FindFile(path))
        return 0;
    // FindFile only starts the search; the item's details can be read after this call.
    finder.FindNextFile();
    if (!finder.GetLastWriteTime(&written) || !::FileTimeToLocalFileTime(&written, &local))
        return 0;
    return (static_cast<ULONGLONG>(local.dwHighDateTime) << 32) | local.dwLowDateTime;
}

CString skZipIO::GetEntryNameForPath(const char* path)
{
    const int rootLength = state_->rootFolder.GetLength();
    // The root is cut off by length alone, so `path` must begin with it: root "C:\data\" (8
    // characters) turns "C:\data\a\b.txt" into "a\b.txt".
    CString name = rootLength == 0 ? GetFileNamePart(path) : CString(path).Mid(rootLength);
    // The ZIP format separates folders with "/"; the launcher reads either separator.
    const int length = name.GetLength();
    char* text = name.GetBuffer(length);
    // In double-byte code pages the second byte of a character can equal "\", so a plain
    // byte-by-byte replacement could damage names. The length does not change, which lets the
    // buffer be edited in place.
    for (int at = 0; (at = fw::mbcs::FindFirst(text, length, '\\', at)) >= 0; ++at)
        text[at] = '/';
    name.ReleaseBuffer(length);
    return name;
}

// Judges by the worst case before anything is compressed. The 12 header bytes are added even
// without a password, so a stored entry up to 12 bytes below the limit already gets Zip64.
bool EntryNeedsZip64(std::uint64_t dataSize, bool deflated)
{
    const std::uint64_t largest = (deflated ? DeflateBound(dataSize) : dataSize) + kEncryptionHeaderSize;
    return largest >= kZip32SizeLimit;
}
