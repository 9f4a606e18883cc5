/*
 * Parses the headers of a 32-bit or 64-bit executable from its raw bytes and turns relative
 * virtual addresses into file offsets. The constructor collects the data directories and the
 * section table; Offset relies on SectionOf, and ReadName on Offset. The image keeps a reference
 * to the caller's bytes, so that vector must outlive it.
 */
#include "pe_image.h"

#include "byte_reader.h"

#include <fstream>
#include <iterator>

// A file that cannot be opened gives an empty vector, not an error.
std::vector<BYTE> ReadExecutable(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<BYTE>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

PeImage::PeImage(const std::vector<BYTE>& file)
    : file_(file)
{
    const LONG ntHeaders = ByteReader(file, offsetof(IMAGE_DOS_HEADER, e_lfanew)).Read<LONG>();
    ByteReader in(file, static_cast<std::size_t>(ntHeaders));
    // Leaving here keeps valid_ false and both tables empty.
    if (in.Read<DWORD>() != IMAGE_NT_SIGNATURE)
        return;
    const auto header = in.Read<IMAGE_FILE_HEADER>();
    machine_ = header.Machine;
    const std::size_t optional = in.Position();
    const WORD magic = ByteReader(file, optional).Read<WORD>();
    // The data directories sit at different places in 32-bit and 64-bit optional headers.
    ByteReader directories(file,
        optional
            + (magic == IMAGE_NT_OPTIONAL_HDR64_MAGIC ? offsetof(IMAGE_OPTIONAL_HEADER64, DataDirectory)
                                                      : offsetof(IMAGE_OPTIONAL_HEADER32, DataDirectory)));
    for (std::size_t i = 0; i < IMAGE_NUMBEROF_DIRECTORY_ENTRIES; ++i)
        directories_.push_back(directories.Read<IMAGE_DATA_DIRECTORY>());
    // The file header states where the optional header ends, and the section table follows it.
    ByteReader sections(file, optional + header.SizeOfOptionalHeader);
    for (WORD i = 0; i < header.NumberOfSections; ++i)
        sections_.push_back(sections.Read<IMAGE_SECTION_HEADER>());
    valid_ = !directories.Failed() && !sections.Failed();
}

IMAGE_DATA_DIRECTORY PeImage::Directory(std::size_t entry) const
{
    return entry < directories_.size() ? directories_[entry] : IMAGE_DATA_DIRECTORY {};
}

const IMAGE_SECTION_HEADER* PeImage::SectionOf(DWORD rva) const
{
    for (const auto& s : sections_)
        if (rva >= s.VirtualAddress && rva < s.VirtualAddress + s.SizeOfRawData)
            return &s;
    return nullptr;
}

std::optional<std::size_t> PeImage::Offset(DWORD rva) const
{
    const IMAGE_SECTION_HEADER* s = SectionOf(rva);
    if (!s)
        return std::nullopt;
    // For a section at address 0x3000 with its data at 0x1800, address 0x3010 gives offset 0x1810.
    return std::size_t { rva - s->VirtualAddress + s->PointerToRawData };
}

std::string PeImage::ReadName(DWORD rva) const
{
    std::string name;
    for (auto at = Offset(rva); at && *at < file_.size() && file_[*at]; ++*at)
        name += static_cast<char>(file_[*at]);
    return name;
}
