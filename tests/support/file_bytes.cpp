/*
 * Moves whole files to and from byte strings in binary mode, so that line endings and zero bytes
 * pass unchanged.
 */
#include "file_bytes.h"

#include <windows.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

void WriteBytes(const char* path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error(std::string("cannot write ") + path);
}

std::string ReadBytes(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Folders count too: any path whose attributes can be read exists.
bool Exists(const char* path) { return ::GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES; }
