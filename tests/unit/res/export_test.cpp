// NVIDIA's switchable-graphics driver looks for a data export NvOptimusEnablement with the value 1; read
// the export table of the built executable file to find it.
#include "byte_reader.h"
#include "exe_resources.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

std::vector<BYTE> ReadFile(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<BYTE>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The sections of a PE image, to turn relative virtual addresses into file offsets.
class PeImage {
public:
    explicit PeImage(const std::vector<BYTE>& file)
        : file_(file)
    {
        const LONG ntHeaders = ByteReader(file, offsetof(IMAGE_DOS_HEADER, e_lfanew)).Read<LONG>();
        ByteReader in(file, static_cast<std::size_t>(ntHeaders));
        if (in.Read<DWORD>() != IMAGE_NT_SIGNATURE)
            return;
        const auto header = in.Read<IMAGE_FILE_HEADER>();
        const std::size_t optional = in.Position();
        const WORD magic = ByteReader(file, optional).Read<WORD>();
        // The data directories sit at different places in 32-bit and 64-bit optional headers.
        const std::size_t directories = optional
            + (magic == IMAGE_NT_OPTIONAL_HDR64_MAGIC ? offsetof(IMAGE_OPTIONAL_HEADER64, DataDirectory)
                                                      : offsetof(IMAGE_OPTIONAL_HEADER32, DataDirectory));
        exports_ = ByteReader(file, directories).Read<IMAGE_DATA_DIRECTORY>();
        ByteReader sections(file, optional + header.SizeOfOptionalHeader);
        for (WORD i = 0; i < header.NumberOfSections; ++i)
            sections_.push_back(sections.Read<IMAGE_SECTION_HEADER>());
        valid_ = !sections.Failed();
    }

    bool Valid() const { return valid_; }
    const IMAGE_DATA_DIRECTORY& Exports() const { return exports_; }

    const IMAGE_SECTION_HEADER* SectionOf(DWORD rva) const
    {
        for (const auto& s : sections_)
            if (rva >= s.VirtualAddress && rva < s.VirtualAddress + s.SizeOfRawData)
                return &s;
        return nullptr;
    }

    std::optional<std::size_t> Offset(DWORD rva) const
    {
        const IMAGE_SECTION_HEADER* s = SectionOf(rva);
        if (!s)
            return std::nullopt;
        return std::size_t { rva - s->VirtualAddress + s->PointerToRawData };
    }

    std::string ReadName(DWORD rva) const
    {
        std::string name;
        for (auto at = Offset(rva); at && *at < file_.size() && file_[*at]; ++*at)
            name += static_cast<char>(file_[*at]);
        return name;
    }

private:
    const std::vector<BYTE>& file_;
    IMAGE_DATA_DIRECTORY exports_ {};
    std::vector<IMAGE_SECTION_HEADER> sections_;
    bool valid_ = false;
};

// The address of the named export, or 0.
DWORD FindExport(const std::vector<BYTE>& file, const PeImage& image, const char* wanted)
{
    const auto directoryAt = image.Offset(image.Exports().VirtualAddress);
    if (!directoryAt)
        return 0;
    const auto directory = ByteReader(file, *directoryAt).Read<IMAGE_EXPORT_DIRECTORY>();
    const auto namesAt = image.Offset(directory.AddressOfNames);
    const auto ordinalsAt = image.Offset(directory.AddressOfNameOrdinals);
    const auto functionsAt = image.Offset(directory.AddressOfFunctions);
    if (!namesAt || !ordinalsAt || !functionsAt)
        return 0;
    for (DWORD i = 0; i < directory.NumberOfNames; ++i) {
        const DWORD nameRva = ByteReader(file, *namesAt + i * sizeof(DWORD)).Read<DWORD>();
        if (image.ReadName(nameRva) != wanted)
            continue;
        const WORD index = ByteReader(file, *ordinalsAt + i * sizeof(WORD)).Read<WORD>();
        return ByteReader(file, *functionsAt + index * sizeof(DWORD)).Read<DWORD>();
    }
    return 0;
}

TEST(Exports, NvOptimusEnablementIsDataWithValueOne)
{
    const std::vector<BYTE> file = ReadFile(ExePath());
    const PeImage image(file);
    ASSERT_TRUE(image.Valid()) << ExePath();

    const DWORD rva = FindExport(file, image, "NvOptimusEnablement");
    ASSERT_NE(rva, 0u) << "not exported";
    const IMAGE_SECTION_HEADER* section = image.SectionOf(rva);
    ASSERT_NE(section, nullptr);
    EXPECT_FALSE(section->Characteristics & IMAGE_SCN_MEM_EXECUTE) << "exported from a code section";
    EXPECT_EQ(ByteReader(file, *image.Offset(rva)).Read<DWORD>(), 1u);
}

} // namespace
