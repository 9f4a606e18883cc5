#include "app/environment_check.h"

#include "envcheck/orbisfield_check_dlg.h"

#include <algorithm>
#include <iterator>

bool PassesEnvironmentCheck(bool useWin32Viewer, const char* profilePath, CWnd* testWindow)
{
    CORBISFIELDCheckDlg check;
    check.m_bWin32 = useWin32Viewer ? 1 : 0;
    check.SetProfilePath(profilePath);
    // All four run every time, in this order (braced initialisers are evaluated left to right).
    const CheckResult results[] = { check.CheckOS(), check.CheckDisk(), check.CheckOpenGL(testWindow),
        check.CheckDataLimits() };
    if (std::all_of(std::begin(results), std::end(results), [](CheckResult r) { return r == CHECK_OK; }))
        return true;
    return check.DoModal() == IDOK;
}
