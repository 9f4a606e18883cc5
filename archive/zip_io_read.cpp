// skZipIO read side: opening, walking and listing an archive.
#include "archive/zip_io.h"

#include "archive/reader_functions.h"
#include "archive/zip_io_state.h"

bool WalkedWholeDirectory(unzFile reader, unsigned long walked)
{
    unz_global_info info{};
    return unzGetGlobalInfo(reader, &info) == UNZ_OK && info.number_entry == walked;
}

bool skZipIO::UnzipStream(CFile* archive, const char* folder)
{
    if (!OpenUnzipStream(archive))
        return false;
    const bool result = ExtractAllEntries(folder);
    CloseUnzip();
    return result;
}

bool skZipIO::Unzip(const char* archivePath, const char* folder)
{
    if (!OpenUnzip(archivePath))
        return false;
    const bool result = ExtractAllEntries(folder);
    CloseUnzip();
    return result;
}

bool skZipIO::OpenUnzipStream(CFile* archive)
{
    CloseUnzip();
    state_->stream = archive;
    state_->reader = unzOpen2_64(nullptr, &state_->fileOperations);
    return state_->reader != nullptr;
}

bool skZipIO::OpenUnzip(const char* archivePath)
{
    CloseUnzip();
    state_->reader = unzOpen64(archivePath);
    return state_->reader != nullptr;
}

void skZipIO::CloseUnzip()
{
    if (state_->reader)
        unzClose(state_->reader);
    state_->reader = nullptr;
    state_->stream = nullptr;
}

int skZipIO::GetEntryCount()
{
    return CountEntries(state_->reader);
}

bool skZipIO::GetEntryNames(CStringArray& names)
{
    names.RemoveAll();
    if (!GoToFirstEntry())
        return false;
    do
        names.Add(GetCurrentName());
    while (GoToNextEntry());
    return WalkedWholeDirectory(state_->reader, static_cast<unsigned long>(names.GetSize()));
}

bool skZipIO::GoToFirstEntry()
{
    return state_->reader && unzGoToFirstFile(state_->reader) == UNZ_OK && ReadCurrentInfo();
}

bool skZipIO::GoToNextEntry()
{
    return state_->reader && unzGoToNextFile(state_->reader) != UNZ_END_OF_LIST_OF_FILE && ReadCurrentInfo();
}

bool skZipIO::ReadCurrentInfo()
{
    unz_file_info64 info{};
    CString name;
    if (!state_->reader || ReadCurrentRecord(state_->reader, info, name) != UNZ_OK)
        return false;
    state_->currentInfo = info;
    state_->currentName = name;
    return true;
}
