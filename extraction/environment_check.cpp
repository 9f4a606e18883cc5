#include "extraction/environment_check.h"

#include "launch/launch_names.h"
#include "archive/zip_io.h"
#include "envcheck/orbisfield_check_dlg.h"
#include "package_password.h"

#include <algorithm>
#include <iterator>

ExtractedProfile ExtractProfile(
    const CString& packagePath, const CString& destination, std::shared_ptr<const PackageDirectory> directory)
{
    ExtractedProfile profile { destination + kProfileEntryName };
    skZipIO zip;
    zip.SetPassword(kPackagePassword);
    if (zip.OpenUnzip(packagePath)) {
        if (directory)
            zip.UseDirectory(std::move(directory));
        profile.whole = zip.ExtractEntry(kProfileEntryName, destination);
        zip.CloseUnzip();
    }
    // A part of it would be read by the check, and would keep the extraction from writing it whole. The
    // run's own folder, which others cannot write into, holds it.
    if (!profile.whole)
        ::DeleteFileA(profile.path);
    return profile;
}

bool PassesEnvironmentCheck(
    bool useWin32Viewer, const std::function<CString()>& profilePath, CWnd* testWindow, OpenGLProbe& openGL)
{
    CORBISFIELDCheckDlg check;
    check.m_bWin32 = useWin32Viewer ? 1 : 0;
    check.SetOpenGLProbe([&openGL] { return openGL.Answer(); });
    const auto checkDataLimits = [&] {
        // Only the 32-bit viewer's limits read the profile; the 64-bit viewer's progress dialog shows
        // while the directory's walk goes on.
        if (useWin32Viewer)
            check.SetProfilePath(profilePath());
        return check.CheckDataLimits();
    };
    // All four run every time, in this order (braced initialisers are evaluated left to right).
    const CheckResult results[]
        = { check.CheckOS(), check.CheckDisk(), check.CheckOpenGL(testWindow), checkDataLimits() };
    if (std::all_of(std::begin(results), std::end(results), [](CheckResult r) { return r == CHECK_OK; }))
        return true;
    return check.DoModal() == IDOK;
}
