// The templates create their windows: every control's class resolves (named classes are looked up without
// regard to case) and the pictures they name by number load from the executable.
#include "exe_resources.h"

#include <windows.h>

#include <commctrl.h>

#include <gtest/gtest.h>

#include <cstring>
#include <mutex>
#include <string>
#include <vector>

namespace {

using fw::UniqueWindow;

INT_PTR CALLBACK IgnoreMessages(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

// The common controls, and a plain window standing in for the framework's owner-drawn button class.
void RegisterControlClasses()
{
    INITCOMMONCONTROLSEX controls { sizeof(controls), ICC_LISTVIEW_CLASSES | ICC_PROGRESS_CLASS };
    ::InitCommonControlsEx(&controls);
    WNDCLASSW wc {};
    wc.style = CS_GLOBALCLASS;
    wc.lpfnWndProc = ::DefWindowProcW;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = L"MfcButton";
    ::RegisterClassW(&wc);
}

// Creates the dialog of a template kept hidden (showing windows on the test display only slows the test).
UniqueWindow CreateHidden(const ExeResources& exe, WORD id, WORD language)
{
    static std::once_flag registered;
    std::call_once(registered, RegisterControlClasses);
    std::vector<BYTE> bytes = exe.Find(RT_DIALOG, id, language);
    // DLGTEMPLATEEX: version, signature, help id, extended style, then the style.
    constexpr std::size_t kStyleOffset = 12;
    if (bytes.size() < kStyleOffset + sizeof(DWORD))
        return UniqueWindow();
    DWORD style;
    std::memcpy(&style, &bytes[kStyleOffset], sizeof(style));
    style &= ~WS_VISIBLE;
    std::memcpy(&bytes[kStyleOffset], &style, sizeof(style));
    return UniqueWindow(::CreateDialogIndirectParamW(
        exe.Module(), reinterpret_cast<LPCDLGTEMPLATEW>(bytes.data()), nullptr, IgnoreMessages, 0));
}

struct Creation {
    WORD id;
    WORD language;
    std::vector<int> controlIds;
};

class DialogCreation : public ::testing::TestWithParam<Creation> {
protected:
    ExeResources exe_;
};

TEST_P(DialogCreation, CreatesEveryControl)
{
    const Creation& c = GetParam();
    const UniqueWindow dialog = CreateHidden(exe_, c.id, c.language);
    ASSERT_TRUE(dialog) << "error " << ::GetLastError();
    for (int id : c.controlIds)
        EXPECT_NE(::GetDlgItem(dialog.Get(), id), nullptr) << "control " << id;
}

const Creation kCreations[] = {
    { 101, 1041, { IDOK } },
    { 101, 1033, { IDOK } },
    { 102, 1041, { 1000, 1002 } },
    { 102, 1033, { 1000, 1002 } },
    { 130, 1041, { IDCANCEL, 1001, 1002, IDOK, 1003 } },
    { 130, 1033, { IDCANCEL, 1001, 1002, IDOK, 1003 } },
    { 130, 2057, { IDCANCEL, 1001, 1002, IDOK, 1003 } },
};

std::string CreationName(const ::testing::TestParamInfo<Creation>& info)
{
    return "Dialog" + std::to_string(info.param.id) + "Language" + std::to_string(info.param.language);
}

INSTANTIATE_TEST_SUITE_P(Launcher, DialogCreation, ::testing::ValuesIn(kCreations), CreationName);

// The About dialog shows the launcher's icon in both languages.
TEST(AboutDialogIcon, Loads)
{
    const ExeResources exe;
    for (WORD language : { WORD { 1041 }, WORD { 1033 } }) {
        SCOPED_TRACE(language);
        const UniqueWindow dialog = CreateHidden(exe, 101, language);
        ASSERT_TRUE(dialog);
        const HWND icon = ::GetWindow(dialog.Get(), GW_CHILD);
        ASSERT_NE(icon, nullptr);
        EXPECT_NE(::SendMessageW(icon, STM_GETICON, 0, 0), 0);
    }
}

// The Japanese check dialog shows the logo bitmap; the English one keeps its picture control hidden.
TEST(CheckDialogPicture, LogoOnlyInTheJapaneseLayout)
{
    const ExeResources exe;
    for (WORD language : { WORD { 1041 }, WORD { 1033 }, WORD { 2057 } }) {
        SCOPED_TRACE(language);
        const UniqueWindow dialog = CreateHidden(exe, 130, language);
        ASSERT_TRUE(dialog);
        HWND picture = nullptr;
        for (HWND child = ::GetWindow(dialog.Get(), GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
            if ((::GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_BITMAP)
                picture = child;
        ASSERT_NE(picture, nullptr);
        const bool japanese = language == 1041;
        EXPECT_EQ((::GetWindowLongW(picture, GWL_STYLE) & WS_VISIBLE) != 0, japanese);
        EXPECT_EQ(::SendMessageW(picture, STM_GETIMAGE, IMAGE_BITMAP, 0) != 0, japanese);
    }
}

} // namespace
