#include "package_check.h"

#include "archive/entry_extraction.h"
#include "archive/reader_functions.h"

#include "framework/mbcs.h"
#include "framework/unique_handle.h"

#include <unzip.h>

#include <algorithm>

namespace {

struct ReaderTraits {
    using Type = unzFile;
    static Type Invalid() { return nullptr; }
    static void Close(Type reader) { unzClose(reader); }
};
using UniqueReader = fw::UniqueHandle<ReaderTraits>;

bool IsFolderName(const CString& name) { return fw::mbcs::EndsWith(name, name.GetLength(), '\\'); }

const char* CopyProblem(EntryCopy copy)
{
    switch (copy) {
    case EntryCopy::Complete:
        return "";
    case EntryCopy::NotOpened:
        return "cannot be opened: damaged header, or a compression the launcher cannot read";
    case EntryCopy::CrcMismatch:
        return "CRC-32 mismatch: damaged data, or another password";
    case EntryCopy::ReadFailed:
    case EntryCopy::WriteFailed:
        break;
    }
    return "cannot be read whole: damaged or truncated data, or another password";
}

CString EntryProblem(
    unzFile reader, const unz_file_info64& info, const CString& name, const char* password, ReadDepth depth)
{
    if (!IsSafeEntryName(name, info.size_filename))
        return "the launcher refuses this name: it leads outside the extraction folder or is 260 bytes or "
               "longer";
    if (depth == ReadDepth::Records || IsFolderName(name))
        return "";
    const auto discard = [](const char*, unsigned) { return true; };
    return CopyProblem(CopyCurrentEntry(reader, password, info.uncompressed_size, discard));
}

} // namespace

int PackageReport::EntriesWithProblems() const
{
    return static_cast<int>(std::count_if(
        entries.begin(), entries.end(), [](const EntryReport& e) { return !e.problem.IsEmpty(); }));
}

PackageReport ReadPackage(const char* path, const char* password, ReadDepth depth,
    const std::function<void(const EntryReport&)>& onEntry)
{
    PackageReport report;
    UniqueReader reader(unzOpen64(path));
    unz_global_info64 global {};
    if (!reader || unzGetGlobalInfo64(reader.Get(), &global) != UNZ_OK) {
        report.problem = "cannot be read as a package: missing, unreadable, or no ZIP end record";
        return report;
    }
    for (int status = unzGoToFirstFile(reader.Get()); status == UNZ_OK;
         status = unzGoToNextFile(reader.Get())) {
        unz_file_info64 info {};
        EntryReport entry;
        const int read = ReadCurrentRecord(reader.Get(), info, entry.name);
        if (read != UNZ_OK && read != kNameOutsideCodePage)
            break;
        entry.size = info.uncompressed_size;
        entry.packedSize = info.compressed_size;
        entry.crc = static_cast<std::uint32_t>(info.crc);
        if (read == kNameOutsideCodePage) {
            entry.name.Format("(entry %d)", static_cast<int>(report.entries.size()) + 1);
            entry.problem = "its name is flagged UTF-8 but is not valid UTF-8, or this system's ANSI code "
                            "page cannot spell it: the launcher refuses it";
        } else {
            entry.problem = EntryProblem(reader.Get(), info, entry.name, password, depth);
        }
        report.entries.push_back(entry);
        onEntry(entry);
    }
    if (global.number_entry == 0)
        report.problem = "holds no entries";
    else if (report.entries.size() != global.number_entry)
        report.problem.Format("its central directory cannot be read past entry %d of %llu",
            static_cast<int>(report.entries.size()), static_cast<unsigned long long>(global.number_entry));
    return report;
}
