#include "app/cmndline_info.h"

#include "base/cstring.h"

void COFViewOpenCmndLineInfo::ParseParam(const char* pszParam, BOOL bFlag, BOOL)
{
    if (!bFlag)
        return;
    CString option(pszParam);
    option.MakeLower();
    if (option == "win32")
        m_bWin32 = true;
}
