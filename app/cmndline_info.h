#pragma once
// The launcher's command line: one switch, "win32" after "-" or "/" in any letter case, which asks for
// the 32-bit viewer on 64-bit Windows.
#include "framework/winapp.h"

class COFViewOpenCmndLineInfo : public CCommandLineInfo {
public:
    void ParseParam(const char* pszParam, BOOL bFlag, BOOL bLast) override;

    bool m_bWin32 = false;
};
