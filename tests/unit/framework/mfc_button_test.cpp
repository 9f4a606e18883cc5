// The framework's push button: its settings text, the settings reaching it from the dialog
// initialisation data, and how it draws itself.
#include "probe_dialog.h"

#include "framework/mfc_button.h"
#include "base/unique_handle.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// One settings text and the two values expected from it; the name becomes the last part of the
// test's name, so it may hold only letters, digits and underscores and must not repeat.
struct SettingsCase {
    const char* name;
    const char* text;
    bool threeD;
    bool autosize;
};

class MfcButtonSettingsText : public ::testing::TestWithParam<SettingsCase> { };

TEST_P(MfcButtonSettingsText, Reads)
{
    const SettingsCase& c = GetParam();
    const fw::MfcButtonSettings settings = fw::ParseMfcButtonSettings(c.text);
    EXPECT_EQ(settings.threeD, c.threeD);
    EXPECT_EQ(settings.autosize, c.autosize);
}

// A tag counts only when its opening and closing marks stand in that order; otherwise the setting
// keeps its default, threeD true and autosize false. "UnclosedTag" and "CloseTagBeforeOpenTag"
// both hold a Style of 1 that would make the button flat if it were taken, yet threeD stays true.
// "EmptyStyle" differs from a missing tag: its value is found but empty, and that gives flat.
// "FlatAndSized" puts Autosize before Style, so the order of the tags must not matter.
const SettingsCase kSettingsCases[] = {
    { "ProgressDialogCancel",
        "<MFCButton_Style>4</MFCButton_Style><MFCButton_Autosize>FALSE</MFCButton_Autosize>"
        "<MFCButton_Tooltip></MFCButton_Tooltip><MFCButton_FullTextTool>TRUE</MFCButton_FullTextTool>"
        "<MFCButton_CursorType>11</MFCButton_CursorType><MFCButton_ImageType>8</MFCButton_ImageType>"
        "<MFCButton_ImageOnTop>FALSE</MFCButton_ImageOnTop><MFCButton_ImageOnRight>FALSE</"
        "MFCButton_ImageOnRight>",
        true, false },
    { "Empty", "", true, false },
    { "FlatAndSized", "<MFCButton_Autosize>TRUE</MFCButton_Autosize><MFCButton_Style>1</MFCButton_Style>",
        false, true },
    { "UnclosedTag", "<MFCButton_Style>1<MFCButton_Autosize>TRUE", true, false },
    { "CloseTagBeforeOpenTag", "</MFCButton_Style><MFCButton_Style>1", true, false },
    { "EmptyStyle", "<MFCButton_Style></MFCButton_Style>", false, false },
};

INSTANTIATE_TEST_SUITE_P(Texts, MfcButtonSettingsText, ::testing::ValuesIn(kSettingsCases),
    [](const ::testing::TestParamInfo<SettingsCase>& info) { return std::string(info.param.name); });

// The optional keeps two answers apart: an engaged but empty value for a closed tag with nothing
// inside, and no value for a tag that is never closed. The "EmptyStyle" and "UnclosedTag" settings
// cases depend on this difference.
TEST(FindTaggedValue, EmptyValueIsThereButEmpty)
{
    const auto value = fw::FindTaggedValue("<MFCButton_Tooltip></MFCButton_Tooltip>", "MFCButton_Tooltip");
    ASSERT_TRUE(value.has_value());
    EXPECT_TRUE(value->empty());
    EXPECT_FALSE(fw::FindTaggedValue("<MFCButton_Tooltip>", "MFCButton_Tooltip").has_value());
}

SIZE WindowSize(HWND window)
{
    // Zeroed first, so that a window that cannot be measured gives 0 by 0 and not leftover stack
    // values.
    RECT rect {};
    ::GetWindowRect(window, &rect);
    return { rect.right - rect.left, rect.bottom - rect.top };
}

TEST(MfcButton, TakesItsSettingsFromTheDialogInitialisationData)
{
    CProbeDlg dialog;
    ASSERT_TRUE(dialog.Create(IDD_PROBE));
    // Both buttons have the same height in the template; only the self-sizing one changed its size, to
    // fit its text, which is wider than its 20 template units.
    const SIZE fixed = WindowSize(::GetDlgItem(dialog.m_hWnd, IDC_FRAMEWORK_BUTTON));
    const SIZE sized = WindowSize(::GetDlgItem(dialog.m_hWnd, IDC_SIZED_BUTTON));
    // MapDialogRect turns template units into pixels by the dialog's own font, so the expected
    // width follows the font and is not a fixed number of pixels.
    RECT templateRect { 0, 0, 20, 14 };
    ::MapDialogRect(dialog.m_hWnd, &templateRect);
    EXPECT_GT(sized.cx, templateRect.right);
    EXPECT_NE(sized.cy, fixed.cy);
}

