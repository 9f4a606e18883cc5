#include "archive/zip_io_ex.h"

#include "archive/entry_name.h"
#include "archive/path_functions.h"
#include "archive/reader_functions.h"

#include "framework/cstring.h"
#include "framework/mbcs.h"
#include "framework/unique_handle.h"

#include <unzip.h>

#include <cstdio>
#include <new>

struct skZipIOExState {
    unzFile reader = nullptr;
    CString password;
    // Number of the entry the reader stands on; -1 when not known.
    int current = -1;
};

namespace {

struct StdFileTraits {
    using Type = std::FILE*;
    static Type Invalid() { return nullptr; }
    static void Close(Type file) { std::fclose(file); }
};
using UniqueStdFile = fw::UniqueHandle<StdFileTraits>;

} // namespace

skZipIOEx::skZipIOEx() : state_(std::make_unique<skZipIOExState>()) {}

skZipIOEx::~skZipIOEx()
{
    // Callers close first; closing here only keeps a forgotten reader from leaking.
    Close();
}

void skZipIOEx::SetPassword(const char* password)
{
    state_->password = password;
}

bool skZipIOEx::Open(const char* packagePath)
{
    Close();
    state_->reader = unzOpen64(packagePath);
    state_->current = -1;
    return state_->reader != nullptr;
}

int skZipIOEx::GetEntryCount()
{
    state_->current = -1;
    return CountEntries(state_->reader);
}

void skZipIOEx::Close()
{
    if (state_->reader)
        unzClose(state_->reader);
    state_->reader = nullptr;
}

bool skZipIOEx::ExtractIndex(int index, const char* folder)
{
    unzFile reader = state_->reader;
    if (index < 0 || !reader)
        return false;
    // The directory is walked forward only: a reader already at or before the entry steps on from there
    // instead of reading every record from the first again.
    int& current = state_->current;
    if (current < 0 || current > index) {
        current = -1;
        if (unzGoToFirstFile(reader) != UNZ_OK)
            return false;
        current = 0;
    }
    // A record that cannot be read answers the end of the list at the following step, which leaves the
    // reader where it stood.
    for (; current < index; ++current)
        if (unzGoToNextFile(reader) == UNZ_END_OF_LIST_OF_FILE)
            return false;
    return ExtractCurrent(folder);
}

bool skZipIOEx::ExtractCurrent(const char* folder)
{
    unz_file_info64 info{};
    CString name;
    if (!state_->reader || ReadCurrentRecord(state_->reader, info, name) != UNZ_OK)
        return false;
    if (!IsSafeEntryName(name, info.size_filename))
        return false;
    const CString outputPath = CString(folder) + name;
    const bool foldersMade = CreatePathFolders(outputPath);
    if (fw::mbcs::EndsWith(name, name.GetLength(), '\\'))
        return foldersMade;
    UniqueStdFile file(std::fopen(outputPath, "wb"));
    if (!file)
        return false;
    try {
        const auto write = [&file](const char* data, unsigned size) {
            return std::fwrite(data, 1, size, file.Get()) == size;
        };
        const EntryCopy copied = CopyCurrentEntry(state_->reader, state_->password, info.uncompressed_size, write);
        // Buffered bytes reach the disk only now: a full disk may show only here. Flushed apart, because
        // some run times lose an error of the flush that closing does.
        return copied == EntryCopy::Complete && std::fflush(file.Get()) == 0 && std::fclose(file.Release()) == 0;
    } catch (const std::bad_alloc&) {
        return false;
    }
}
