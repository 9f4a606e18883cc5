// The progress dialog and the About box, made from the launcher's own resources in the language of the
// run, driven in this process.
#include "ui/ofviewopen_dlg.h"

#include "base/resources.h"
#include "framework/winapp.h"
#include "res/resource.h"

#include "messages.h"
#include "screenshot.h"
#include "window_find.h"

#include <windows.h>

#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

// Only the primary language is compared, so a regional variant of Japanese counts as Japanese too.
bool Japanese() { return PRIMARYLANGID(::GetUserDefaultUILanguage()) == LANG_JAPANESE; }

std::string LanguageTag() { return Japanese() ? "ja" : "en"; }

std::wstring AboutItemText()
{
    return Japanese() ? L"バージョン情報 OFViewOpen(&A)..." : L"Version Information OFViewOpen(&A)...";
}

std::wstring AboutCaption()
{
    return Japanese() ? L"バージョン情報 OFViewOpen" : L"Version Information OFViewOpen";
}

std::wstring TextOf(HWND window)
{
    wchar_t text[256] = {};
    ::GetWindowTextW(window, text, 256);
    return text;
}

std::string ScreenshotPath(const char* name)
{
    // The language is part of the name, so runs in different languages keep separate pictures:
    // "about" gives ui-about-ja.png or ui-about-en.png.
    return std::string(SCREENSHOT_DIR) + "/ui-" + name + "-" + LanguageTag() + ".png";
}

// Dispatches what is queued for this thread's windows.
void DrainMessages()
{
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
        ::DispatchMessageW(&msg);
}

// Captures windows of this thread: the capture runs beside while this thread keeps painting. The error,
// or nothing.
std::string WhileThisThreadPaints(const std::function<void()>& capture)
{
    std::atomic<bool> done { false };
    std::string error;
    // An exception that left the thread's function would end the whole test program, so it is
    // handed back as text. done is set after the catch, so a failed capture ends the loop below as
    // well.
    std::thread camera([&] {
        try {
            capture();
        } catch (const std::exception& e) {
            error = e.what();
        }
        done = true;
    });
    // The end of the capture queues no message here, so each wait is cut off after 20 ms and done
    // is looked at again.
    while (!done) {
        DrainMessages();
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
    camera.join();
    return error;
}

// The resources come from this test program, which carries the launcher's.
struct ResourcesOfThisProgram {
    ResourcesOfThisProgram() { fw::SetInstanceHandle(::GetModuleHandleW(nullptr)); }
};

// Gives dialog windows a system menu, as a platform that always offers one would.
LRESULT CALLBACK AddSystemMenu(int code, WPARAM wParam, LPARAM lParam)
{
    // At this point the window exists but has not yet had its creation messages, so a style added
    // now is in place before the dialog's own initialization runs.
    if (code == HCBT_CREATEWND) {
        const HWND window = reinterpret_cast<HWND>(wParam);
        wchar_t className[16] = {};
        ::GetClassNameW(window, className, 16);
        // #32770 is the system's class for dialogs; the controls created inside one pass through
        // this hook too and are left as they are.
        if (std::wstring(className) == L"#32770") {
            reinterpret_cast<const CBT_CREATEWNDW*>(lParam)->lpcs->style |= WS_SYSMENU;
            ::SetWindowLongPtrW(window, GWL_STYLE, ::GetWindowLongPtrW(window, GWL_STYLE) | WS_SYSMENU);
        }
    }
    // The result decides whether the window may be created, so the answer of the next hook is
    // passed on.
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

class ProgressDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        app_.m_pMainWnd = &dialog_;
        ASSERT_TRUE(dialog_.Create(IDD_OFVIEWOPEN_DIALOG, nullptr));
    }

    HWND Dialog() const { return dialog_.m_hWnd; }
    HWND CancelButton() const { return ::GetDlgItem(dialog_.m_hWnd, IDC_BUTTON_CANCEL); }

    // The order of these members matters. The instance handle is set before the application and
    // dialog objects are constructed, and the dialog is destroyed before the application object
    // that points to it.
    ResourcesOfThisProgram resources_;
    CWinApp app_;
    COFViewOpenDlg dialog_;
};

