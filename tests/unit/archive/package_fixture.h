#pragma once
// Packages as the launcher receives them (encrypted with the package password), written by skZipIO.
#include "framework/cstring.h"

#include <string>
#include <vector>

namespace archive_test {

// A name ending with "\" is a directory entry and has no bytes.
struct PackageEntry {
    std::string name;
    std::string bytes;
};

// Writes the entries in this order into `package`; `work` is a folder for the sources.
void WritePackage(const char* package, const std::vector<PackageEntry>& entries, const CString& work);

// Entries as skZipIOEx counts them for the launcher.
int CountPackageEntries(const char* package);

// Breaks the signature of central-directory record `index` (from 0) of a package without a comment.
void BreakCentralRecord(const char* package, int index);

// What extracting the entries should leave below the destination, as ListTree gives it.
std::vector<std::string> ExpectedTree(const std::vector<PackageEntry>& entries);

// Bytes that deflate cannot shrink.
std::string NoiseBytes(std::size_t size, unsigned seed);

} // namespace archive_test
