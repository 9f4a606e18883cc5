/*
 * Packs three driver texts into one byte string and unpacks them again. The string is a fixed
 * mark, then vendor, renderer and version, each behind a four-byte length. AppendText and ReadText
 * mirror each other, so a change to the order or the length form must be made on both sides.
 */
#include "envcheck/opengl_answer.h"

#include <cstdint>
#include <cstring>

namespace {

constexpr char kMark[] = "OFViewOpen OpenGL 1\n";
constexpr std::size_t kMarkLength = sizeof kMark - 1;
constexpr std::size_t kLengthBytes = 4;

void AppendText(std::string& answer, const CString& text)
{
    // The cut length is the one written, so it matches the bytes that follow. It goes low byte
    // first: 300 (0x12C) becomes 2C 01 00 00.
    const std::uint32_t length = static_cast<std::uint32_t>(
        text.GetLength() < kMaxOpenGLTextLength ? text.GetLength() : kMaxOpenGLTextLength);
    for (std::size_t i = 0; i < kLengthBytes; ++i)
        answer.push_back(static_cast<char>((length >> (8 * i)) & 0xFF));
    answer.append(text.GetString(), length);
}

// Reads one text at `offset` and moves past it; false when the answer holds no such text.
bool ReadText(const std::string& answer, std::size_t& offset, CString& text)
{
    // The subtraction cannot wrap: offset starts behind a mark matched in full and moves only past
    // bytes already checked.
    if (answer.size() - offset < kLengthBytes)
        return false;
    std::uint32_t length = 0;
    // Without the cast to unsigned char, a byte of 0x80 or more could be sign-extended and spoil
    // the higher bytes.
    for (std::size_t i = 0; i < kLengthBytes; ++i)
        length |= static_cast<std::uint32_t>(static_cast<unsigned char>(answer[offset + i])) << (8 * i);
    offset += kLengthBytes;
    if (length > static_cast<std::uint32_t>(kMaxOpenGLTextLength) || answer.size() - offset < length)
        return false;
    const char* begin = answer.data() + offset;
    if (std::memchr(begin, '\0', length))
        return false;
    text = CString(begin, static_cast<int>(length));
    offset += length;
    return true;
}

} // namespace

std::string EncodeOpenGLAnswer(const OpenGLInfo& info)
{
    std::string answer(kMark, kMarkLength);
    AppendText(answer, info.vendor);
    AppendText(answer, info.renderer);
    AppendText(answer, info.version);
    return answer;
}

std::optional<OpenGLInfo> DecodeOpenGLAnswer(const std::string& answer)
{
    if (answer.compare(0, kMarkLength, kMark) != 0)
        return std::nullopt;
    std::size_t offset = kMarkLength;
    OpenGLInfo info;
    if (!ReadText(answer, offset, info.vendor) || !ReadText(answer, offset, info.renderer)
        || !ReadText(answer, offset, info.version) || offset != answer.size())
        return std::nullopt;
    return info;
}
