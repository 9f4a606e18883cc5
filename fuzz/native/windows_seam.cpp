// The platform calls of the ZIP format and the name rules, natively: code pages 932 (through iconv) and
// 1252 (its table), UTF-8, and upper-casing as the invariant locale does it (one simple upper case per
// character).
#include <windows.h>

#include <cwctype>
#include <iconv.h>
#include <locale.h>
#include <strings.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// CP_ACP, GetACP and the lead-byte test all go by this value, so changing it through
// SetNativeCodePage affects every later ANSI conversion.
UINT g_codePage = 1252;
// A successful conversion does not clear this: it keeps the last error until a strict conversion
// fails or SetLastError replaces it.
DWORD g_lastError = 0;

// 0x80 to 0x9F of code page 1252; the rest is Latin-1.
constexpr wchar_t k1252High[32] = { 0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6,
    0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178 };

UINT Resolved(UINT codePage) { return codePage == CP_ACP ? g_codePage : codePage; }

// One character of code page 932 through iconv; false when the bytes stand for none.
bool Decode932(const char* bytes, std::size_t length, wchar_t& character)
{
    static iconv_t decoder = iconv_open("WCHAR_T", "CP932");
    char* in = const_cast<char*>(bytes);
    char* out = reinterpret_cast<char*>(&character);
    std::size_t inLeft = length;
    std::size_t outLeft = sizeof character;
    // The decoder is opened once and shared by later calls, so it is put back to its initial
    // state; a failed conversion before this one then leaves no trace.
    iconv(decoder, nullptr, nullptr, nullptr, nullptr);
    // Success also needs every given byte to be used up, because the caller advances by the whole
    // length.
    return iconv(decoder, &in, &inLeft, &out, &outLeft) != static_cast<std::size_t>(-1) && inLeft == 0;
}

bool Encode932(wchar_t character, std::string& text)
{
    static iconv_t encoder = iconv_open("CP932", "WCHAR_T");
    char bytes[4];
    char* in = reinterpret_cast<char*>(&character);
    char* out = bytes;
    std::size_t inLeft = sizeof character;
    std::size_t outLeft = sizeof bytes;
    iconv(encoder, nullptr, nullptr, nullptr, nullptr);
    if (iconv(encoder, &in, &inLeft, &out, &outLeft) == static_cast<std::size_t>(-1))
        return false;
    // Appends just the bytes that iconv produced, one or two for a character of this code page; on
    // failure `text` is left untouched for the caller to add its replacement.
    text.append(bytes, static_cast<std::size_t>(out - bytes));
    return true;
}

// The UTF-8 sequence at `text`: its character and length, or false for one that is not valid.
bool DecodeUtf8(const unsigned char* text, std::size_t left, wchar_t& character, std::size_t& used)
{
    const unsigned char lead = text[0];
    // The leading one bits of the first byte give the length. A continuation byte such as 0x82
    // fits no pattern and gets 0, which is refused below.
    std::size_t length = lead < 0x80 ? 1
        : (lead >> 5) == 6           ? 2
        : (lead >> 4) == 14          ? 3
        : (lead >> 3) == 30          ? 4
                                     : 0;
    if (length == 0 || length > left)
        return false;
    // The mask keeps the lead byte's payload bits. For E3 81 82 the length is 3, the mask 0x0F and
    // the start value 3; the loop then makes 0xC1 and finally 0x3042.
    std::uint32_t value = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if ((text[i] & 0xC0) != 0x80)
            return false;
        value = (value << 6) | (text[i] & 0x3F);
    }
    // Indexed by length, the smallest value that needs that many bytes. C0 80 decodes to 0, below
    // 0x80, and is refused as an overlong form; surrogates and values above 0x10FFFF are refused
    // too.
    constexpr std::uint32_t kShortest[] = { 0, 0, 0x80, 0x800, 0x10000 };
    if (value < kShortest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return false;
    // One wchar_t takes the whole value, so characters above 0xFFFF rely on the 32-bit wchar_t of
    // platforms such as Linux.
    character = static_cast<wchar_t>(value);
    used = length;
    return true;
}

void EncodeUtf8(std::uint32_t value, std::string& text)
{
    if (value < 0x80) {
        text += static_cast<char>(value);
        return;
    }
    constexpr unsigned char kLead[] = { 0, 0, 0xC0, 0xE0, 0xF0 };
    const int length = value < 0x800 ? 2 : value < 0x10000 ? 3 : 4;
    // The lead byte takes the top bits and each following byte six more. 0x20AC has length 3: 0xE0
    // | 2 gives E2, then come 82 and AC.
    text += static_cast<char>(kLead[length] | (value >> (6 * (length - 1))));
    for (int i = length - 2; i >= 0; --i)
        text += static_cast<char>(0x80 | ((value >> (6 * i)) & 0x3F));
}

} // namespace

void SetNativeCodePage(UINT codePage) { g_codePage = codePage; }

