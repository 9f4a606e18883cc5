// The dialog templates of the built launcher, read back per language and compared field by field.
#include "dialog_template.h"
#include "exe_resources.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr WORD kJapanese = 1041;
constexpr WORD kEnglishUs = 1033;
constexpr WORD kEnglishUk = 2057;

// Shared by controls that need no id of their own, so controls are compared by position and not
// looked up by id.
constexpr DWORD kNoId = 0xFFFFFFFF;
// Templates store the predefined window classes as ordinals: 0x0080 is a button, 0x0082 a static
// control and 0x0083 a list box.
const NameOrOrdinal kButton { 0x0080, L"" };
const NameOrOrdinal kStatic { 0x0082, L"" };
const NameOrOrdinal kListBox { 0x0083, L"" };

NameOrOrdinal Named(const wchar_t* name) { return { 0, name }; }

// A control's text can be a resource number instead of a string; the static controls here name
// their icon or bitmap that way.
NameOrOrdinal Resource(WORD id) { return { id, L"" }; }

// Extended style, help id and creation data have no field here, because the test requires them to
// be zero or empty for every control.
struct ExpectedControl {
    DWORD id;
    NameOrOrdinal windowClass;
    NameOrOrdinal text;
    DWORD style;
    DialogRect rect;
};

// No x and y: the test expects each dialog at 0,0. Every style listed below includes DS_SETFONT
// (0x40), without which the parser would leave typeface, size, weight and charset at their
// defaults.
struct ExpectedDialog {
    WORD id;
    WORD language;
    DWORD style;
    DWORD exStyle;
    short cx, cy;
    std::wstring caption;
    std::wstring typeface;
    WORD pointSize, weight;
    BYTE charset;
    std::vector<ExpectedControl> controls;
};

const std::wstring kNotice = L"Copyright (C) ORBIS-FIELD Project";

// The parameters are what differs between the languages; positions, font and the remaining texts
// are common to both.
ExpectedDialog About(WORD language, short cx, DWORD style, const wchar_t* caption, short iconWidth)
{
    return { 101, language, style, 0, cx, 62, caption, L"MS UI Gothic", 9, 0, 1,
        {
            { kNoId, kStatic, Resource(6001), 0x50000003, { 14, 14, iconWidth, 20 } },
            { kNoId, kStatic, Named(L"OFViewOpen, Version 1.0"), 0x50020080, { 42, 14, 114, 8 } },
            { kNoId, kStatic, Named(kNotice.c_str()), 0x50020000, { 42, 26, 114, 8 } },
            { IDOK, kButton, Named(L"OK"), 0x50030001, { 113, 41, 50, 14 } },
        } };
}

// Both languages share one geometry, so only the three texts vary.
ExpectedDialog Progress(WORD language, const wchar_t* caption, const wchar_t* message, const wchar_t* cancel)
{
    return { 102, language, 0x80C40040, 0x00040000, 133, 51, caption, L"メイリオ", 9, 400, 128,
        {
            { kNoId, kStatic, Named(message), 0x50020001, { 7, 7, 119, 10 } },
            { 1000, Named(L"msctls_progress32"), Named(L""), 0x50800001, { 7, 17, 119, 13 } },
            { 1002, Named(L"MfcButton"), Named(cancel), 0x50010000, { 41, 30, 50, 14 } },
        } };
}

// The order of the controls is part of the expectation, since it sets their tab and stacking
// order. The picture therefore has to stay between the unnamed group control and the start button.
ExpectedDialog Check(WORD language, const wchar_t* caption, const wchar_t* close, const wchar_t* start,
    short startX, const ExpectedControl& picture)
{
    return { 130, language, 0x90C000C0, 0x00040000, 311, 174, caption, L"メイリオ", 9, 400, 128,
        {
            { IDCANCEL, kButton, Named(close), 0x50010001, { 255, 162, 50, 10 } },
            { 1001, kButton, Named(L""), 0x5801000B, { 0, 0, 311, 32 } },
            { 1002, Named(L"SysListView32"), Named(L""), 0x5081C801, { 5, 36, 301, 56 } },
            { kNoId, kButton, Named(L""), 0x50000007, { 5, 88, 301, 62 } },
            picture,
            { IDOK, kButton, Named(start), 0x50010001, { startX, 162, 50, 10 } },
            { 1003, kListBox, Named(L""), 0x50214101, { 8, 94, 296, 53 } },
        } };
}

// The US and British user interfaces share one English layout.
ExpectedDialog EnglishCheck(WORD language)
{
    // The picture's style lacks WS_VISIBLE (0x10000000), which the Japanese 0x5000000E has, and
    // its text names no bitmap.
    return Check(language, L"Confirm operating environment of the Orbis Field Processor", L"Close", L"Start",
        203, { kNoId, kStatic, Named(L""), 0x4800000E, { 7, 152, 13, 9 } });
}

