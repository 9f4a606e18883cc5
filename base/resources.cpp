#include "base/resources.h"

#include "base/mbcs.h"

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace {

HINSTANCE g_instance = nullptr;
HINSTANCE g_resource = nullptr;

// Entries of a string block: sixteen counted UTF-16 strings, each a length word and that many characters.
constexpr UINT kStringsPerBlock = 16;

std::wstring WithoutExtension(const std::wstring& path)
{
    const std::size_t dot = path.find_last_of(L'.');
    const std::size_t separator = path.find_last_of(L"\\/");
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
    if (!::GetThreadPreferredUILanguages(flags, &count, buffer.data(), &size))
        return {};
    std::vector<std::wstring> names;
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

fw::UniqueModule LoadResourceOnly(const std::wstring& file)
{
    HMODULE module = ::LoadLibraryExW(
        file.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE_EXCLUSIVE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (!module)
        module = ::LoadLibraryExW(file.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    return fw::UniqueModule(module);
}

} // namespace

HINSTANCE AfxGetInstanceHandle() { return g_instance; }

HINSTANCE AfxGetResourceHandle() { return g_resource; }

void AfxSetResourceHandle(HINSTANCE resource) { g_resource = resource; }

namespace fw {

void SetInstanceHandle(HINSTANCE instance)
{
    g_instance = instance;
    g_resource = instance;
}

} // namespace fw

std::wstring LoadResourceWideString(HMODULE module, UINT id)
{
    const HRSRC info = ::FindResourceW(
        module, MAKEINTRESOURCEW(id / kStringsPerBlock + 1), reinterpret_cast<LPCWSTR>(RT_STRING));
    if (!info)
        return std::wstring();
    const HGLOBAL loaded = ::LoadResource(module, info);
    const auto* block = loaded ? static_cast<const WCHAR*>(::LockResource(loaded)) : nullptr;
    if (!block)
        return std::wstring();

    // A block cut short by a damaged module ends the walk instead of reading past it.
    const std::size_t size = ::SizeofResource(module, info) / sizeof(WCHAR);
    std::size_t entry = 0;
    for (UINT i = 0; i < id % kStringsPerBlock; ++i) {
        if (entry >= size)
            return std::wstring();
        entry += 1 + block[entry];
    }
    if (entry >= size || block[entry] == 0 || entry + 1 + block[entry] > size)
        return std::wstring();
    return std::wstring(block + entry + 1, block[entry]);
}

CString LoadResourceString(HMODULE module, UINT id)
{
    const std::wstring text = LoadResourceWideString(module, id);
    // In the code page the narrow window calls read it in: a thread locale apart from the system's would
    // otherwise give bytes they show as other characters.
    return fw::ToAnsi(text).text;
}

CString LoadResourceString(UINT id) { return LoadResourceString(AfxGetResourceHandle(), id); }

namespace fw {
UniqueModule LoadSatelliteResourceModule(const std::wstring& executablePath)
{
    const std::wstring base = WithoutExtension(executablePath);
    for (const std::wstring& language : PreferredUiLanguages()) {
        const std::wstring abbreviation = AbbreviatedLanguageName(language);
        if (abbreviation.empty())
            continue;
        if (UniqueModule module = LoadResourceOnly(base + abbreviation + L".dll"))
            return module;
    }
    return LoadResourceOnly(base + L"LOC.dll");
}

} // namespace fw
