/*
 * Builds zip packages for the archive tests, spoils them at chosen bytes and works out what
 * extraction should leave. WritePackage feeds the entries one by one through AddEntry into a
 * single open zip and throws if a step reports failure, so a broken setup cannot pass for a test
 * result. DamageEntry edits a finished package in place, so it must follow WritePackage.
 */
#include "package_fixture.h"

#include "tests/support/file_bytes.h"
#include "zip_layout.h"

#include "archive/zip_io.h"
#include "archive/zip_io_ex.h"
#include "base/mbcs.h"
#include "names/path_functions.h"

#include <cstdint>
#include <set>
#include <stdexcept>

namespace archive_test {

namespace {

void AddEntry(skZipIO& zip, const PackageEntry& entry, const CString& work)
{
    bool added = false;
    // Tested by character, not by byte: in code page 932 a trail byte can equal the backslash, and
    // such a name is a file.
    if (fw::mbcs::EndsWith(entry.name.c_str(), static_cast<int>(entry.name.size()), '\\')) {
        // AddPath takes a folder on disk, so one is made under "folder-entry", apart from the
        // "source" file.
        const CString folder = work + "folder-entry\\" + entry.name.c_str();
        added = CreatePathFolders(folder) && zip.AddPath(folder, work + "folder-entry\\");
    } else {
        WriteBytes(work + "source", entry.bytes);
        CFile source;
        added = source.Open(work + "source", CFile::modeRead) && zip.AddStream(&source, entry.name.c_str());
    }
    if (!added)
        throw std::runtime_error("cannot add " + entry.name);
}

} // namespace

void WritePackage(const char* package, const std::vector<PackageEntry>& entries, const CString& work,
    const char* password, int level)
{
    skZipIO zip;
    zip.SetPassword(password);
    zip.SetCompression(level, false);
    if (!zip.OpenZip(package))
        throw std::runtime_error("cannot create the package");
    for (const PackageEntry& entry : entries)
        AddEntry(zip, entry, work);
    zip.CloseZip();
}

int CountPackageEntries(const char* package)
{
    skZipIOEx zip;
    // A package that cannot be opened gives 0, just like an empty one.
    if (!zip.Open(package))
        return 0;
    const int count = zip.GetEntryCount();
    zip.Close();
    return count;
}

void DamageEntry(const char* package, int index, EntryDamage damage)
{
    std::string bytes = ReadBytes(package);
    // at() throws for an index beyond the entries; a negative one becomes huge and throws too.
    const ZipEntryLayout entry = ReadZipLayout(bytes).entries.at(static_cast<std::size_t>(index));
    switch (damage) {
    case EntryDamage::CentralSignature:
        bytes[entry.centralRecord] = 'X';
        break;
    case EntryDamage::Crc:
        // The same mask on both copies keeps them equal, so only a check against the data can
        // notice.
        bytes[entry.localHeader + kLocalCrcField] ^= 0x55;
        bytes[entry.centralRecord + kCentralCrcField] ^= 0x55;
        break;
    case EntryDamage::Data:
        bytes.at(entry.data + entry.compressedSize / 2) ^= 0x55;
        break;
    }
    WriteBytes(package, bytes);
}

std::vector<std::string> ExpectedTree(const std::vector<PackageEntry>& entries)
{
    std::set<std::string> tree;
    for (const PackageEntry& entry : entries) {
        // Adds every parent folder: "a\b\c.txt" gives "a\" and "a\b\". The set drops repeats and
        // sorts.
        for (std::size_t cut = entry.name.find('\\'); cut != std::string::npos;
             cut = entry.name.find('\\', cut + 1))
            tree.insert(entry.name.substr(0, cut + 1));
        tree.insert(entry.name);
    }
    return { tree.begin(), tree.end() };
}

std::string NoiseBytes(std::size_t size, unsigned seed)
{
    std::string bytes(size, '\0');
    std::uint32_t state = seed * 2654435761u + 1;
    for (char& byte : bytes) {
        state = state * 1664525u + 1013904223u;
        // Takes the top byte because the low bits of such a generator repeat after short periods.
        // Seed 0 starts at state 1, and its first byte is 0x3C.
        byte = static_cast<char>(state >> 24);
    }
    return bytes;
}

} // namespace archive_test
