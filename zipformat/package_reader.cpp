#include "zipformat/package_reader.h"

ArchiveRead FileArchiveRead(CFile& archive)
{
    return [&archive](std::uint64_t offset, unsigned char* data, std::size_t size) -> std::size_t {
        try {
            archive.Seek(static_cast<LONGLONG>(offset), CFile::begin);
            return archive.Read(data, static_cast<unsigned>(size));
        } catch (const CFileException&) {
            return 0;
        }
    };
}

bool PackageReader::Open(const char* path)
{
    Close();
    m_reader.Reset(unzOpen64(path));
    if (!m_reader || !m_file.Open(path, CFile::modeRead)) {
        Close();
        return false;
    }
    m_bytes = &m_file;
    return true;
}

bool PackageReader::OpenStream(zlib_filefunc64_def& operations, CFile& stream)
{
    Close();
    m_reader.Reset(unzOpen2_64(nullptr, &operations));
    if (!m_reader)
        return false;
    m_bytes = &stream;
    return true;
}

void PackageReader::Close()
{
    m_reader.Reset();
    m_file.Close();
    m_bytes = nullptr;
}
