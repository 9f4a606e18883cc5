/*
 * Sets or removes a per-program version value in the current user's registry.
 */
#include "wine_version.h"

#include <windows.h>

namespace uidriver {

namespace {

std::string KeyFor(const std::string& exeName) { return "Software\\Wine\\AppDefaults\\" + exeName; }

constexpr char kValue[] = "Version";

} // namespace

bool SetWineVersionFor(const std::string& exeName, const std::string& version)
{
    // The size of a REG_SZ value includes its terminator: "win10" is stored as 6 bytes.
    return ::RegSetKeyValueA(HKEY_CURRENT_USER, KeyFor(exeName).c_str(), kValue, REG_SZ, version.c_str(),
               static_cast<DWORD>(version.size() + 1))
        == ERROR_SUCCESS;
}

bool ResetWineVersionFor(const std::string& exeName)
{
    const LSTATUS status = ::RegDeleteKeyValueA(HKEY_CURRENT_USER, KeyFor(exeName).c_str(), kValue);
    // A value that was never set counts as success, so resetting twice is fine.
    return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND;
}

} // namespace uidriver
