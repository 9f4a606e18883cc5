#include "framework/resource_string.h"

#include <cstddef>
#include <string>
#include <utility>

namespace {

// Entries of a string block: sixteen counted UTF-16 strings, each a length word and that many characters.
constexpr UINT kStringsPerBlock = 16;

CString ToThreadCodePage(const wchar_t* text, int length)
{
    const int size = ::WideCharToMultiByte(CP_THREAD_ACP, 0, text, length, nullptr, 0, nullptr, nullptr);
    if (size <= 0)
        return CString();
    std::string narrow(static_cast<std::size_t>(size), '\0');
    ::WideCharToMultiByte(CP_THREAD_ACP, 0, text, length, &narrow[0], size, nullptr, nullptr);
    return CString(std::move(narrow));
}

} // namespace

CString LoadResourceString(HMODULE module, UINT id)
{
    const HRSRC info = ::FindResourceW(
        module, MAKEINTRESOURCEW(id / kStringsPerBlock + 1), reinterpret_cast<LPCWSTR>(RT_STRING));
    if (!info)
        return CString();
    const HGLOBAL loaded = ::LoadResource(module, info);
    const auto* block = loaded ? static_cast<const WCHAR*>(::LockResource(loaded)) : nullptr;
    if (!block)
        return CString();

    // A block cut short by a damaged module ends the walk instead of reading past it.
    const std::size_t size = ::SizeofResource(module, info) / sizeof(WCHAR);
    std::size_t entry = 0;
    for (UINT i = 0; i < id % kStringsPerBlock; ++i) {
        if (entry >= size)
            return CString();
        entry += 1 + block[entry];
    }
    if (entry >= size || block[entry] == 0 || entry + 1 + block[entry] > size)
        return CString();
    return ToThreadCodePage(block + entry + 1, block[entry]);
}
