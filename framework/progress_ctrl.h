#pragma once
// CProgressCtrl: a progress bar control ("msctls_progress32"). Its owner talks to it with the
// control's own messages (PBM_SETRANGE32, PBM_SETPOS) sent to m_hWnd.
#include "framework/wnd.h"

class CProgressCtrl : public CWnd { };
