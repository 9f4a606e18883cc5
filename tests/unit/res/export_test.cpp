// NVIDIA's switchable-graphics driver looks for a data export NvOptimusEnablement with the value 1; read
// the export table of the built executable file to find it.
#include "byte_reader.h"
#include "exe_resources.h"
#include "pe_image.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The address of the named export, or 0.
DWORD FindExport(const std::vector<BYTE>& file, const PeImage& image, const char* wanted)
{
    // An absent export directory has address 0, which lies before the first section, so no offset
    // comes back.
    const auto directoryAt = image.Offset(image.Directory(IMAGE_DIRECTORY_ENTRY_EXPORT).VirtualAddress);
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
        // ReadName gives an empty string for an address outside the sections, which simply does
        // not match.
        if (image.ReadName(nameRva) != wanted)
            continue;
        // Names and ordinals run in parallel, but the functions are indexed by the ordinal entry,
        // not by i. If name 2 has the entry 5, the entry is read at byte 4 and the address at byte
        // 20 of their tables.
        const WORD index = ByteReader(file, *ordinalsAt + i * sizeof(WORD)).Read<WORD>();
        return ByteReader(file, *functionsAt + index * sizeof(DWORD)).Read<DWORD>();
    }
    return 0;
}

TEST(Exports, NvOptimusEnablementIsDataWithValueOne)
{
    const std::vector<BYTE> file = ReadExecutable(ExePath());
    const PeImage image(file);
    ASSERT_TRUE(image.Valid()) << ExePath();

    const DWORD rva = FindExport(file, image, "NvOptimusEnablement");
    ASSERT_NE(rva, 0u) << "not exported";
    const IMAGE_SECTION_HEADER* section = image.SectionOf(rva);
    ASSERT_NE(section, nullptr);
    EXPECT_FALSE(section->Characteristics & IMAGE_SCN_MEM_EXECUTE) << "exported from a code section";
    // The offset can be taken without a check because SectionOf has already found a section for
    // this same address.
    EXPECT_EQ(ByteReader(file, *image.Offset(rva)).Read<DWORD>(), 1u);
}

} // namespace
