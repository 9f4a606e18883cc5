// The bench itself: the UI driver finds a message box another process shows, reads it, presses its
// buttons and photographs it, in the user-interface language of the run.
#include "disk.h"
#include "message_box.h"
#include "messages.h"
#include "process.h"
#include "screenshot.h"
#include "text_encoding.h"
#include "window_find.h"

#include "tests/runner/skip_reasons.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <set>
#include <string>

namespace {

using uidriver::MessageBoxIcon;

// LANG is the only input. A value that starts with ja_JP calls for code page 932 and a Japanese
// interface; any other calls for 1252 and English, so a run in a third language fails here.
TEST(BenchSmoke, RunsInTheCodePageOfItsLanguage)
{
    const char* lang = std::getenv("LANG");
    ASSERT_NE(lang, nullptr);
    const bool japanese = std::string(lang).rfind("ja_JP", 0) == 0;
    EXPECT_EQ(::GetACP(), japanese ? 932u : 1252u);
    EXPECT_EQ(PRIMARYLANGID(::GetUserDefaultUILanguage()), japanese ? LANG_JAPANESE : LANG_ENGLISH);
}

struct MessageBoxCase {
    const char* name;
    const char* textUtf8;
    const char* titleUtf8;
    const char* icon;
    const char* buttons;
    MessageBoxIcon expectedIcon;
    std::size_t buttonCount;
    // Both the ID of the button to click and the exit code the fixture must end with, so the
    // "question" case checks that IDCANCEL comes back.
    int press;
};

// "表" and "ソ" end in the byte 0x5C in code page 932.
const MessageBoxCase kCases[] = {
    { "warning", "Bench check: two\nlines", "OFView bench", "warning", "ok", MessageBoxIcon::Warning, 1,
        IDOK },
    { "japanese", "表示できません。\nソフトを確認してください。", "ソフト表", "error", "ok",
        MessageBoxIcon::Error, 1, IDOK },
    { "question", "He said \"go\" to C:\\dir\\", "OFView bench", "question", "okcancel",
        MessageBoxIcon::Question, 2, IDCANCEL },
    { "information", "Done.", "OFView bench", "information", "yesno", MessageBoxIcon::Information, 2, IDYES },
    { "no-icon", "Plain.", "OFView bench", "none", "ok", MessageBoxIcon::None, 1, IDOK },
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name; without it a
// failure would show the bytes of the struct.
void PrintTo(const MessageBoxCase& c, std::ostream* out) { *out << c.name; }

class MessageBoxTest : public testing::TestWithParam<MessageBoxCase> { };

TEST_P(MessageBoxTest, IsFoundReadAndPressed)
{
    const MessageBoxCase& c = GetParam();
    // The fixture gets its text in the ANSI code page, so the "japanese" case cannot run under
    // 1252. The skip message has to start with kNotInThisRun, because SkipPolicy recognises an
    // accepted skip by that prefix.
    const auto text = uidriver::AnsiFromUtf8(c.textUtf8);
    const auto title = uidriver::AnsiFromUtf8(c.titleUtf8);
    if (!text || !title)
        GTEST_SKIP() << kNotInThisRun << "code page " << ::GetACP() << " cannot represent this text";

    auto fixture = uidriver::Process::Start(FIXTURE_MSGBOX_EXE, { *text, *title, c.icon, c.buttons });
    const HWND box = uidriver::WaitForMessageBox(fixture.Id());
    ASSERT_NE(box, nullptr) << "no message box appeared";

    const auto content = uidriver::ReadMessageBox(box);
    EXPECT_EQ(content.title, *title);
    EXPECT_EQ(content.text, *text);
    // Compared by name, so that a failure prints words instead of enumerator values.
    EXPECT_STREQ(uidriver::IconName(content.icon), uidriver::IconName(c.expectedIcon));
    EXPECT_EQ(content.buttons.size(), c.buttonCount);

    const std::string shot
        = uidriver::ScreenshotFile(SCREENSHOT_DIR, std::string("uidriver-msgbox-") + c.name);
    uidriver::SaveScreenshot(shot, box);
    const auto png = uidriver::ReadWholeFile(shot);
    ASSERT_TRUE(png.has_value());
    // The PNG signature shows the format only; ScreenshotShowsTheMessageBox looks at the picture's
    // content.
    EXPECT_EQ(png->substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));

    // Reading and photographing come before this click, which closes the box and ends the fixture.
    ASSERT_TRUE(uidriver::Click(::GetDlgItem(box, c.press)));
    ASSERT_TRUE(fixture.Wait()) << "the fixture did not end after the button was pressed";
    EXPECT_EQ(fixture.ExitCode(), static_cast<DWORD>(c.press));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MessageBoxTest, testing::ValuesIn(kCases), [](const testing::TestParamInfo<MessageBoxCase>& info) {
        // GoogleTest allows only letters, digits and underscores in these names, so "no-icon"
        // becomes "no_icon".
        std::string name = info.param.name;
        for (char& ch : name)
            if (ch == '-')
                ch = '_';
        return name;
    });

TEST(BenchSmoke, ScreenshotShowsTheMessageBox)
{
    auto fixture
        = uidriver::Process::Start(FIXTURE_MSGBOX_EXE, { "Screenshot", "OFView bench", "information" });
    const HWND box = uidriver::WaitForMessageBox(fixture.Id());
    ASSERT_NE(box, nullptr);
    const auto pixels = uidriver::CaptureWindow(box);
    std::set<std::uint32_t> colours;
    // Packs each pixel into one number, 0x12, 0x34, 0x56 becoming 0x123456, and stops before an
    // incomplete last triple.
    for (std::size_t i = 0; i + 2 < pixels.rgb.size(); i += 3)
        colours.insert(pixels.rgb[i] << 16 | pixels.rgb[i + 1] << 8 | pixels.rgb[i + 2]);
    // A frame, a face, text and an icon: a blank or black capture has one or two colours.
    EXPECT_GT(colours.size(), 8u);
    // No button is pressed here, so the process is ended by force, and the box must disappear with
    // it.
    fixture.Kill();
    EXPECT_TRUE(uidriver::WaitForNoWindow({ "#32770", {}, fixture.Id() }));
}

} // namespace
