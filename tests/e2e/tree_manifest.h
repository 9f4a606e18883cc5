#pragma once
// What a folder holds, file by file, with each file's size and CRC-32: to compare an extracted tree with
// the files its package was made from.
#include <string>
#include <vector>

// Each file below root as "<size>\t<crc-32, 8 hex digits>\t<name relative to root>", sorted by bytes. Names
// are in the ANSI code page with "\\" separators; a tab is never part of a double-byte character. Links
// are not entered.
std::vector<std::string> FileManifest(const std::string& root);

// The lines of a manifest file written in that form.
std::vector<std::string> ReadManifest(const std::string& path);
