#pragma once
// A built executable's headers and sections, read as bytes: its data directories, and relative virtual
// addresses turned into file offsets.
#include <windows.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

std::vector<BYTE> ReadExecutable(const char* path);

class PeImage {
public:
    explicit PeImage(const std::vector<BYTE>& file);

    bool Valid() const { return valid_; }
    WORD Machine() const { return machine_; }
    // IMAGE_DIRECTORY_ENTRY_EXPORT, IMAGE_DIRECTORY_ENTRY_IMPORT, ...
    IMAGE_DATA_DIRECTORY Directory(std::size_t entry) const;

    const IMAGE_SECTION_HEADER* SectionOf(DWORD rva) const;
    std::optional<std::size_t> Offset(DWORD rva) const;
    // The NUL-terminated name at rva.
    std::string ReadName(DWORD rva) const;

private:
    const std::vector<BYTE>& file_;
    WORD machine_ = 0;
    std::vector<IMAGE_DATA_DIRECTORY> directories_;
    std::vector<IMAGE_SECTION_HEADER> sections_;
    bool valid_ = false;
};
