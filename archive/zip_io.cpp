// skZipIO: construction, settings and the small queries both sides share.
#include "archive/zip_io.h"

#include "archive/zip_io_state.h"

#include "framework/mbcs.h"

#include <cstring>

skZipIO::skZipIO() : state_(std::make_unique<skZipIOState>())
{
    skZipIO::InitFileOperations();
}

skZipIO::~skZipIO()
{
    // Callers close first; closing here only keeps a forgotten handle from leaking.
    skZipIO::CloseUnzip();
    skZipIO::CloseZip();
}

void skZipIO::SetPassword(const char* password)
{
    state_->password = password;
}

void skZipIO::SetCompression(int level, bool recurse)
{
    state_->level = level;
    state_->recurse = recurse;
    state_->method = level != 0 ? Z_DEFLATED : 0;
}

CString skZipIO::GetCurrentName()
{
    return state_->currentName;
}

std::uint32_t skZipIO::GetCurrentSize(bool compressed)
{
    const unz_file_info64& info = state_->currentInfo;
    return static_cast<std::uint32_t>(compressed ? info.compressed_size : info.uncompressed_size);
}

bool skZipIO::EndsWithSeparator(const char* text)
{
    constexpr int kMaxWalk = 8192;
    const int length = static_cast<int>(strnlen(text, kMaxWalk));
    return fw::mbcs::EndsWith(text, length, '\\');
}

bool skZipIO::IsExcludedName(const char* name)
{
    return std::strspn(name, ".") == std::strlen(name);
}
