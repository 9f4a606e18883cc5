// The check dialog in this process, made from the launcher's template 130 in the run's language: its
// probes without a window, its report with one, the colours of its rows and lists, and its message lines.
#include "envcheck/orbisfield_check_dlg.h"

#include "envcheck/opengl_info.h"
#include "base/resources.h"
#include "res/resource.h"
#include "run_language.h"
#include "tests/support/scratch_folder.h"

#include <windows.h>

#include <commctrl.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// Drives one dialog object per test, first through its checks without a window, then as a created
// dialog whose results are read back from the child controls by window messages. SetUp installs
// the OpenGL probe before a check can run, and Open creates the window, which fills the report and
// the message list. The 32-bit flag and the profile path must therefore be set before Open.
// Colours are tested by sending the drawing messages straight to the dialog and looking at the
// returned value and the device context or draw record.
const char* const kHardLimitProfile = "[PCTree]\r\nAllCount=200000001\r\n[Surface]\r\nTinCount=1\r\n";
// Exactly 100,000,000 points raises no warning of its own, so the single TIN is the only reason
// the dialog can list for this profile.
const char* const kTinProfile = "[PCTree]\r\nAllCount=100000000\r\n[Surface]\r\nTinCount=1\r\n";

// Lines each language shows for a message of the catalogue (the English one shows "**" for the
// 32-bit data limits).
std::vector<std::string> Lines(std::vector<const char*> japanese, std::vector<const char*> english)
{
    std::vector<std::string> lines;
    // The Japanese texts are UTF-8 in the source and go through Ansi, because the controls are
    // read with the A messages, which answer in the ANSI code page. The English ones are compared
    // as they stand.
    if (IsJapaneseRun())
        for (const char* line : japanese)
            lines.push_back(Ansi(line));
    else
        lines.assign(english.begin(), english.end());
    return lines;
}

