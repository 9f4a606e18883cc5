#include "app/extraction_folder.h"

#include <windows.h>
#include <shlobj.h>

namespace {

// Names taken by earlier runs that could not clean up; beyond this many something else is wrong.
constexpr int kMaxNameTries = 100;

} // namespace

CString CreateFreshFolder(const CString& folder, const SECURITY_ATTRIBUTES* security)
{
    for (int n = 1; n <= kMaxNameTries; ++n) {
        CString candidate = folder;
        if (n > 1) {
            CString suffix;
            suffix.Format("-%d", n);
            candidate += suffix;
        }
        // Success only when this call made the folder; an existing one is someone else's.
        const int result = ::SHCreateDirectoryExA(nullptr, candidate, security);
        if (result == ERROR_SUCCESS)
            return candidate;
        if (result != ERROR_ALREADY_EXISTS && result != ERROR_FILE_EXISTS) {
            ::SetLastError(static_cast<DWORD>(result));
            return CString();
        }
    }
    ::SetLastError(ERROR_ALREADY_EXISTS);
    return CString();
}
