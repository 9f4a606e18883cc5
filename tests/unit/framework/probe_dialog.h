/*
 * Gives the tests a dialog whose handlers leave traces that can be read from outside. Messages
 * reach the handlers through two chained maps, the derived class's map leading to the base's and
 * that one to CDialog's, and most handlers only raise a counter in the shared calls member.
 * Controls are bound in DoDataExchange, and OnInitDialog can queue a first command for tests that
 * need one to arrive by itself.
 */
#pragma once
// The probe dialog of the dialog-layer tests: a base class and a derived class, each with a message
// map, and members bound to the template's controls.
#include "dialog_probe_ids.h"

#include "framework/controls.h"
#include "framework/dialog.h"
#include "base/resources.h"

#include <windows.h>

#include <stdexcept>

// Messages of the probe's own maps.
constexpr UINT kShadowed = WM_APP + 1;
constexpr UINT kThrows = WM_APP + 2;
constexpr UINT kAnswers = WM_APP + 3;

// kShadowed has a counter for each class, so a test can tell which of the two handlers ran.
struct ProbeCalls {
    int baseButton = 0;
    int derivedButton = 0;
    int shadowedInBase = 0;
    int shadowed = 0;
    int textLength = 0;
};

class CBaseProbeDlg : public CDialog {
public:
    CBaseProbeDlg()
        : CDialog(IDD_PROBE)
    {
        // Done while the object is constructed, and so before a test can call Create on it.
        fw::SetInstanceHandle(::GetModuleHandleW(nullptr));
    }

    ProbeCalls calls;

protected:
    const fw::MessageMap* GetMessageMap() const override
    {
        static const fw::MessageMapEntry entries[] = {
            fw::OnCommand<&CBaseProbeDlg::OnBaseButton>(BN_CLICKED, IDC_BASE_BUTTON),
            fw::OnMessage<&CBaseProbeDlg::OnShadowed>(kShadowed),
        };
        // The call is qualified because GetMessageMap is virtual: an unqualified one would come
        // back to the most derived override while its static map is still being built. Being
        // static, the map is built once, shared by all objects, and still valid after the return.
        static const fw::MessageMap map(CDialog::GetMessageMap(), entries);
        return &map;
    }

private:
    void OnBaseButton() { ++calls.baseButton; }
    void OnShadowed() { ++calls.shadowedInBase; }
};

class CProbeDlg : public CBaseProbeDlg {
public:
    CProgressCtrl m_progress;
    CWnd m_missing;
    // A command posted as soon as the dialog has initialised (0: none).
    int m_commandAtStart = 0;
    // Loaded with no instance, this is a shared system icon and must not be destroyed.
    HICON m_dragIcon = ::LoadIconW(nullptr, MAKEINTRESOURCEW(32516)); // IDI_INFORMATION

protected:
    const fw::MessageMap* GetMessageMap() const override
    {
        // The handlers differ in what they return: nothing, a brush or a cursor. kShadowed stands
        // here and in the base's map on purpose.
        static const fw::MessageMapEntry entries[] = {
            fw::OnCommand<&CProbeDlg::OnDerivedButton>(BN_CLICKED, IDC_DERIVED_BUTTON),
            fw::OnMessage<&CProbeDlg::OnShadowed>(kShadowed),
            fw::OnMessage<&CProbeDlg::OnThrows>(kThrows),
            fw::OnMessage<&CProbeDlg::OnAnswers>(kAnswers),
            fw::OnMessage<&CProbeDlg::OnQueryDragIcon>(WM_QUERYDRAGICON),
            fw::OnMessage<&CProbeDlg::OnGetTextLength>(WM_GETTEXTLENGTH),
        };
        static const fw::MessageMap map(CBaseProbeDlg::GetMessageMap(), entries);
        return &map;
    }

    void DoDataExchange(CDataExchange* pDX) override
    {
        CBaseProbeDlg::DoDataExchange(pDX);
        DDX_Control(pDX, IDC_PROBE_PROGRESS, m_progress);
        DDX_Control(pDX, IDC_MISSING_CONTROL, m_missing);
    }

    BOOL OnInitDialog() override
    {
        CBaseProbeDlg::OnInitDialog();
        // Posted and not sent, so the command waits in the queue until messages are dispatched and
        // does not run inside this function. BN_CLICKED is 0, so a command of 101 gives a wParam
        // of just 101.
        if (m_commandAtStart)
            ::PostMessageW(m_hWnd, WM_COMMAND, MAKEWPARAM(m_commandAtStart, BN_CLICKED), 0);
        // TRUE leaves it to the system to set the first focus.
        return TRUE;
    }

private:
    void OnDerivedButton() { ++calls.derivedButton; }
    void OnShadowed() { ++calls.shadowed; }
    void OnThrows() { throw std::runtime_error("handler failed"); }
    HBRUSH OnAnswers() { return static_cast<HBRUSH>(::GetStockObject(GRAY_BRUSH)); }
    HCURSOR OnQueryDragIcon() { return m_dragIcon; }
    // Returns nothing of its own; the answer to the message is left to Default().
    void OnGetTextLength()
    {
        ++calls.textLength;
        Default();
    }
};