std::vector<std::string> ListBoxLines(HWND listBox)
{
    std::vector<std::string> lines;
    const int count = static_cast<int>(::SendMessageA(listBox, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        // LB_GETTEXTLEN does not count the terminator. LB_GETTEXT writes it over the string's own
        // terminating NUL, so no extra byte is needed.
        std::string line(static_cast<std::size_t>(::SendMessageA(listBox, LB_GETTEXTLEN, i, 0)), '\0');
        ::SendMessageA(listBox, LB_GETTEXT, i, reinterpret_cast<LPARAM>(&line[0]));
        // The reported length may exceed the text when ANSI and Unicode are mixed, so the copy
        // through c_str() cuts the line at its first NUL.
        lines.push_back(line.c_str());
    }
    return lines;
}

// The row travels in the message's wParam and the column in the record. The buffer starts as
// zeros, so a cell that yields nothing reads as an empty string, and a text over 259 bytes is cut.
std::string ItemText(HWND listView, int item, int subItem)
{
    char text[260] = {};
    LVITEMA lvItem {};
    lvItem.iSubItem = subItem;
    lvItem.pszText = text;
    lvItem.cchTextMax = sizeof text;
    ::SendMessageA(listView, LVM_GETITEMTEXTA, item, reinterpret_cast<LPARAM>(&lvItem));
    return text;
}

// googletest builds a new fixture for each test, so flags, messages and profile files of one test
// do not reach the next.
class CheckDialog : public ::testing::Test {
protected:
    // The OpenGL probe as the launcher's probe process runs it, here in this process on the dialog.
    void SetUp() override
    {
        UseOwnResources();
        // The probe reads m_hWnd when it is called, not when it is installed, as no window exists
        // yet in SetUp. GetOpenGLInfo refuses a null window, so until Open has run the probe can
        // only answer nullopt.
        dialog_.SetOpenGLProbe([this]() -> std::optional<OpenGLInfo> {
            OpenGLInfo info;
            if (!GetOpenGLInfo(dialog_.m_hWnd, info.vendor, info.renderer, info.version))
                return std::nullopt;
            return info;
        });
    }

    // Makes the window; its initialisation runs the probes in report mode.
    void Open()
    {
        // The ASSERT macros return from the function they stand in, which is why Open must return
        // void.
        ASSERT_TRUE(dialog_.Create(IDD_ORBISFIELDCHECKDLG));
        ASSERT_NE(dialog_.m_listInfo.m_hWnd, nullptr);
        ASSERT_NE(dialog_.m_listMessage.m_hWnd, nullptr);
    }

    HWND Item(int id) const { return ::GetDlgItem(dialog_.m_hWnd, id); }
    // IsWindowVisible also needs every parent to be visible, so true means the dialog itself is
    // shown. A missing button gives false just like a hidden one.
    bool StartVisible() const { return ::IsWindowVisible(Item(IDOK)) != FALSE; }
    std::vector<std::string> MessageLines() const { return ListBoxLines(Item(IDC_LIST_MESSAGE)); }

    // Declared before the dialog, so it is destroyed after it and the profile file outlives the
    // object that holds its path.
    ScratchFolder folder_;
    CORBISFIELDCheckDlg dialog_;
};

TEST_F(CheckDialog, EvaluatesWithoutAWindowAndWritesNothing)
{
    dialog_.m_bWin32 = 1;
    dialog_.SetProfilePath(folder_.AddFile("profile.ini", kHardLimitProfile));
    EXPECT_EQ(dialog_.CheckOS(), CHECK_OK) << "the bench's Wine reports Windows 7 SP1";
    EXPECT_EQ(dialog_.CheckDisk(), CHECK_OK);
    EXPECT_EQ(dialog_.CheckOpenGL(nullptr), CHECK_BLOCKED);
    EXPECT_EQ(dialog_.CheckDataLimits(), CHECK_BLOCKED);
    // Two of the checks above were blocked, yet no text was gathered: without a window only the
    // verdicts come back.
    EXPECT_TRUE(dialog_.m_arrMessages.IsEmpty());
    EXPECT_EQ(dialog_.m_hWnd, nullptr);

    // The profile is still the one over the hard limit, so the flag alone turns the verdict from
    // blocked to OK.
    dialog_.m_bWin32 = 0;
    EXPECT_EQ(dialog_.CheckDataLimits(), CHECK_OK) << "the 64-bit viewer has no data limits";
}

TEST_F(CheckDialog, SetProfilePathTakesNullAsEmpty)
{
    dialog_.SetProfilePath("C:\\x\\profile.ini");
    // A path is set first, so that null has to clear an old value and not merely leave an empty
    // one.
    dialog_.SetProfilePath(nullptr);
    EXPECT_TRUE(dialog_.m_strProfilePath.IsEmpty());
}

TEST_F(CheckDialog, ReportsAPassingMachineInBlue)
{
    Open();
    const HWND report = Item(IDC_LIST_INFO);
    ASSERT_EQ(::SendMessageA(report, LVM_GETITEMCOUNT, 0, 0), 5);
    const std::vector<std::string> titles = { "OS",
        IsJapaneseRun() ? Ansi(u8"ディスク容量(C)") : "Disk capacity(C)",
        IsJapaneseRun() ? Ansi(u8"ベンダー") : "Vendor", IsJapaneseRun() ? Ansi(u8"レンダラー") : "Renderer",
        IsJapaneseRun() ? Ansi(u8"OpenGL バージョン") : "OpenGL version" };
    for (int row = 0; row < 5; ++row) {
        EXPECT_EQ(ItemText(report, row, 0), titles[row]) << "row " << row;
        EXPECT_FALSE(ItemText(report, row, 1).empty()) << "row " << row;
        // The item data is the mark the custom draw goes by; zero leaves the row in its normal
        // colour.
        EXPECT_EQ(dialog_.m_listInfo.GetItemData(row), 0u) << "row " << row;
    }
    // The expected suffix follows the pointer size of this test's own build, as the dialog runs in
    // the same process.
    const std::string bits = sizeof(void*) == 8 ? (IsJapaneseRun() ? Ansi(u8" (64ビット) ") : " (64 bit) ")
                                                : (IsJapaneseRun() ? Ansi(u8" (32ビット) ") : " (32 bit) ");
    EXPECT_EQ(ItemText(report, 0, 1), "Micrsoft Windows 7 ServicePack 1" + bits);
    // The disk's size depends on the machine, so only the unit is checked.
    const std::string disk = ItemText(report, 1, 1);
    EXPECT_TRUE(disk.find(" GB") != std::string::npos || disk.find(" TB") != std::string::npos) << disk;
    EXPECT_EQ(ItemText(report, 4, 1).substr(0, 4), "4.5 ") << "the bench's Mesa";
    // Masked, so further extended styles on the list do not fail the test.
    EXPECT_EQ(dialog_.m_listInfo.GetExtendedStyle() & (LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT),
        DWORD(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT));

    EXPECT_EQ(MessageLines(),
        Lines({ u8"ORBIS-FIELDが正常に動作する環境です。" },
            { "Orbis Field Processor is the environment that this application works properly." }));
    EXPECT_TRUE(dialog_.m_bAllClear);
    EXPECT_TRUE(StartVisible());
    EXPECT_NE(dialog_.m_bmpBanner.GetSafeHandle(), nullptr);
    // Read from the dialog, not from the focus, which other programs on the same display may take.
    EXPECT_EQ(::GetNextDlgTabItem(dialog_.m_hWnd, nullptr, FALSE), Item(IDCANCEL))
        << "Close is first in tab order";
}

TEST_F(CheckDialog, OverTheHardLimitHidesStart)
{
    dialog_.m_bWin32 = 1;
    dialog_.SetProfilePath(folder_.AddFile("profile.ini", kHardLimitProfile));
    Open();
    // 200,000,001 points is one over the limit. The Japanese heading holds a line break, so two
    // messages make three lines; each English message is "**", which makes two. The profile's TIN
    // adds no line, because a blocked verdict leaves the warnings out.
    EXPECT_EQ(MessageLines(),
        Lines({ u8"・以下の動作制限を超えているため起動できません。",
                  u8"\u300064ビット版のOSで動作させてください。",
                  u8"\u3000\u3000- 本データの点群数が2億点以上" },
            { "**", "**" }));
    EXPECT_FALSE(dialog_.m_bAllClear);
    EXPECT_FALSE(StartVisible());
    EXPECT_NE(Item(IDOK), nullptr) << "hidden, not destroyed";
}

TEST_F(CheckDialog, AWarningLeavesStartVisible)
{
    dialog_.m_bWin32 = 1;
    dialog_.SetProfilePath(folder_.AddFile("profile.ini", kTinProfile));
    Open();
    EXPECT_EQ(MessageLines(),
        Lines({ u8"・以下の理由により動作が安定しない可能性があります。",
                  u8"\u300064ビット版のOSで動作させることを推奨します。",
                  u8"\u3000\u3000- 本データに三角網、メッシュまたは画像データが存在" },
            { "**", "**" }));
    EXPECT_TRUE(StartVisible());
}

TEST_F(CheckDialog, CutsMessagesIntoLinesWithoutEmptyOnes)
{
    Open();
    ::SendMessageA(Item(IDC_LIST_MESSAGE), LB_RESETCONTENT, 0, 0);
    // Initialisation has already put its own text in the array and the list box. Both are emptied,
    // so FillMessageList shows only what is added here.
    dialog_.m_arrMessages.RemoveAll();
    // Cut at each line break this gives seven pieces, four of them empty, so "first", "  second "
    // and "third" remain. Spaces at either end are kept.
    dialog_.m_arrMessages.Add("\n\nfirst\n\n\n  second \nthird");
    dialog_.m_arrMessages.Add("fourth\n");
    dialog_.m_arrMessages.Add("\n");
    dialog_.m_arrMessages.Add(" fifth");
    dialog_.FillMessageList();
    EXPECT_EQ(
        MessageLines(), (std::vector<std::string> { "first", "  second ", "third", "fourth", " fifth" }));
}

// What the report's custom draw answers for a stage and a row's mark, and the text colour it sets.
struct DrawCase {
    DWORD stage;
    LPARAM mark;
    LRESULT result;
    // Expected clrText after the message; kUnchanged means the handler must not write it.
    COLORREF colour;
};

// Differs from both mark colours, so any write by the handler shows.
constexpr COLORREF kUnchanged = RGB(1, 2, 3);

// A list view asks in steps: the answer to the first stage requests a notice per item, the answer
// to that one a notice per subitem, and only there is the colour set. If an earlier step answered
// CDRF_DODEFAULT, the later ones would not come. The unknown mark 97 is drawn like an unmarked
// row.
const DrawCase kDrawCases[] = {
    { CDDS_PREPAINT, 0, CDRF_NOTIFYITEMDRAW, kUnchanged },
    { CDDS_ITEMPREPAINT, ROW_ERROR, CDRF_NOTIFYSUBITEMDRAW, kUnchanged },
    { CDDS_ITEMPREPAINT | CDDS_SUBITEM, ROW_ERROR, CDRF_NEWFONT, RGB(255, 0, 0) },
    { CDDS_ITEMPREPAINT | CDDS_SUBITEM, ROW_WARNING, CDRF_NEWFONT, RGB(255, 128, 0) },
    { CDDS_ITEMPREPAINT | CDDS_SUBITEM, 0, CDRF_DODEFAULT, kUnchanged },
    { CDDS_ITEMPREPAINT | CDDS_SUBITEM, 97, CDRF_DODEFAULT, kUnchanged },
    { CDDS_ITEMPOSTPAINT, ROW_ERROR, CDRF_DODEFAULT, kUnchanged },
    { CDDS_POSTPAINT, 0, CDRF_DODEFAULT, kUnchanged },
};

TEST_F(CheckDialog, ColoursMarkedRows)
{
    Open();
    for (const DrawCase& c : kDrawCases) {
        NMLVCUSTOMDRAW draw {};
        // The header is filled as the list view would fill it, so the dialog can recognise the
        // notice by its control and code.
        draw.nmcd.hdr.hwndFrom = Item(IDC_LIST_INFO);
        draw.nmcd.hdr.idFrom = IDC_LIST_INFO;
        draw.nmcd.hdr.code = NM_CUSTOMDRAW;
        draw.nmcd.dwDrawStage = c.stage;
        draw.nmcd.lItemlParam = c.mark;
        draw.clrText = kUnchanged;
        // For a dialog, SendMessage returns the result its procedure stored for the message, which
        // is the value the list view would act on.
        const LRESULT result
            = ::SendMessageA(dialog_.m_hWnd, WM_NOTIFY, IDC_LIST_INFO, reinterpret_cast<LPARAM>(&draw));
        EXPECT_EQ(result, c.result) << "stage " << std::hex << c.stage << " mark " << std::dec << c.mark;
        EXPECT_EQ(draw.clrText, c.colour)
            << "stage " << std::hex << c.stage << " mark " << std::dec << c.mark;
    }
}

TEST_F(CheckDialog, PaintsOnWhiteWithTheMessageListBlueOrRed)
{
    Open();
    const HDC dc = ::CreateCompatibleDC(nullptr);
    const HBRUSH white = static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH));
    // The background mode is reset in each round; otherwise the TRANSPARENT left by the static
    // control's message would carry over to the button's. The control passed is the Close button,
    // so the list box message is answered here without the message list's own colours.
    for (const UINT message : { WM_CTLCOLORDLG, WM_CTLCOLORSTATIC, WM_CTLCOLORBTN, WM_CTLCOLORLISTBOX }) {
        ::SetBkMode(dc, OPAQUE);
        EXPECT_EQ(reinterpret_cast<HBRUSH>(::SendMessageA(dialog_.m_hWnd, message,
                      reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(Item(IDCANCEL)))),
            white)
            << std::hex << message;
        EXPECT_EQ(::GetBkMode(dc), message == WM_CTLCOLORSTATIC ? TRANSPARENT : OPAQUE)
            << std::hex << message;
    }
    // The flag is flipped directly, without running the checks again. Mode and text colour are
    // reset for each value, so both must come from the handler.
    for (const BOOL allClear : { TRUE, FALSE }) {
        dialog_.m_bAllClear = allClear;
        ::SetBkMode(dc, OPAQUE);
        ::SetTextColor(dc, RGB(1, 2, 3));
        ::SendMessageA(dialog_.m_hWnd, WM_CTLCOLORLISTBOX, reinterpret_cast<WPARAM>(dc),
            reinterpret_cast<LPARAM>(Item(IDC_LIST_MESSAGE)));
        EXPECT_EQ(::GetTextColor(dc), allClear ? RGB(0, 5, 255) : RGB(255, 5, 0));
        EXPECT_EQ(::GetBkMode(dc), TRANSPARENT);
    }
    ::DeleteDC(dc);
}

} // namespace
