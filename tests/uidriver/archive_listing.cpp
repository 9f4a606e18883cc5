/*
 * Walks the central directory of a ZIP from its first entry to its last and returns one record per
 * entry in that order, throwing at the first error so that a caller never receives a partial list.
 */
#include "archive_listing.h"

#include "base/unique_handle.h"

#include <unzip.h>

#include <algorithm>
#include <stdexcept>

namespace uidriver {

namespace {

struct ArchiveTraits {
    using Type = unzFile;
    static Type Invalid() { return nullptr; }
    static void Close(Type h) { unzClose(h); }
};

using UniqueArchive = fw::UniqueHandle<ArchiveTraits>;

} // namespace

std::vector<ArchiveEntry> ArchiveEntries(const std::string& archivePath)
{
    const UniqueArchive archive(unzOpen64(archivePath.c_str()));
    if (!archive)
        throw std::runtime_error("cannot open the archive " + archivePath);
    std::vector<ArchiveEntry> entries;
    // The end-of-list status is the only normal way out. Every other status enters the body, where
    // all but UNZ_OK throw, so a failed step is not taken for the end.
    for (int status = unzGoToFirstFile(archive.Get()); status != UNZ_END_OF_LIST_OF_FILE;
         status = unzGoToNextFile(archive.Get())) {
        unz_file_info64 info;
        char name[1024];
        if (status != UNZ_OK
            || unzGetCurrentFileInfo64(archive.Get(), &info, name, sizeof(name), nullptr, 0, nullptr, 0)
                != UNZ_OK)
            throw std::runtime_error("cannot read the entries of " + archivePath);
        ArchiveEntry entry { name, info.uncompressed_size, static_cast<std::uint32_t>(info.crc) };
        std::replace(entry.name.begin(), entry.name.end(), '/', '\\');
        entries.push_back(entry);
    }
    return entries;
}

} // namespace uidriver
