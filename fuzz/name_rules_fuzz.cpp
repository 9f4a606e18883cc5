// The name rules against a plain model of how Windows reads names, in code pages 1252 and 932. The input
// is two names, split at its first newline. Each name alone: the rules accept exactly the names Windows
// keeps as they are (no part it drops a trailing dot or space from, no "." or ".." part, no device, no
// character it refuses, nothing that leads outside the folder). The two together: the tree finds a clash
// exactly when Windows, comparing without regard to case, takes one's file for the other's file or for a
// folder the other needs.
#include "names/entry_names.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cwctype>
#include <locale.h>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

// The name's characters, or nothing when the code page has none for its bytes.
std::optional<std::wstring> Characters(const std::string& name)
{
    const int size = ::MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, name.c_str(), -1, nullptr, 0);
    if (size <= 0)
        return std::nullopt;
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    ::MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, name.c_str(), -1, wide.data(), size);
    wide.pop_back();
    return wide;
}

std::vector<std::wstring> Parts(const std::wstring& name)
{
    std::vector<std::wstring> parts(1);
    for (const wchar_t c : name) {
        if (c == L'\\')
            parts.emplace_back();
        else
            parts.back() += c;
    }
    return parts;
}

bool IsDevice(std::wstring part)
{
    part = part.substr(0, part.find(L'.'));
    while (!part.empty() && part.back() == L' ')
        part.pop_back();
    for (wchar_t& c : part)
        c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
    for (const wchar_t* device : { L"CON", L"PRN", L"AUX", L"NUL", L"CONIN$", L"CONOUT$" })
        if (part == device)
            return true;
    return part.size() == 4 && (part.rfind(L"COM", 0) == 0 || part.rfind(L"LPT", 0) == 0)
        && std::wstring(L"123456789\u00B9\u00B2\u00B3").find(part[3]) != std::wstring::npos;
}

// Whether Windows keeps the name as it is, inside the folder it is extracted to.
bool WindowsKeeps(const std::string& name)
{
    // The extraction folder itself, which a package may hold as "./".
    if (name == ".\\")
        return true;
    const std::optional<std::wstring> wide = Characters(name);
    if (!wide || wide->empty() || name.size() >= kEntryNameBufferSize)
        return false;
    if ((*wide)[0] == L'\\' || (wide->size() > 1 && (*wide)[1] == L':'))
        return false;
    std::vector<std::wstring> parts = Parts(*wide);
    // A folder entry's separator ends it.
    if (parts.size() > 1 && parts.back().empty())
        parts.pop_back();
    for (const std::wstring& part : parts) {
        if (part.empty() || part.back() == L'.' || part.back() == L' ' || IsDevice(part))
            return false;
        for (const wchar_t c : part)
            if (c < 32 || std::wstring(L"<>:\"|?*").find(c) != std::wstring::npos)
                return false;
    }
    return true;
}

std::wstring Folded(const std::wstring& text)
{
    std::wstring folded = text;
    for (wchar_t& c : folded)
        c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
    return folded;
}

// The file a name makes (none for a folder entry) and every folder it needs, folded.
struct Claim {
    std::optional<std::wstring> file;
    std::set<std::wstring> folders;
};

Claim Claimed(const std::string& name)
{
    if (name == ".\\")
        return {};
    const std::wstring wide = Folded(*Characters(name));
    Claim claim;
    for (std::size_t at = wide.find(L'\\'); at != std::wstring::npos; at = wide.find(L'\\', at + 1))
        claim.folders.insert(wide.substr(0, at));
    if (wide.back() != L'\\')
        claim.file = wide;
    return claim;
}

bool WindowsTakesForOne(const std::string& a, const std::string& b)
{
    const Claim first = Claimed(a);
    const Claim second = Claimed(b);
    return (first.file && second.file && *first.file == *second.file)
        || (first.file && second.folders.count(*first.file))
        || (second.file && first.folders.count(*second.file));
}

[[noreturn]] void Disagree(const char* what, const std::string& a, const std::string& b)
{
    std::fprintf(
        stderr, "name_rules_fuzz: %s ('%s', '%s', code page %u)\n", what, a.c_str(), b.c_str(), GetACP());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool locale = setlocale(LC_CTYPE, "C.UTF-8") != nullptr;
    (void)locale;
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t newline = input.find('\n');
    const std::string a = input.substr(0, newline);
    const std::string b = newline == std::string::npos ? std::string() : input.substr(newline + 1);
    if (a.find('\0') != std::string::npos || b.find('\0') != std::string::npos)
        return 0;
    for (const UINT codePage : { 1252u, 932u }) {
        SetNativeCodePage(codePage);
        const bool acceptsA
            = CheckEntryName(a.c_str(), static_cast<unsigned long>(a.size())) == NameProblem::None;
        const bool acceptsB
            = CheckEntryName(b.c_str(), static_cast<unsigned long>(b.size())) == NameProblem::None;
        if (acceptsA != WindowsKeeps(a))
            Disagree(acceptsA ? "accepts a name Windows changes" : "refuses a name Windows keeps", a, b);
        if (!acceptsA || !acceptsB)
            continue;
        EntryNameTree tree;
        const bool clash = tree.Claim(a.c_str(), 0) >= 0 || tree.Claim(b.c_str(), 1) >= 0;
        if (clash != WindowsTakesForOne(a, b))
            Disagree(clash ? "finds a clash Windows does not" : "misses a clash", a, b);
    }
    return 0;
}
