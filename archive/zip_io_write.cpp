// skZipIO write side: archives made from lists of files and folders.
#include "archive/zip_io.h"

#include "archive/path_functions.h"
#include "archive/zip_io_state.h"

#include "framework/cfilefind.h"

bool skZipIO::ZipStream(CFile* archive, const CStringArray& paths)
{
    state_->rootFolder = GetCommonFolder(paths);
    if (!OpenZipStream(archive))
        return false;
    const bool added = AddPaths(paths);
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
    CloseZip();
    state_->lastFailure = {};
    state_->stream = archive;
    state_->writer = zipOpen2_64(nullptr, APPEND_STATUS_CREATE, nullptr, &state_->fileOperations);
    return state_->writer != nullptr;
}

bool skZipIO::OpenZip(const char* archivePath)
{
    CloseZip();
    state_->lastFailure = {};
    state_->writer = zipOpen2_64(archivePath, APPEND_STATUS_CREATE, nullptr, &state_->fileOperations);
    return state_->writer != nullptr;
}

void skZipIO::CloseZip()
{
    if (state_->writer)
        state_->writerCloseStatus = zipClose(state_->writer, nullptr);
    state_->writer = nullptr;
    state_->stream = nullptr;
}

skZipIOFailure skZipIO::GetLastFailure() const
{
    return state_->lastFailure;
}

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
        more = finder.FindNextFile();
        const CString name = finder.GetFileName();
        if (IsExcludedName(name))
            continue;
        ++count;
        result = finder.IsDirectory() ? AddFolderContents(folder + name + "\\") : AddFile(folder + name);
    }
    if (result && count == 0)
        result = AddFolderEntry(folder);
    return result;
}

bool skZipIO::AddFile(const char* path)
{
    SetEntryTime(path);
    state_->currentName = GetEntryNameForPath(path);
    std::uint32_t crc = 0;
    if (!state_->password.IsEmpty())
        ComputeFileCrc(path, crc);
    CFile file;
    if (!file.Open(path, CFile::modeRead)) {
        state_->lastFailure = {::GetLastError(), 0};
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
    state_->currentName = GetEntryNameForPath(folder);
    // A folder entry has no data, so its CRC (and the encryption header's check byte) is 0.
    state_->lastFailure = {};
    if (OpenNewEntry(*state_, 0, 0) != ZIP_OK)
        return false;
    return zipCloseFileInZip(state_->writer) == ZIP_OK;
}