const std::vector<ExpectedDialog>& ExpectedDialogs()
{
    // Built on the first call and kept for the whole run, so the returned reference stays valid.
    // The constants it uses are defined above it and are initialised in that order.
    static const std::vector<ExpectedDialog> dialogs = {
        About(kJapanese, 170, 0x80C800C8, L"バージョン情報 OFViewOpen", 21),
        About(kEnglishUs, 173, 0x80C800C0, L"Version Information OFViewOpen", 20),
        Progress(kJapanese, L"ビューアー展開", L"OFView.qpkを展開しています...", L"中止"),
        Progress(kEnglishUs, L"Extract viewer", L"Extracting OFView.qpk...", L"Cancel"),
        Check(kJapanese, L"ORBIS-FIELDビューアー 動作環境の確認", L"終了", L"起動", 204,
            { kNoId, kStatic, Resource(7003), 0x5000000E, { 7, 152, 153, 20 } }),
        EnglishCheck(kEnglishUs),
        EnglishCheck(kEnglishUk),
    };
    return dialogs;
}

// Window classes are looked up without regard to case, and resource compilers may store a class name in
// capitals; the ordinal-or-name kind must still match.
bool SameClass(const NameOrOrdinal& expected, const NameOrOrdinal& actual)
{
    // A name has ordinal 0, so an ordinal never matches a name: 0x0080 against "Button" compares
    // 128 with 0 and fails.
    if (expected.ordinal || actual.ordinal)
        return expected.ordinal == actual.ordinal;
    // The -1 lengths mean NUL-terminated strings and TRUE ignores case, so "MfcButton" matches
    // "MFCBUTTON".
    return ::CompareStringOrdinal(expected.name.c_str(), -1, actual.name.c_str(), -1, TRUE) == CSTR_EQUAL;
}

class DialogTemplates : public ::testing::TestWithParam<ExpectedDialog> {
protected:
    ExeResources exe_;
};

TEST_P(DialogTemplates, MatchTheLayout)
{
    const ExpectedDialog& expected = GetParam();
    // The parser copies everything it keeps, so the temporary bytes from Find may go once this
    // statement ends.
    const auto dialog = ParseDialogTemplate(exe_.Find(RT_DIALOG, expected.id, expected.language));
    ASSERT_TRUE(dialog) << "no complete extended template";

    EXPECT_EQ(dialog->helpId, 0u);
    EXPECT_EQ(dialog->style, expected.style);
    EXPECT_EQ(dialog->exStyle, expected.exStyle);
    // The extra parentheses keep the macro from splitting the braces at their commas.
    EXPECT_EQ(dialog->rect, (DialogRect { 0, 0, expected.cx, expected.cy }));
    EXPECT_EQ(dialog->menu, NameOrOrdinal {});
    EXPECT_EQ(dialog->windowClass, NameOrOrdinal {});
    EXPECT_EQ(dialog->caption, expected.caption);
    EXPECT_EQ(dialog->typeface, expected.typeface);
    EXPECT_EQ(dialog->pointSize, expected.pointSize);
    EXPECT_EQ(dialog->weight, expected.weight);
    EXPECT_EQ(dialog->italic, 0);
    EXPECT_EQ(dialog->charset, expected.charset);

    // An assertion rather than an expectation, because the loop indexes both lists by the same i.
    ASSERT_EQ(dialog->controls.size(), expected.controls.size());
    for (std::size_t i = 0; i < expected.controls.size(); ++i) {
        SCOPED_TRACE("control " + std::to_string(i));
        const DialogControl& control = dialog->controls[i];
        const ExpectedControl& want = expected.controls[i];
        EXPECT_EQ(control.id, want.id);
        // Compared through SameClass, while the text below must match exactly, case included.
        EXPECT_TRUE(SameClass(want.windowClass, control.windowClass)) << control.windowClass;
        EXPECT_EQ(control.text, want.text);
        // Style values are listed in hexadecimal above, so a mismatch is printed the same way.
        EXPECT_EQ(control.style, want.style) << std::hex << control.style;
        EXPECT_EQ(control.exStyle, 0u);
        EXPECT_EQ(control.helpId, 0u);
        EXPECT_EQ(control.rect, want.rect);
        EXPECT_TRUE(control.creationData.empty());
    }
}

std::string DialogName(const ::testing::TestParamInfo<ExpectedDialog>& info)
{
    // Dialog and language together make the name unique, as in Dialog130Language2057.
    return "Dialog" + std::to_string(info.param.id) + "Language" + std::to_string(info.param.language);
}

INSTANTIATE_TEST_SUITE_P(Launcher, DialogTemplates, ::testing::ValuesIn(ExpectedDialogs()), DialogName);

// The About and progress dialogs have no British variant: the platform's fallback picks among those that
// exist. The check dialog's US variant is the British one, byte for byte.
TEST(DialogLanguages, OnlyTheListedVariantsExist)
{
    const ExeResources exe;
    // Find gives an empty result for a language that is absent instead of falling back to another,
    // which is what lets this test see a missing variant.
    EXPECT_TRUE(exe.Find(RT_DIALOG, 101, kEnglishUk).empty());
    EXPECT_TRUE(exe.Find(RT_DIALOG, 102, kEnglishUk).empty());
    // Comparing raw bytes also covers what the parser does not keep, such as the padding between
    // controls. That the two are present and complete is checked by MatchTheLayout.
    EXPECT_EQ(exe.Find(RT_DIALOG, 130, kEnglishUs), exe.Find(RT_DIALOG, 130, kEnglishUk));
}

} // namespace
