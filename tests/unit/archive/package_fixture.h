#pragma once
// Packages as the launcher receives them (encrypted with the package password), written by skZipIO.
#include "base/cstring.h"

#include <package_password.h>

#include <string>
#include <vector>

namespace archive_test {

// A name ending with "\" is a directory entry and has no bytes.
struct PackageEntry {
    std::string name;
    std::string bytes;
};

// Writes the entries in this order into `package`; `work` is a folder for the sources. Level 0 stores.
void WritePackage(const char* package, const std::vector<PackageEntry>& entries, const CString& work,
    const char* password = kPackagePassword, int level = 6);

// Entries as skZipIOEx counts them for the launcher.
int CountPackageEntries(const char* package);

enum class EntryDamage {
    CentralSignature, // the central-directory record can no longer be read
    Crc, // local and central records agree on a wrong CRC-32
    Data, // one byte in the middle of the entry's stored data changed
};

// Damages entry `index` (from 0, central-directory order) of a package without a comment.
void DamageEntry(const char* package, int index, EntryDamage damage);

// What extracting the entries should leave below the destination, as ListTree gives it.
std::vector<std::string> ExpectedTree(const std::vector<PackageEntry>& entries);

// Bytes that deflate cannot shrink.
std::string NoiseBytes(std::size_t size, unsigned seed);

} // namespace archive_test
