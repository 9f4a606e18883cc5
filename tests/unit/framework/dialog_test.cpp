// The dialog layer: message maps walked by the one dialog procedure, data exchange, modal and modeless
// dialogs, and the application's main-window reference.
#include "probe_dialog.h"

#include "framework/winapp.h"

#include <commctrl.h>

#include <gtest/gtest.h>

namespace {

// Sends the notification with 0 in place of the control's window. The send returns only after the
// handlers have run, so the counters can be checked at once.
LRESULT Command(const CWnd& dialog, int id, int code = BN_CLICKED)
{
    return ::SendMessageW(dialog.m_hWnd, WM_COMMAND, MAKEWPARAM(id, code), 0);
}

TEST(DialogMessageMap, CallsTheHandlerOfTheNotificationFromTheControl)
{
    CProbeDlg dialog;
    ASSERT_TRUE(dialog.Create(IDD_PROBE));
    Command(dialog, IDC_DERIVED_BUTTON);
    EXPECT_EQ(dialog.calls.derivedButton, 1);
    // An entry has to match both the code and the control's number, so neither of these two
    // commands may raise the count.
    Command(dialog, IDC_DERIVED_BUTTON, BN_DOUBLECLICKED);
    Command(dialog, IDC_FRAMEWORK_BUTTON);
    EXPECT_EQ(dialog.calls.derivedButton, 1) << "another notification or another control";
    EXPECT_EQ(dialog.calls.baseButton, 0);
}

TEST(DialogMessageMap, SearchesTheBaseClassMapAfterTheClassOwn)
{
    CProbeDlg dialog;
    ASSERT_TRUE(dialog.Create(IDD_PROBE));
    // The derived map has no entry for this button, so the search has to go on to the base map.
    Command(dialog, IDC_BASE_BUTTON);
    EXPECT_EQ(dialog.calls.baseButton, 1);
    ::SendMessageW(dialog.m_hWnd, kShadowed, 0, 0);
    // Both maps have an entry for kShadowed; the derived one ends the search.
    EXPECT_EQ(dialog.calls.shadowed, 1);
    EXPECT_EQ(dialog.calls.shadowedInBase, 0);
}

TEST(DialogMessageMap, GivesTheHandlersAnswerBack)
{
    CProbeDlg dialog;
    ASSERT_TRUE(dialog.Create(IDD_PROBE));
    // Through DWLP_MSGRESULT, and directly for the messages whose answer the procedure returns itself.
    EXPECT_EQ(::SendMessageW(dialog.m_hWnd, kAnswers, 0, 0),
        reinterpret_cast<LRESULT>(::GetStockObject(GRAY_BRUSH)));
    EXPECT_EQ(
        ::SendMessageW(dialog.m_hWnd, WM_QUERYDRAGICON, 0, 0), reinterpret_cast<LRESULT>(dialog.m_dragIcon));
}

TEST(DialogMessageMap, DefaultLeavesTheMessageToTheSystem)
{
    CProbeDlg dialog;
    ASSERT_TRUE(dialog.Create(IDD_PROBE));
    // The handler only counts and calls Default, so the 5 is the system's own answer.
    EXPECT_EQ(::SendMessageW(dialog.m_hWnd, WM_GETTEXTLENGTH, 0, 0), 5) << "the caption \"Probe\"";
    EXPECT_EQ(dialog.calls.textLength, 1);
}

TEST(DialogMessageMap, AnExceptionStaysInsideTheProcedure)
{
    CProbeDlg dialog;
    ASSERT_TRUE(dialog.Create(IDD_PROBE));
    // OnThrows leaves by a std::runtime_error. The procedure has to answer 0 instead of letting it
    // unwind into the system code that called it.
    EXPECT_EQ(::SendMessageW(dialog.m_hWnd, kThrows, 0, 0), 0);
    // The dialog goes on working, and Default still applies to the message being handled.
    EXPECT_EQ(::SendMessageW(dialog.m_hWnd, WM_GETTEXTLENGTH, 0, 0), 5);
    Command(dialog, IDC_DERIVED_BUTTON);
    EXPECT_EQ(dialog.calls.derivedButton, 1);
}

TEST(DataExchange, BindsMembersToTheirControls)
{
    CProbeDlg dialog;
    ASSERT_TRUE(dialog.Create(IDD_PROBE));
    const HWND progress = ::GetDlgItem(dialog.m_hWnd, IDC_PROBE_PROGRESS);
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(dialog.m_progress.m_hWnd, progress);
    // No window is found for IDC_MISSING_CONTROL, yet Create has succeeded: the exchange leaves
    // such a member empty and goes on.
    EXPECT_EQ(dialog.m_missing.m_hWnd, nullptr);
    // The subclassed control still works as its class does.
    ::SendMessageW(dialog.m_progress.m_hWnd, PBM_SETPOS, 40, 0);
    EXPECT_EQ(::SendMessageW(progress, PBM_GETPOS, 0, 0), 40);
    dialog.DestroyWindow();
    EXPECT_EQ(dialog.m_hWnd, nullptr);
    EXPECT_EQ(dialog.m_progress.m_hWnd, nullptr) << "the member forgets a destroyed control";
}

TEST(DialogLifetime, DestroyingTheObjectDestroysItsWindow)
{
    HWND window = nullptr;
    {
        // The inner scope ends the object's life, while the handle kept outside it allows the
        // check afterwards.
        CProbeDlg dialog;
        ASSERT_TRUE(dialog.Create(IDD_PROBE));
        window = dialog.m_hWnd;
        EXPECT_TRUE(::IsWindow(window));
    }
    EXPECT_FALSE(::IsWindow(window));
}

TEST(DialogLifetime, TheMainWindowReferenceEndsWithTheWindow)
{
    CWinApp app;
    CProbeDlg dialog;
    // Set while the dialog has no window yet: the reference has to survive the creation and be
    // cleared by the destruction.
    app.m_pMainWnd = &dialog;
    ASSERT_TRUE(dialog.Create(IDD_PROBE));
    EXPECT_EQ(app.m_pMainWnd, &dialog);
    dialog.DestroyWindow();
    EXPECT_EQ(app.m_pMainWnd, nullptr);
}

TEST(ModelessDialog, StaysOnOkAndCancel)
{
    CProbeDlg dialog;
    ASSERT_TRUE(dialog.Create(IDD_PROBE));
    // The same commands end a modal dialog, as the next test shows; here the window has to outlast
    // both of them and the close message.
    for (int id : { IDOK, IDCANCEL }) {
        Command(dialog, id);
        EXPECT_TRUE(::IsWindow(dialog.m_hWnd)) << id;
    }
    ::SendMessageW(dialog.m_hWnd, WM_CLOSE, 0, 0);
    EXPECT_TRUE(::IsWindow(dialog.m_hWnd));
}

TEST(ModalDialog, EndsOnOkAndCancelWithThatResult)
{
    for (int id : { IDOK, IDCANCEL }) {
        CProbeDlg dialog;
        // DoModal returns only when the dialog has ended, so the command is chosen beforehand;
        // OnInitDialog posts it and the modal loop delivers it.
        dialog.m_commandAtStart = id;
        EXPECT_EQ(dialog.DoModal(), id);
        EXPECT_EQ(dialog.m_hWnd, nullptr);
    }
}

} // namespace
