#include "app/extraction_folder.h"

#include "app/module_paths.h"

#include <windows.h>
#include <shlobj.h>

namespace {

// Names taken by earlier runs that could not clean up; beyond this many something else is wrong.
constexpr int kMaxNameTries = 100;

} // namespace

CString CreateFreshFolder(const CString& parent, const char* name)
{
    CString base = parent;
    AppendSeparator(base);
    base += name;
    for (int n = 1; n <= kMaxNameTries; ++n) {
        CString folder = base;
        if (n > 1) {
            CString suffix;
            suffix.Format("-%d", n);
            folder += suffix;
        }
        // Success only when this call made the folder; an existing one is someone else's.
        const int result = ::SHCreateDirectoryExA(nullptr, folder, nullptr);
        if (result == ERROR_SUCCESS)
            return folder;
        if (result != ERROR_ALREADY_EXISTS && result != ERROR_FILE_EXISTS)
            return CString();
    }
    return CString();
}
