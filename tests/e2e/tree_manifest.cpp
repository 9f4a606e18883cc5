/*
 * Turns a folder tree into sorted text lines, one per file, and reads such lines back from a file.
 * AddFiles walks the tree depth first and appends to one shared vector, with prefix carrying the
 * path below the root from level to level. Both public functions end with the same sort, so their
 * results can be compared directly whatever order the disk or the file gave. A missing root or an
 * unreadable file throws std::runtime_error.
 */
#include "tree_manifest.h"

#include "disk.h"

#include "framework/unique_handle.h"

#include <windows.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace {

std::string ManifestLine(const std::string& bytes, const std::string& name)
{
    const uLong crc
        = crc32(0L, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size()));
    // The longest head is 20 digits, a tab, 8 hex digits, a tab and the terminator: 31 of the 40
    // bytes.
    char head[40];
    std::snprintf(head, sizeof head, "%zu\t%08lx\t", bytes.size(), crc);
    return head + name;
}

// The entry's kind comes from its attributes, never from a trailing byte 0x5C, which may end a character.
void AddFiles(const std::string& folder, const std::string& prefix, std::vector<std::string>& lines)
{
    WIN32_FIND_DATAA entry;
    const fw::UniqueFindHandle find(::FindFirstFileA((folder + "\\*").c_str(), &entry));
    if (!find)
        return;
    do {
        const std::string name = entry.cFileName;
        // Entering "." or ".." would recurse without end, and following a link could leave the
        // tree or loop.
        if (name == "." || name == ".." || (entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
            continue;
        const std::string path = folder + "\\" + name;
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            AddFiles(path, prefix + name + "\\", lines);
            continue;
        }
        const auto bytes = uidriver::ReadWholeFile(path);
        if (!bytes)
            throw std::runtime_error("cannot read " + path);
        lines.push_back(ManifestLine(*bytes, prefix + name));
    } while (::FindNextFileA(find.Get(), &entry));
}

} // namespace

std::vector<std::string> FileManifest(const std::string& root)
{
    if (!uidriver::FolderExists(root))
        throw std::runtime_error("no folder " + root);
    std::vector<std::string> lines;
    AddFiles(root, "", lines);
    std::sort(lines.begin(), lines.end());
    return lines;
}

std::vector<std::string> ReadManifest(const std::string& path)
{
    const auto text = uidriver::ReadWholeFile(path);
    if (!text)
        throw std::runtime_error("cannot read " + path);
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text->size()) {
        const std::size_t end = text->find('\n', start);
        // On a last line without a newline, end is npos and the count still reaches past the text,
        // so substr takes the rest. "a\nb\n" gives two lines, with no empty third.
        lines.push_back(text->substr(start, end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    std::sort(lines.begin(), lines.end());
    return lines;
}
