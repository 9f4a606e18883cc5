// The four probes of the environment check, members of its dialog: in report mode (the dialog has a
// window) they also write rows and messages.
#include "envcheck/orbisfield_check_dlg.h"

#include "envcheck/byte_size.h"
#include "envcheck/data_limits.h"
#include "envcheck/data_profile.h"
#include "envcheck/opengl_info.h"
#include "envcheck/os_name.h"
#include "envcheck/os_version.h"
#include "framework/module_handles.h"
#include "framework/resource_string.h"
#include "framework/wow64.h"
#include "res/resource.h"

namespace {

CString Message(UINT id)
{
    return LoadResourceString(AfxGetResourceHandle(), id);
}

} // namespace

// Column 0 takes the title and column 1 the information. The returned index lets the caller fill
// in or mark the row afterwards.
int CORBISFIELDCheckDlg::AppendRow(const char* title, const char* information)
{
    const int row = m_listInfo.InsertItem(m_listInfo.GetItemCount(), title);
    m_listInfo.SetItemText(row, 1, information);
    return row;
}

CheckResult CORBISFIELDCheckDlg::CheckOS()
{
    const int kind = GetOSKind();
    const bool system64 = fw::IsRunningOnWow64();
    const CheckResult verdict = OSKindVerdict(kind);
    // Without a window there is no list to write to, and the verdict is all the caller gets.
    if (!m_hWnd)
        return verdict;

    CString name;
    GetOSName(kind, name);
    const int row = AppendRow("OS", name + Message(system64 ? IDS_OS_64BIT : IDS_OS_32BIT));
    if (verdict != CHECK_OK) {
        m_arrMessages.Add(Message(IDS_OS_NOT_GUARANTEED));
        m_arrMessages.Add(Message(IDS_OS_SUPPORTED_LIST));
        // The mark travels as the row's item data, and only a verdict other than CHECK_OK sets
        // one.
        m_listInfo.SetItemData(row, verdict == CHECK_WARNING ? ROW_WARNING : ROW_ERROR);
    }
    return verdict;
}

CheckResult CORBISFIELDCheckDlg::CheckDisk()
{
    // The free space never affects the verdict, so without a window there is nothing to query.
    if (!m_hWnd)
        return CHECK_OK;
    const int row = AppendRow(Message(IDS_DISK_CAPACITY), "");
    char windows[MAX_PATH] = {};
    ::GetWindowsDirectoryA(windows, MAX_PATH);
    // Receives the bytes available to the calling user, which a disk quota can make smaller than
    // the drive's free space. The call accepts a directory, so the Windows path needs no trimming
    // to its root.
    ULARGE_INTEGER available {};
    // Without an answer the row says so, as the OpenGL rows do.
    const CString information = ::GetDiskFreeSpaceExA(windows, &available, nullptr, nullptr)
        ? FormatByteSize(available.QuadPart)
        : Message(IDS_ACQUIRE_FAILED);
    m_listInfo.SetItemText(row, 1, information);
    return CHECK_OK;
}

CheckResult CORBISFIELDCheckDlg::CheckOpenGL(CWnd* pTestWnd)
{
    const CString failed = Message(IDS_ACQUIRE_FAILED);
    CString vendor, renderer, version;
    // OpenGL is queried in both modes, because the verdict depends on it. On failure the same text
    // fills all three values, and the version test below then judges that text.
    if (!GetOpenGLInfo(pTestWnd ? pTestWnd->m_hWnd : nullptr, vendor, renderer, version))
        vendor = renderer = version = failed;
    // Stays -1 without a window; the marking below has the same window condition, so it does not
    // use that value.
    int versionRow = -1;
    if (m_hWnd) {
        AppendRow(Message(IDS_GL_VENDOR), vendor);
        AppendRow(Message(IDS_GL_RENDERER), renderer);
        versionRow = AppendRow(Message(IDS_GL_VERSION), version);
    }
    if (IsOpenGL3OrLater(version))
        return CHECK_OK;
    if (m_hWnd) {
        m_listInfo.SetItemData(versionRow, ROW_ERROR);
        m_arrMessages.Add(Message(IDS_GL_INSUFFICIENT));
        m_arrMessages.Add(Message(IDS_GL_ADAPTER_TOO_OLD));
        m_arrMessages.Add(Message(IDS_GL_DRIVER_OLD));
    }
    return CHECK_BLOCKED;
}

CheckResult CORBISFIELDCheckDlg::CheckDataLimits()
{
    // The limits concern the 32-bit viewer alone; otherwise the profile is not even read.
    if (!m_bWin32)
        return CHECK_OK;
    const DataProfileCounts counts = ReadDataProfile(m_strProfilePath);
    // A null message list asks for the verdict only, so both modes judge by the same rules.
    return EvaluateDataLimits(counts, AvailablePhysicalMemory(), m_hWnd ? &m_arrMessages : nullptr);
}
