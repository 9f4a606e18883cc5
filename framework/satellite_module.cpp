/*
 * Finds the resource DLL that matches the user's languages. The executable's path loses its
 * extension, each preferred language adds its abbreviation, and the first file that loads is
 * returned as an owner that frees it.
 */
#include "framework/satellite_module.h"

#include <vector>

namespace fw {
namespace {

std::wstring WithoutExtension(const std::wstring& path)
{
    const std::size_t dot = path.find_last_of(L'.');
    const std::size_t separator = path.find_last_of(L"\\/");
    // Only a dot after the last separator starts an extension; a dot in a folder name leaves the
    // path unchanged.
    if (dot == std::wstring::npos || (separator != std::wstring::npos && dot < separator))
        return path;
    return path.substr(0, dot);
}

// Language names in order of preference, e.g. "ja-JP", "ja", "en-US".
std::vector<std::wstring> PreferredUiLanguages()
{
    const DWORD flags = MUI_LANGUAGE_NAME | MUI_MERGE_USER_FALLBACK | MUI_MERGE_SYSTEM_FALLBACK;
    ULONG count = 0;
    ULONG size = 0;
    if (!::GetThreadPreferredUILanguages(flags, &count, nullptr, &size) || size == 0)
        return {};
    std::vector<wchar_t> buffer(size);
    // The second call fills the buffer whose length, in characters, the first one reported.
    if (!::GetThreadPreferredUILanguages(flags, &count, buffer.data(), &size))
        return {};
    std::vector<std::wstring> names;
    // The step uses the name just added, so the loop body must append exactly one entry per pass.
    for (const wchar_t* name = buffer.data(); *name != L'\0'; name += names.back().size() + 1)
        names.emplace_back(name);
    return names;
}

std::wstring AbbreviatedLanguageName(const std::wstring& language)
{
    wchar_t abbreviation[16];
    if (::GetLocaleInfoEx(language.c_str(), LOCALE_SABBREVLANGNAME, abbreviation, 16) == 0)
        return std::wstring();
    return abbreviation;
}

UniqueModule LoadResourceOnly(const std::wstring& file)
{
    HMODULE module = ::LoadLibraryExW(file.c_str(), nullptr,
                                      LOAD_LIBRARY_AS_DATAFILE_EXCLUSIVE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    // Reached when the exclusive mapping was refused; if this fails too, the owner returned is
    // empty.
    if (!module)
        module = ::LoadLibraryExW(file.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    return UniqueModule(module);
}

} // namespace

UniqueModule LoadSatelliteResourceModule(const std::wstring& executablePath)
{
    const std::wstring base = WithoutExtension(executablePath);
    for (const std::wstring& language : PreferredUiLanguages()) {
        const std::wstring abbreviation = AbbreviatedLanguageName(language);
        // Without an abbreviation the name would be just the base plus ".dll", which is no
        // language's file.
        if (abbreviation.empty())
            continue;
        if (UniqueModule module = LoadResourceOnly(base + abbreviation + L".dll"))
            return module;
    }
    return LoadResourceOnly(base + L"LOC.dll");
}

} // namespace fw