UINT GetACP() { return g_codePage; }

BOOL IsDBCSLeadByte(BYTE byte)
{
    // The gap between the two ranges holds the half-width katakana, which are single bytes. Under
    // 1252 no byte is a lead byte.
    return g_codePage == 932 && ((byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC));
}

int MultiByteToWideChar(UINT codePage, DWORD flags, const char* text, int length, wchar_t* wide, int size)
{
    codePage = Resolved(codePage);
    // A negative length means zero-terminated text, and the terminator is converted and counted
    // with the rest; with an explicit length no terminator is added.
    const std::size_t count = length < 0 ? std::strlen(text) + 1 : static_cast<std::size_t>(length);
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    const bool strict = (flags & MB_ERR_INVALID_CHARS) != 0;
    std::wstring converted;
    for (std::size_t at = 0; at < count;) {
        wchar_t character = 0;
        std::size_t used = 1;
        bool valid = true;
        if (codePage == CP_UTF8)
            valid = DecodeUtf8(bytes + at, count - at, character, used);
        else if (codePage == 932) {
            // A lead byte with nothing after it is tried alone; iconv finds it incomplete, so it
            // counts as invalid.
            used = IsDBCSLeadByte(bytes[at]) && at + 1 < count ? 2 : 1;
            valid = bytes[at] < 0x80 ? (character = bytes[at], true) : Decode932(text + at, used, character);
        } else
            character = bytes[at] >= 0x80 && bytes[at] < 0xA0 ? k1252High[bytes[at] - 0x80] : bytes[at];
        if (!valid) {
            if (strict) {
                g_lastError = 1113; // no mapping for the character
                return 0;
            }
            // Without the strict flag a bad sequence costs one replacement and one byte, so the
            // byte after a bad lead byte is read again as the start of a character.
            character = codePage == CP_UTF8 ? 0xFFFD : L'?';
            used = 1;
        }
        converted += character;
        at += used;
    }
    const int needed = static_cast<int>(converted.size());
    // Size 0 asks for the length alone and leaves `wide` untouched. A buffer that is too small
    // gets nothing at all, not a cut-off text.
    if (size == 0)
        return needed;
    if (size < needed)
        return 0;
    std::copy(converted.begin(), converted.end(), wide);
    return needed;
}

// The flags and the default character are ignored: whatever the code page lacks becomes '?', with
// no best-fit substitute, and is reported through usedDefault.
int WideCharToMultiByte(UINT codePage, DWORD, const wchar_t* wide, int length, char* text, int size,
    const char*, BOOL* usedDefault)
{
    codePage = Resolved(codePage);
    const std::size_t count = length < 0 ? std::wcslen(wide) + 1 : static_cast<std::size_t>(length);
    std::string converted;
    bool replaced = false;
    for (std::size_t at = 0; at < count; ++at) {
        const wchar_t character = wide[at];
        if (codePage == CP_UTF8) {
            EncodeUtf8(static_cast<std::uint32_t>(character), converted);
            continue;
        }
        if (character < 0x80) {
            converted += static_cast<char>(character);
            continue;
        }
        if (codePage == 932) {
            if (!Encode932(character, converted)) {
                converted += '?';
                replaced = true;
            }
            continue;
        }
        // The position in the table gives the byte: 0x2122 stands at index 25 and becomes 0x99.
        // Characters from 0xA0 to 0xFF are their own byte.
        const wchar_t* high = std::find(std::begin(k1252High), std::end(k1252High), character);
        if (high != std::end(k1252High))
            converted += static_cast<char>(0x80 + (high - k1252High));
        else if (character >= 0xA0 && character <= 0xFF)
            converted += static_cast<char>(character);
        else {
            converted += '?';
            replaced = true;
        }
    }
    if (usedDefault)
        *usedDefault = replaced;
    const int needed = static_cast<int>(converted.size());
    if (size == 0)
        return needed;
    if (size < needed)
        return 0;
    std::memcpy(text, converted.data(), converted.size());
    return needed;
}

// Upper-cases whatever the locale and flags say. Each character maps to exactly one, so source and
// target may be the same buffer, as EntryNameTree::Claim has it.
int LCMapStringW(DWORD, DWORD, const wchar_t* source, int length, wchar_t* target, int size)
{
    // A named locale keeps the result independent of the one the process runs in.
    static const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
    const int count = std::min(length, size);
    for (int i = 0; i < count; ++i)
        target[i] = static_cast<wchar_t>(towupper_l(static_cast<wint_t>(source[i]), utf8));
    return count;
}

// Returns 0, the platform's sign of failure, so no path has a short form here.
DWORD GetShortPathNameW(const wchar_t*, wchar_t*, DWORD) { return 0; }

DWORD GetLastError() { return g_lastError; }

void SetLastError(DWORD error) { g_lastError = error; }

int lstrcmpiA(const char* a, const char* b) { return strcasecmp(a, b); }
