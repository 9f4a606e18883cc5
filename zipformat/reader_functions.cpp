#include "zipformat/reader_functions.h"

#include "base/mbcs.h"
#include "names/entry_names.h"
#include "zipformat/package_failure.h"

#include <cstring>

#include <windows.h>

namespace {

// General-purpose flag bit 11: the name is UTF-8 (7-Zip's UTF-8 option, most libraries for non-ASCII names).
constexpr uLong kUtf8NameFlag = 1u << 11;

// The UTF-8 name in the ANSI code page, or false when it is not valid UTF-8 or the code page cannot spell it
// whole: a name written with "?" in place of a character would be another file's name.
bool Utf8ToAnsi(const char* utf8, char (&ansi)[kEntryNameBufferSize])
{
    const std::optional<std::wstring> wide = fw::WideFromUtf8(utf8);
    if (!wide)
        return false;
    const fw::AnsiConversion converted = fw::ToAnsi(*wide);
    if (!converted.lossless || converted.text.GetLength() >= kEntryNameBufferSize)
        return false;
    std::memcpy(ansi, converted.text.GetString(), static_cast<std::size_t>(converted.text.GetLength()) + 1);
    return true;
}

} // namespace

int ConvertStoredName(const char* stored, std::size_t length, unsigned long flag, CString& name)
{
    char buffer[kEntryNameBufferSize] = {};
    // A name that fills the buffer is cut there, as the zip library cuts it.
    std::memcpy(buffer, stored, length < sizeof buffer - 1 ? length : sizeof buffer - 1);
    if (flag & kUtf8NameFlag) {
        char converted[kEntryNameBufferSize];
        if (!Utf8ToAnsi(buffer, converted))
            return kNameOutsideCodePage;
        std::memcpy(buffer, converted, sizeof buffer);
    }
    // No lead or trail byte of the double-byte code pages equals '/', so a byte walk is safe here.
    for (char* c = buffer; *c; ++c)
        if (*c == '/')
            *c = '\\';
    name = WithoutCurrentFolderParts(buffer);
    return UNZ_OK;
}
