// skZipIO read side: finding entries by name and extracting them to a folder or an open file.
#include "archive/zip_io.h"

#include "archive/entry_name.h"
#include "archive/path_functions.h"
#include "archive/reader_functions.h"
#include "archive/zip_io_state.h"

#include <stdexcept>

namespace {

CString Lowered(CString text)
{
    return text.MakeLower();
}

// Positions the reader on the entry whose converted name equals `name` without regard to letter case.
bool FindEntry(skZipIO& zip, const char* name)
{
    if (!name)
        throw std::invalid_argument("entry name is null");
    const CString wanted = Lowered(name);
    for (bool found = zip.GoToFirstEntry(); found; found = zip.GoToNextEntry())
        if (Lowered(zip.GetCurrentName()) == wanted)
            return true;
    return false;
}

} // namespace

bool skZipIO::ExtractEntryToStream(const char* entryName, CFile* target)
{
    return FindEntry(*this, entryName) && ExtractCurrentToStream(target);
}

bool skZipIO::ExtractEntry(const char* entryName, const char* folder)
{
    return FindEntry(*this, entryName) && ExtractCurrent(folder);
}

bool skZipIO::ExtractAllEntries(const char* folder)
{
    // An archive without a reachable entry (a cut-off end record reads as an empty one) is no success.
    if (!GoToFirstEntry())
        return false;
    unsigned long walked = 0;
    do {
        if (!ExtractCurrent(folder))
            return false;
        ++walked;
    } while (GoToNextEntry());
    return WalkedWholeDirectory(state_->reader, walked);
}

bool skZipIO::ExtractCurrentToStream(CFile* target)
{
    const auto write = [target](const char* data, unsigned size) {
        try {
            target->Write(data, size);
            return true;
        } catch (const CFileException&) {
            return false;
        }
    };
    const EntryCopy copy
        = CopyCurrentEntry(state_->reader, state_->password, state_->currentInfo.uncompressed_size, write);
    // A CRC mismatch means the bytes written are not the entry's: the file stays, the result says so.
    return copy == EntryCopy::Complete;
}

bool skZipIO::ExtractCurrent(const char* folder)
{
    const CString& name = state_->currentName;
    if (!IsSafeEntryName(name, state_->currentInfo.size_filename))
        return false;
    const CString outputPath = CString(folder) + name;
    CreatePathFolders(outputPath);
    if (EndsWithSeparator(name))
        return true;
    CFile file;
    if (!file.Open(outputPath, CFile::modeCreate | CFile::modeWrite))
        return false;
    const bool result = ExtractCurrentToStream(&file);
    ApplyEntryTime(&file);
    return result;
}

void skZipIO::ApplyEntryTime(CFile* file)
{
    const uLong dosDate = state_->currentInfo.dosDate;
    FILETIME local{};
    FILETIME universal{};
    if (!::DosDateTimeToFileTime(HIWORD(dosDate), LOWORD(dosDate), &local) ||
        !::LocalFileTimeToFileTime(&local, &universal))
        return;
    ::SetFileTime(file->GetHandle(), &universal, &universal, &universal);
}
