// The OpenGL probe's answer as the launcher reads it: the driver's texts come through whole, and
// anything that is not exactly an answer is no answer.
#include "envcheck/opengl_answer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Encodes driver texts into an answer and decodes them again, then damages answers and expects no
// result. The helpers build answers by hand in the encoder's layout: a mark, then for each of the
// three texts a four-byte length, low byte first, and its bytes.
const OpenGLInfo kMesa { "Mesa", "llvmpipe (LLVM 15.0.6, 256 bits)",
    "4.5 (Compatibility Profile) Mesa 22.3.6" };

std::string Answer() { return EncodeOpenGLAnswer(kMesa); }

TEST(OpenGLAnswer, CarriesTheDriversTexts)
{
    // Empty texts and bytes outside ASCII must come back unchanged too.
    for (const OpenGLInfo& info : { kMesa, OpenGLInfo {}, OpenGLInfo { "\x8a\x94", "r\xff", "2.1" } }) {
        const auto decoded = DecodeOpenGLAnswer(EncodeOpenGLAnswer(info));
        ASSERT_TRUE(decoded.has_value()) << info.vendor.GetString();
        EXPECT_EQ(decoded->vendor, info.vendor);
        EXPECT_EQ(decoded->renderer, info.renderer);
        EXPECT_EQ(decoded->version, info.version);
    }
}

TEST(OpenGLAnswer, CutsAnOverlongText)
{
    const CString longText(std::string(kMaxOpenGLTextLength + 10, 'x').c_str());
    // The encoder has to do the cutting, since the decoder rejects a text over the limit.
    const auto decoded = DecodeOpenGLAnswer(EncodeOpenGLAnswer({ "v", longText, "4.5" }));
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(decoded->renderer.GetLength(), kMaxOpenGLTextLength);
    EXPECT_EQ(decoded->version, "4.5");
    EXPECT_LE(EncodeOpenGLAnswer({ longText, longText, longText }).size(), kMaxOpenGLAnswerSize);
}

// The answer's mark: what comes before the vendor's length.
std::string Mark() { return Answer().substr(0, Answer().find("Mesa") - 4); }

// Fills only the two low bytes, enough up to 65535: 4000 is 0x0FA0 and gives A0 0F 00 00.
std::string Length(unsigned value)
{
    return { static_cast<char>(value & 0xFF), static_cast<char>(value >> 8 & 0xFF), '\0', '\0' };
}

// One text of the given length and two empty ones.
std::string WithVendorOf(unsigned length)
{
    return Mark() + Length(length) + std::string(length, 'v') + Length(0) + Length(0);
}

std::string WithNulInVendor()
{
    std::string answer = EncodeOpenGLAnswer({ "Mx", "r", "4.5" });
    // Overwrites the "x", so the length of 2 stays right and the NUL is the only flaw.
    answer[answer.find("Mx") + 1] = '\0';
    return answer;
}

struct NonsenseCase {
    const char* name;
    std::string bytes;
};

// Built at start-up from kMesa through Answer(), so it must stay below kMesa in this file.
const NonsenseCase kNonsense[] = {
    { "nothing", "" },
    { "a text before the mark", "4.5 Mesa" + Answer() },
    { "only the mark", Mark() },
    { "cut short", Answer().substr(0, Answer().size() - 1) },
    { "something after it", Answer() + "x" },
    { "two answers", Answer() + Answer() },
    { "a length past the end", Mark() + Length(4000) + "Mesa" },
    { "a text over the limit", WithVendorOf(kMaxOpenGLTextLength + 1) },
    { "a NUL in a text", WithNulInVendor() },
};

TEST(OpenGLAnswer, NonsenseIsNoAnswer)
{
    // Shows that the hand-made layout is valid, so the same answer with one more byte fails for
    // its length alone.
    EXPECT_TRUE(DecodeOpenGLAnswer(WithVendorOf(kMaxOpenGLTextLength)).has_value()) << "the longest text";
    for (const NonsenseCase& c : kNonsense)
        EXPECT_FALSE(DecodeOpenGLAnswer(c.bytes).has_value()) << c.name;
}

} // namespace