TEST_F(ProgressDialog, IsCreatedHiddenWithItsProgressBarBound)
{
    EXPECT_FALSE(::IsWindowVisible(Dialog()));
    EXPECT_EQ(dialog_.m_bCancel, 0);
    ASSERT_NE(dialog_.m_progress.m_hWnd, nullptr);
    EXPECT_EQ(dialog_.m_progress.m_hWnd, ::GetDlgItem(Dialog(), IDC_PROGRESS));
    // Nothing has set a range yet, so these are the limits a progress bar starts with, 0 to 100.
    PBRANGE range {};
    ::SendMessageW(dialog_.m_progress.m_hWnd, PBM_GETRANGE, FALSE, reinterpret_cast<LPARAM>(&range));
    EXPECT_EQ(range.iLow, 0);
    EXPECT_EQ(range.iHigh, 100);
    EXPECT_EQ(::SendMessageW(dialog_.m_progress.m_hWnd, PBM_GETPOS, 0, 0), 0);
}

TEST_F(ProgressDialog, CarriesTheLauncherIconBigAndSmall)
{
    ASSERT_NE(dialog_.m_hIcon, nullptr);
    // Icons loaded from a module are shared: the same resource gives the same handle.
    ASSERT_EQ(dialog_.m_hIcon, ::LoadIconW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_MAINFRAME)));
    const auto icon = reinterpret_cast<LRESULT>(dialog_.m_hIcon);
    EXPECT_EQ(::SendMessageW(Dialog(), WM_GETICON, ICON_BIG, 0), icon);
    EXPECT_EQ(::SendMessageW(Dialog(), WM_GETICON, ICON_SMALL, 0), icon);
    EXPECT_EQ(::SendMessageW(Dialog(), WM_QUERYDRAGICON, 0, 0), icon);
}

TEST_F(ProgressDialog, CancelButtonWritesInTheDialogFont)
{
    const LRESULT font = ::SendMessageW(Dialog(), WM_GETFONT, 0, 0);
    // A window that uses the system font answers null, and two nulls would make the comparison
    // below pass without proving anything.
    ASSERT_NE(font, 0);
    EXPECT_EQ(::SendMessageW(CancelButton(), WM_GETFONT, 0, 0), font);
}

TEST_F(ProgressDialog, MainWindowReferenceEndsWithTheWindow)
{
    EXPECT_EQ(app_.m_pMainWnd, &dialog_);
    // Only the window goes; the dialog object lives on, so its members can still be read
    // afterwards.
    dialog_.DestroyWindow();
    EXPECT_EQ(app_.m_pMainWnd, nullptr);
    EXPECT_EQ(dialog_.m_progress.m_hWnd, nullptr);
}

TEST_F(ProgressDialog, CancelSetsTheFlagAndGreysTheButton)
{
    dialog_.ShowWindow(SW_SHOW);
    ::SendMessageW(CancelButton(), BM_CLICK, 0, 0);
    EXPECT_EQ(dialog_.m_bCancel, 1);
    EXPECT_FALSE(::IsWindowEnabled(CancelButton()));
    EXPECT_TRUE(::IsWindowVisible(Dialog())) << "the dialog stays until the launcher ends it";
}

