#include "archive/reader_functions.h"

#include "archive/entry_extraction.h"

#include <cstring>
#include <vector>

#include <windows.h>

namespace {

constexpr unsigned kCopyBlock = 65536;
// General-purpose flag bit 11: the name is UTF-8 (7-Zip's UTF-8 option, most libraries for non-ASCII names).
constexpr uLong kUtf8NameFlag = 1u << 11;

// The UTF-8 name in the ANSI code page, or false when it is not valid UTF-8 or the code page cannot spell it
// whole: a name written with "?" in place of a character would be another file's name.
bool Utf8ToAnsi(const char* utf8, char (&ansi)[kEntryNameBufferSize])
{
    wchar_t wide[kEntryNameBufferSize];
    const int wideLength
        = ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8, -1, wide, kEntryNameBufferSize);
    if (wideLength == 0)
        return false;
    BOOL usedDefault = FALSE;
    const int length = ::WideCharToMultiByte(
        CP_ACP, WC_NO_BEST_FIT_CHARS, wide, -1, ansi, kEntryNameBufferSize, nullptr, &usedDefault);
    return length != 0 && !usedDefault;
}

} // namespace

int ReadCurrentRecord(unzFile reader, unz_file_info64& info, CString& name)
{
    char buffer[kEntryNameBufferSize] = {};
    const int status = unzGetCurrentFileInfo64(reader, &info, buffer, sizeof buffer, nullptr, 0, nullptr, 0);
    if (status != UNZ_OK)
        return status;
    // minizip leaves a name that fills the buffer unterminated.
    buffer[sizeof buffer - 1] = '\0';
    if (info.flag & kUtf8NameFlag) {
        char converted[kEntryNameBufferSize];
        if (!Utf8ToAnsi(buffer, converted))
            return kNameOutsideCodePage;
        std::memcpy(buffer, converted, sizeof buffer);
    }
    // No lead or trail byte of the double-byte code pages equals '/', so a byte walk is safe here.
    for (char* c = buffer; *c; ++c)
        if (*c == '/')
            *c = '\\';
    name = buffer;
    return UNZ_OK;
}

EntryCopy CopyCurrentEntry(unzFile reader, const char* password, ZPOS64_T size,
    const std::function<bool(const char* data, unsigned size)>& write, int* zipStatus)
{
    std::vector<char> buffer(kCopyBlock);
    const int opened
        = password && *password ? unzOpenCurrentFilePassword(reader, password) : unzOpenCurrentFile(reader);
    if (zipStatus)
        *zipStatus = opened;
    if (opened != UNZ_OK)
        return EntryCopy::NotOpened;
    EntryCopy result = EntryCopy::Complete;
    ZPOS64_T copied = 0;
    for (;;) {
        const int read = unzReadCurrentFile(reader, buffer.data(), kCopyBlock);
        if (read == 0) {
            // A damaged stream may end early; the zip library then skips the CRC-32 check.
            if (copied != size)
                result = EntryCopy::ReadFailed;
            break;
        }
        if (read < 0) {
            if (zipStatus)
                *zipStatus = read;
            result = EntryCopy::ReadFailed;
            break;
        }
        if (!write(buffer.data(), static_cast<unsigned>(read))) {
            result = EntryCopy::WriteFailed;
            break;
        }
        copied += static_cast<ZPOS64_T>(read);
    }
    const bool crcMatched = unzCloseCurrentFile(reader) != UNZ_CRCERROR;
    return result == EntryCopy::Complete && !crcMatched ? EntryCopy::CrcMismatch : result;
}
