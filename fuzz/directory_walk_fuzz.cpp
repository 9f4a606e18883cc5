// The directory walk against the zip library's own reading of the same bytes. Whatever package the walk
// accepts, the zip library must read as the same directory: the same records, in the same order, with
// the same names, sizes, CRC-32, method and flags, and, for every entry whose local header the
// extraction accepts, its data at the same place. A package the two could read differently is one the
// walk must refuse. Run in code pages 1252 and 932.
#include "zipformat/local_header.h"
#include "zipformat/package_directory.h"
#include "zipformat/package_reader.h"

#include <windows.h>

#include <unzip.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

[[noreturn]] void Disagree(const char* what, std::size_t record)
{
    std::fprintf(
        stderr, "directory_walk_fuzz: the zip library reads another %s at record %zu\n", what, record);
    std::abort();
}

void CompareRecords(const char* path, const PackageDirectory& directory)
{
    const UniqueZipReader reader(unzOpen64(path));
    if (!reader)
        Disagree("package (it cannot open it)", 0);
    CFile file;
    if (!file.Open(path, CFile::modeRead))
        std::abort();
    const ArchiveRead read = FileArchiveRead(file);
    std::vector<char> name(65536);
    std::size_t number = 0;
    for (int status = unzGoToFirstFile(reader.Get()); status == UNZ_OK;
         status = unzGoToNextFile(reader.Get()), ++number) {
        if (number >= directory.records.size())
            Disagree("number of records", number);
        unz_file_info64 info {};
        if (unzGetCurrentFileInfo64(
                reader.Get(), &info, name.data(), static_cast<uLong>(name.size()), nullptr, 0, nullptr, 0)
            != UNZ_OK)
            Disagree("record (it cannot read it)", number);
        const DirectoryRecord& record = directory.records[number];
        if (info.crc != record.info.crc || info.compressed_size != record.info.compressed_size
            || info.uncompressed_size != record.info.uncompressed_size || info.flag != record.info.flag
            || info.compression_method != record.info.compression_method
            || info.size_filename != record.info.size_filename
            || std::memcmp(name.data(), record.storedName, info.size_filename) != 0)
            Disagree("record", number);
        const std::optional<std::uint64_t> dataStart = CheckLocalHeader(read, record.Entry());
        if (!dataStart || unzOpenCurrentFile3(reader.Get(), nullptr, nullptr, 1, nullptr) != UNZ_OK)
            continue;
        const std::uint64_t libraryStart = unzGetCurrentFileZStreamPos64(reader.Get());
        unzCloseCurrentFile(reader.Get());
        if (libraryStart != *dataStart)
            Disagree("entry's data start", number);
    }
    if (number != directory.records.size())
        Disagree("number of records", number);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::string path = "/dev/shm/directory_walk_fuzz." + std::to_string(::getpid()) + ".zip";
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        std::abort();
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    for (const UINT codePage : { 1252u, 932u }) {
        SetNativeCodePage(codePage);
        const PackageDirectory directory = ReadPackageDirectory(path.c_str());
        ExtractionFailure failure;
        if (!directory.FirstProblem(failure))
            CompareRecords(path.c_str(), directory);
    }
    std::remove(path.c_str());
    return 0;
}