TEST_F(ProgressDialog, KeysAndClosingLeaveTheFlagAlone)
{
    dialog_.ShowWindow(SW_SHOW);
    ::SetFocus(CancelButton());
    // The dialog manager turns Escape into an IDCANCEL command and Return into the default
    // button's command. Those commands, and the close requests, are also sent directly below, so
    // each route is tried.
    for (WPARAM key : { VK_ESCAPE, VK_RETURN }) {
        MSG msg { CancelButton(), WM_KEYDOWN, key, 0, 0, {} };
        ::IsDialogMessageW(Dialog(), &msg);
        DrainMessages();
    }
    ::SendMessageW(Dialog(), WM_CLOSE, 0, 0);
    ::SendMessageW(Dialog(), WM_SYSCOMMAND, SC_CLOSE, 0);
    for (int id : { IDOK, IDCANCEL })
        ::SendMessageW(Dialog(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
    DrainMessages();
    EXPECT_EQ(dialog_.m_bCancel, 0);
    EXPECT_TRUE(::IsWindowEnabled(CancelButton()));
    EXPECT_TRUE(::IsWindowVisible(Dialog()));
}

TEST_F(ProgressDialog, Screenshot)
{
    ::SendMessageW(dialog_.m_progress.m_hWnd, PBM_SETRANGE32, 0, 10);
    ::SendMessageW(dialog_.m_progress.m_hWnd, PBM_SETPOS, 6, 0);
    dialog_.ShowWindow(SW_SHOW);
    uidriver::Pixels bar;
    // Both captures run on the camera thread, and bar is read only after that thread has been
    // joined. An empty string means neither of them threw.
    EXPECT_EQ(WhileThisThreadPaints([&] {
        uidriver::SaveScreenshot(ScreenshotPath("progress"), Dialog());
        bar = uidriver::CaptureWindow(dialog_.m_progress.m_hWnd);
    }),
        "");
    // Six of ten: the middle row is filled at a third of the bar and empty at nine tenths.
    const auto colourAt = [&](double across) {
        // Three bytes make a pixel, and rows follow each other without padding. In a bar 200 wide
        // and 20 high, 0.3 across is pixel 10 * 200 + 60 = 2060, so its colour starts at byte
        // 6180.
        const std::size_t at
            = (bar.height / 2 * bar.width + static_cast<std::size_t>(bar.width * across)) * 3;
        return std::vector<std::uint8_t>(bar.rgb.begin() + at, bar.rgb.begin() + at + 3);
    };
    // An empty picture would leave nothing to index, and in a very narrow one the two samples
    // would nearly coincide.
    ASSERT_GT(bar.width, 10u);
    EXPECT_NE(colourAt(0.3), colourAt(0.9)) << "the picture does not show the bar six tenths on";
}

// The About item, when the platform gives the dialog a system menu.
TEST(ProgressDialogSystemMenu, EndsWithSeparatorAndAboutItem)
{
    const ResourcesOfThisProgram resources;
    // The hook covers this thread only and is removed before created is checked, so a failed
    // creation cannot leave it installed for later tests.
    const HHOOK hook = ::SetWindowsHookExW(WH_CBT, AddSystemMenu, nullptr, ::GetCurrentThreadId());
    ASSERT_NE(hook, nullptr);
    COFViewOpenDlg dialog;
    const BOOL created = dialog.Create(IDD_OFVIEWOPEN_DIALOG, nullptr);
    ::UnhookWindowsHookEx(hook);
    ASSERT_TRUE(created);

    // FALSE asks for the window's own copy of the menu; TRUE would reset it and drop the added
    // items.
    const HMENU menu = ::GetSystemMenu(dialog.m_hWnd, FALSE);
    ASSERT_NE(menu, nullptr);
    const int count = ::GetMenuItemCount(menu);
    ASSERT_GE(count, 2);
    EXPECT_EQ(::GetMenuState(menu, count - 2, MF_BYPOSITION) & MF_SEPARATOR, UINT { MF_SEPARATOR });
    EXPECT_EQ(::GetMenuItemID(menu, count - 1), 16u);
    wchar_t text[128] = {};
    ::GetMenuStringW(menu, count - 1, text, 128, MF_BYPOSITION);
    EXPECT_EQ(std::wstring(text), AboutItemText());
}

TEST(AboutItem, NothingForAnEmptyText)
{
    const HMENU menu = ::CreatePopupMenu();
    // An empty text adds neither the item nor its separator; with a text the count goes from 0 to
    // 2.
    AppendAboutItem(menu, 16, "");
    EXPECT_EQ(::GetMenuItemCount(menu), 0);
    AppendAboutItem(menu, 16, "About");
    EXPECT_EQ(::GetMenuItemCount(menu), 2);
    ::DestroyMenu(menu);
}

// What opened while the dialog handled one system command: the captions of the About boxes, each
// closed with OK (the first one photographed when asked).
struct Opened {
    std::vector<std::wstring> captions;
    // Starts true and is combined with each box found, so one box without the button turns it
    // false, while no box at all leaves it true.
    bool hasOkButton = true;
    std::string screenshotError;
};

Opened WhileSystemCommand(HWND dialog, WPARAM command, const std::string& screenshot = {})
{
    Opened opened;
    std::atomic<bool> done { false };
    // A modal box keeps SendMessageW below from returning until it is closed, so the boxes must be
    // found and answered from another thread. That thread alone writes to opened until it is
    // joined.
    std::thread watcher([&] {
        std::vector<HWND> seen;
        while (!done) {
            for (HWND box : uidriver::FindWindows({ "#32770", "", ::GetCurrentProcessId(), true })) {
                // The progress dialog has the same window class and must not be answered. A box
                // already seen may still be closing at the next look, and would otherwise be
                // recorded twice.
                if (box == dialog || std::find(seen.begin(), seen.end(), box) != seen.end())
                    continue;
                seen.push_back(box);
                opened.captions.push_back(TextOf(box));
                opened.hasOkButton = opened.hasOkButton && ::GetDlgItem(box, IDOK);
                if (!screenshot.empty() && seen.size() == 1) {
                    try {
                        uidriver::SaveScreenshot(screenshot, box);
                    } catch (const std::exception& e) {
                        // The failure is kept for the caller instead of thrown, because the box
                        // still has to be closed or the command would never return.
                        opened.screenshotError = e.what();
                    }
                }
                uidriver::Command(box, IDOK);
            }
            ::Sleep(20);
        }
    });
    ::SendMessageW(dialog, WM_SYSCOMMAND, command, 0);
    done = true;
    watcher.join();
    return opened;
}

struct SystemCommandCase {
    WPARAM command;
    bool opensAbout;
};

class ProgressDialogSystemCommand : public ProgressDialog,
                                    public ::testing::WithParamInterface<SystemCommandCase> { };

TEST_P(ProgressDialogSystemCommand, OpensTheAboutBoxForItsItemOnly)
{
    const Opened opened = WhileSystemCommand(Dialog(), GetParam().command);
    if (GetParam().opensAbout)
        EXPECT_EQ(opened.captions, std::vector<std::wstring> { AboutCaption() });
    else
        EXPECT_TRUE(opened.captions.empty());
    EXPECT_TRUE(opened.hasOkButton);
    EXPECT_TRUE(::IsWindow(Dialog()));
}

// The system uses the low four bits of a system command itself, so they are masked off before
// comparing: 31 & 0xFFF0 is 16 and opens the box, while 32 stays 32 and 15 becomes 0.
INSTANTIATE_TEST_SUITE_P(Commands, ProgressDialogSystemCommand,
    ::testing::Values(SystemCommandCase { 16, true }, SystemCommandCase { 31, true },
        SystemCommandCase { 32, false }, SystemCommandCase { 15, false }),
    [](const ::testing::TestParamInfo<SystemCommandCase>& info) {
        return "Command" + std::to_string(info.param.command);
    });

TEST_F(ProgressDialog, AboutBoxScreenshot)
{
    const Opened opened = WhileSystemCommand(Dialog(), 16, ScreenshotPath("about"));
    // Exactly one box means the picture is of the About box and that no second one followed it.
    ASSERT_EQ(opened.captions.size(), 1u);
    EXPECT_EQ(opened.screenshotError, "");
}

} // namespace