// The colours of the button's pixels, drawn by the button itself into a bitmap.
std::vector<COLORREF> Render(HWND button)
{
    // The whole window's size, frame included, is used for the bitmap.
    const SIZE size = WindowSize(button);
    BITMAPINFO info {};
    // The negative height makes the rows run from the top down, and 32 bits a pixel leave no
    // padding between rows. The pixels are therefore one unbroken run of cx * cy values: a 75 by
    // 23 button gives 1725.
    info.bmiHeader = { sizeof(BITMAPINFOHEADER), size.cx, -size.cy, 1, 32, BI_RGB, 0, 0, 0, 0, 0 };
    void* bits = nullptr;
    // The bitmap owns the memory that bits points to, so the pixels are copied out before this
    // handle goes at the end of the function.
    const fw::UniqueGdiObject bitmap(::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    const HDC dc = ::CreateCompatibleDC(nullptr);
    // Kept to be selected back before the DC is deleted: a bitmap still selected into a DC cannot
    // be deleted.
    const HGDIOBJ previous = ::SelectObject(dc, bitmap.Get());
    ::SendMessageW(button, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
    ::GdiFlush();
    std::vector<COLORREF> pixels;
    // GDI may batch its drawing, so these bits are complete only after the GdiFlush above. A DIB
    // pixel is 0x00RRGGBB while a COLORREF is 0x00BBGGRR, hence the shifts: 0x00F0A010 becomes
    // RGB(0xF0, 0xA0, 0x10).
    const auto* p = static_cast<const std::uint32_t*>(bits);
    for (LONG i = 0; i < size.cx * size.cy; ++i)
        pixels.push_back(RGB((p[i] >> 16) & 0xFF, (p[i] >> 8) & 0xFF, p[i] & 0xFF));
    ::SelectObject(dc, previous);
    ::DeleteDC(dc);
    return pixels;
}

// Only exact matches count, so the blended shades at the edges of smoothed text are left out.
int Count(const std::vector<COLORREF>& pixels, COLORREF colour)
{
    int n = 0;
    for (COLORREF c : pixels)
        n += c == colour;
    return n;
}

TEST(MfcButton, DrawsItsTextAndGreysWhenDisabled)
{
    CProbeDlg dialog;
    ASSERT_TRUE(dialog.Create(IDD_PROBE));
    const HWND button = ::GetDlgItem(dialog.m_hWnd, IDC_FRAMEWORK_BUTTON);
    // The button types are values and not separate bits, so the type is masked out and compared
    // whole.
    EXPECT_EQ(::GetWindowLongW(button, GWL_STYLE) & BS_TYPEMASK, BS_OWNERDRAW);
    const COLORREF text = ::GetSysColor(COLOR_BTNTEXT);
    const COLORREF grey = ::GetSysColor(COLOR_GRAYTEXT);
    // With both colours the same, the counts below could not tell enabled text from disabled text.
    ASSERT_NE(text, grey);

    const std::vector<COLORREF> enabled = Render(button);
    EXPECT_GT(Count(enabled, ::GetSysColor(COLOR_BTNFACE)), 0) << "the face";
    const int enabledText = Count(enabled, text);
    ::EnableWindow(button, FALSE);
    const std::vector<COLORREF> disabled = Render(button);
    // The frame's darkest line may share the text colour; the text adds to it only when enabled.
    EXPECT_GT(enabledText, Count(disabled, text));
    EXPECT_GT(Count(disabled, grey), Count(enabled, grey));
}

TEST(MfcButton, KeepsTheFontItIsGiven)
{
    CProbeDlg dialog;
    ASSERT_TRUE(dialog.Create(IDD_PROBE));
    const HWND button = ::GetDlgItem(dialog.m_hWnd, IDC_FRAMEWORK_BUTTON);
    // A stock object belongs to the system, so the test has nothing to delete afterwards.
    const HFONT font = static_cast<HFONT>(::GetStockObject(SYSTEM_FONT));
    ::SendMessageW(button, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    EXPECT_EQ(::SendMessageW(button, WM_GETFONT, 0, 0), reinterpret_cast<LRESULT>(font));
}

} // namespace
