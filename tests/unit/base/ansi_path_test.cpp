#include "base/mbcs.h"

#include "tests/support/scratch_folder.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using fw::AnsiConversion;

constexpr char kLong[] = "C:\\Users\\x\\AppData\\Local\\Temp\\";
constexpr char kShort[] = "C:\\Users\\x\\APPDAT~1\\Local\\Temp\\";
// The longest path a MAX_PATH buffer holds, and one byte more.
const std::string kFittingText = "C:\\" + std::string(MAX_PATH - 4, 'a');
const std::string kTooLongText = kFittingText + "a";
const char* const kFitting = kFittingText.c_str();
const char* const kTooLong = kTooLongText.c_str();

TEST(AnsiPath, ChoosesTheFirstSpellingWithoutLossThatFits)
{
    struct Case {
        const char* name;
        AnsiConversion path;
        // nullptr: the system gave no short form.
        const char* shortForm;
        bool shortLossless;
        // nullptr: no spelling.
        const char* expected;
    };
    const Case cases[] = {
        { "carried as it is", { kLong, true }, kShort, true, kLong },
        { "carried, no short form", { kLong, true }, nullptr, false, kLong },
        { "lossy, short form carried", { kLong, false }, kShort, true, kShort },
        { "lossy, no short form", { kLong, false }, nullptr, false, nullptr },
        // Short names switched off: the system answers with the long, lossy form again.
        { "lossy, short form lossy too", { kLong, false }, kLong, false, nullptr },
        { "longest that fits", { kFitting, true }, kShort, true, kFitting },
        { "too long, short form fits", { kTooLong, true }, kShort, true, kShort },
        { "lossy, short form too long", { kLong, false }, kTooLong, true, nullptr },
    };
    for (const Case& c : cases) {
        std::optional<AnsiConversion> shortForm;
        if (c.shortForm)
            shortForm = AnsiConversion { c.shortForm, c.shortLossless };
        const std::optional<CString> expected
            = c.expected ? std::optional<CString>(c.expected) : std::nullopt;
        EXPECT_EQ(fw::ChooseAnsiSpelling(c.path, shortForm), expected) << c.name;
    }
}

std::wstring Wide(const CString& ansi)
{
    std::wstring wide(static_cast<std::size_t>(ansi.GetLength()), L'\0');
    const int length
        = ::MultiByteToWideChar(CP_ACP, 0, ansi, ansi.GetLength(), wide.data(), ansi.GetLength());
    wide.resize(static_cast<std::size_t>(length > 0 ? length : 0));
    return wide;
}

bool JapaneseCodePage() { return ::GetACP() == 932; }

TEST(AnsiPath, ToAnsiCountsEveryReplacedCharacterAsLoss)
{
    struct Case {
        const wchar_t* path;
        bool losslessIn932;
        bool losslessIn1252;
    };
    const Case cases[] = {
        { L"C:\\plain\\", true, true },
        { L"", true, true },
        { L"C:\\\u70b9\u7fa4\u30c7\u30fc\u30bf", true, false },
        // Code page 932 has no "ü" and would give "u" for it by best fit: another folder.
        { L"C:\\M\u00fcller", false, true },
        { L"C:\\\u00c6r\u00f8", false, true },
        // In neither: Hangul.
        { L"C:\\\ud55c\uae00", false, false },
    };
    for (const Case& c : cases) {
        const AnsiConversion ansi = fw::ToAnsi(c.path);
        const bool lossless = JapaneseCodePage() ? c.losslessIn932 : c.losslessIn1252;
        EXPECT_EQ(ansi.lossless, lossless) << ansi.text.GetString();
        if (lossless) {
            EXPECT_EQ(Wide(ansi.text), c.path) << ansi.text.GetString();
        }
    }
}

// A folder in the scratch folder named with characters the narrow calls cannot make; removed again.
class WideFolder {
public:
    WideFolder(const ScratchFolder& scratch, const wchar_t* name)
        : path_(Wide(scratch.Path()) + name)
    {
        created_ = ::CreateDirectoryW(path_.c_str(), nullptr) != FALSE;
    }
    ~WideFolder()
    {
        if (created_)
            ::RemoveDirectoryW(path_.c_str());
    }
    WideFolder(const WideFolder&) = delete;
    WideFolder& operator=(const WideFolder&) = delete;

    bool Created() const { return created_; }
    const std::wstring& Path() const { return path_; }

private:
    std::wstring path_;
    bool created_ = false;
};

TEST(AnsiPath, AFolderTheCodePageCannotSpellIsReachedByItsShortForm)
{
    ScratchFolder scratch;
    // One name the run's code page cannot spell: Japanese under 1252, "Müller" under 932.
    WideFolder folder(scratch, JapaneseCodePage() ? L"M\u00fcller" : L"\u70b9\u7fa4\u30c7\u30fc\u30bf");
    ASSERT_TRUE(folder.Created());
    const std::optional<CString> spelling = fw::AnsiPath(folder.Path() + L"\\");
    ASSERT_TRUE(spelling.has_value());
    EXPECT_EQ(spelling->Left(scratch.Path().GetLength()), scratch.Path());
    EXPECT_EQ(spelling->Right(1), "\\");
    EXPECT_EQ(spelling->Find('?'), -1) << spelling->GetString();
    EXPECT_TRUE(::CreateDirectoryA(*spelling + "inside", nullptr)) << spelling->GetString();
    const std::wstring inside = folder.Path() + L"\\inside";
    EXPECT_NE(::GetFileAttributesW(inside.c_str()), INVALID_FILE_ATTRIBUTES);
    ::RemoveDirectoryW(inside.c_str());
}

TEST(AnsiPath, APathTheCodePageCarriesStaysAsItIs)
{
    ScratchFolder scratch;
    // Not a short name itself: a short form would differ from it.
    const CString plain = scratch.AddFolder("a plain long name");
    EXPECT_EQ(fw::AnsiPath(Wide(plain)), std::optional<CString>(plain));
}

} // namespace
