#include "names/entry_names.h"

#include "base/mbcs.h"
#include "names/bulk_memory.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <string>
#include <string_view>
#include <unordered_map>

namespace {

// The longest folder path CreateDirectoryA takes, plus one: room is left for a short name in it.
constexpr int kFolderPathLimit = MAX_PATH - 12;

// The name in UTF-16, where no character can hide in a trail byte; empty when the code page has no
// characters for its bytes.
std::wstring WideName(const char* name) { return fw::WideFromAnsi(name, fw::UnmappedBytes::Refused); }

bool IsAsciiLetter(wchar_t c) { return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z'); }

wchar_t AsciiUpper(wchar_t c) { return c >= L'a' && c <= L'z' ? static_cast<wchar_t>(c - L'a' + L'A') : c; }

// Windows drops trailing dots and spaces from a part, so ".. " and "..." mean "..".
bool IsParentReference(const std::wstring& part)
{
    int dots = 0;
    for (wchar_t c : part) {
        if (c == L'.')
            ++dots;
        else if (c != L' ')
            return false;
    }
    return dots >= 2;
}

bool HasReservedCharacter(const std::wstring& part)
{
    for (wchar_t c : part)
        if (c < 32 || std::wcschr(L"<>:\"|?*", c))
            return true;
    return false;
}

// Windows takes a part for a device whatever follows its base name: "nul.txt", "AUX .log", "com1.tar.gz".
bool IsDeviceName(const std::wstring& part)
{
    std::wstring base = part.substr(0, part.find(L'.'));
    while (!base.empty() && base.back() == L' ')
        base.pop_back();
    for (wchar_t& c : base)
        c = AsciiUpper(c);
    static const wchar_t* const kDevices[] = { L"CON", L"PRN", L"AUX", L"NUL", L"CONIN$", L"CONOUT$" };
    for (const wchar_t* device : kDevices)
        if (base == device)
            return true;
    // COM and LPT with a digit 1-9; Windows takes the superscript digits one to three as well.
    return base.size() == 4 && (base.compare(0, 3, L"COM") == 0 || base.compare(0, 3, L"LPT") == 0)
        && std::wcschr(L"123456789\u00B9\u00B2\u00B3", base[3]);
}

// A part as short names are made: at most one dot, up to eight characters before it and three after, none
// of them a space or one of + , ; = [ ].
bool HasShortNameShape(const std::wstring& part, bool asciiOnly)
{
    const std::size_t dot = part.find(L'.');
    if (dot != std::wstring::npos && part.find(L'.', dot + 1) != std::wstring::npos)
        return false;
    const std::size_t baseLength = dot == std::wstring::npos ? part.size() : dot;
    const std::size_t extensionLength = dot == std::wstring::npos ? 0 : part.size() - dot - 1;
    if (baseLength == 0 || baseLength > 8 || extensionLength > 3)
        return false;
    for (wchar_t c : part)
        if (c == L' ' || std::wcschr(L"+,;=[]", c) || (asciiOnly && c > 0x7F))
            return false;
    return true;
}

// Windows makes its aliases as "LONGFI~1", Wine as "LONG~A1B": a tilde inside the base name.
bool IsShortNameShaped(const std::wstring& part)
{
    const std::size_t tilde = part.find(L'~', 1);
    const std::size_t dot = part.find(L'.');
    return HasShortNameShape(part, false) && tilde != std::wstring::npos
        && tilde + 1 < std::min(dot, part.size());
}

// The file system gives such a name a short alias of its own.
bool GetsShortName(const std::wstring& part) { return !HasShortNameShape(part, true); }

NameProblem CheckPart(const std::wstring& part)
{
    if (part.empty())
        return NameProblem::EmptyPart;
    if (IsParentReference(part))
        return NameProblem::OutsideFolder;
    if (HasReservedCharacter(part))
        return NameProblem::ReservedCharacter;
    if (IsDeviceName(part))
        return NameProblem::DeviceName;
    if (part.back() == L'.' || part.back() == L' ')
        return NameProblem::TrailingDotOrSpace;
    return NameProblem::None;
}

} // namespace

CString WithoutCurrentFolderParts(const char* name)
{
    const int length = static_cast<int>(std::strlen(name));
    CString kept;
    bool dropped = false;
    for (int start = 0; start < length;) {
        const int separator = fw::mbcs::FindFirst(name, length, '\\', start);
        const int end = separator < 0 ? length : separator + 1;
        if (separator == start + 1 && name[start] == '.')
            dropped = true;
        else
            kept += CString(name + start, end - start);
        start = end;
    }
    return dropped && kept.IsEmpty() ? CString(kCurrentFolderEntryName) : kept;
}

NameProblem CheckEntryName(const char* name, unsigned long storedLength)
{
    if (!name || storedLength >= static_cast<unsigned long>(kEntryNameBufferSize))
        return NameProblem::TooLong;
    if (!*name)
        return NameProblem::EmptyPart;
    if (std::strcmp(name, kCurrentFolderEntryName) == 0)
        return NameProblem::None;
    const std::wstring wide = WideName(name);
    if (wide.empty())
        return NameProblem::ReservedCharacter;
    if (wide[0] == L'\\' || (IsAsciiLetter(wide[0]) && wide.size() > 1 && wide[1] == L':'))
        return NameProblem::OutsideFolder;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = wide.find(L'\\', start);
        // A folder entry ends with the separator: nothing follows it.
        if (end == std::wstring::npos && start == wide.size())
            return NameProblem::None;
        const NameProblem problem = CheckPart(wide.substr(start, end - start));
        if (problem != NameProblem::None || end == std::wstring::npos)
            return problem;
        start = end + 1;
    }
}

NameProblem CheckEntryPath(const char* folder, const char* name)
{
    const int folderLength = static_cast<int>(fw::WideFromAnsi(folder).size());
    const std::wstring wide = WideName(name);
    if (wide.empty())
        return NameProblem::PathTooLong;
    // Each folder's path is measured without its separator, as the calls that make it take it.
    for (std::size_t end = wide.find(L'\\'); end != std::wstring::npos; end = wide.find(L'\\', end + 1))
        if (folderLength + static_cast<int>(end) >= kFolderPathLimit)
            return NameProblem::PathTooLong;
    return folderLength + static_cast<int>(wide.size()) >= MAX_PATH ? NameProblem::PathTooLong
                                                                    : NameProblem::None;
}

const char* NameProblemText(NameProblem problem)
{
    switch (problem) {
    case NameProblem::None:
        return "a sound name";
    case NameProblem::TooLong:
        return "260 bytes or longer";
    case NameProblem::OutsideFolder:
        return "leads outside the extraction folder";
    case NameProblem::EmptyPart:
        return "an empty folder name";
    case NameProblem::ReservedCharacter:
        return "a character no Windows name may hold";
    case NameProblem::TrailingDotOrSpace:
        return "a part ending in a dot or a space, which Windows drops";
    case NameProblem::DeviceName:
        return "a Windows device name (CON, PRN, AUX, NUL, COM1-9, LPT1-9)";
    case NameProblem::PathTooLong:
        return "a path too long in the extraction folder for the calls that write, read and delete it";
    case NameProblem::ShortNameForm:
        return "shaped like a short (8.3) name beside names that get one, so it may open another entry's "
               "file";
    }
    return "unknown";
}

struct EntryNameTree::Claims {
    struct Claim {
        int number;
        bool folder;
    };
    // Declared first: the maps and their keys live in it.
    BulkMemory memory;
    std::pmr::unordered_map<std::wstring_view, Claim> byPath { &memory };
    // Per folder (by its path; empty for the extraction folder), the first entries named there by a part
    // shaped like a short name and by a part that gets one.
    struct ShortNames {
        int shortNamed = -1;
        int longNamed = -1;
    };
    std::pmr::unordered_map<std::wstring_view, ShortNames> byFolder { &memory };

    // A copy of `text` that lives as long as the tree.
    std::wstring_view Keep(std::wstring_view text) { return { memory.Keep(text), text.size() }; }

    void AddPart(const std::wstring& key, std::size_t start, std::size_t end, int number)
    {
        const std::wstring part = key.substr(start, end - start);
        const bool shortNamed = IsShortNameShaped(part);
        if (!shortNamed && !GetsShortName(part))
            return;
        const std::wstring_view folder = std::wstring_view(key).substr(0, start == 0 ? 0 : start - 1);
        auto at = byFolder.find(folder);
        if (at == byFolder.end())
            at = byFolder.emplace(Keep(folder), ShortNames {}).first;
        int& first = shortNamed ? at->second.shortNamed : at->second.longNamed;
        if (first < 0)
            first = number;
    }

    // -1, or the number of the earlier entry that holds the path as the other kind (or as a file twice).
    int Add(std::wstring_view path, int number, bool folder)
    {
        const auto at = byPath.find(path);
        if (at == byPath.end()) {
            byPath.emplace(Keep(path), Claim { number, folder });
            return -1;
        }
        if (folder && at->second.folder)
            return -1;
        return at->second.number;
    }
};

EntryNameTree::EntryNameTree()
    : claims_(std::make_unique<Claims>())
{
}

EntryNameTree::~EntryNameTree() = default;

int EntryNameTree::Claim(const char* name, int number)
{
    // The extraction folder claims nothing: it holds every name.
    if (std::strcmp(name, kCurrentFolderEntryName) == 0)
        return -1;
    // Folded as the file system compares names: one simple upper case for every letter of every script.
    std::wstring key = WideName(name);
    if (!key.empty()) {
        const int length = static_cast<int>(key.size());
        ::LCMapStringW(LOCALE_INVARIANT, LCMAP_UPPERCASE, key.c_str(), length, &key[0], length);
    }
    std::size_t start = 0;
    for (std::size_t end = key.find(L'\\'); end != std::wstring::npos; end = key.find(L'\\', end + 1)) {
        const int clash = claims_->Add(std::wstring_view(key).substr(0, end), number, true);
        if (clash >= 0)
            return clash;
        claims_->AddPart(key, start, end, number);
        start = end + 1;
    }
    if (key.empty() || key.back() == L'\\')
        return -1;
    claims_->AddPart(key, start, key.size(), number);
    return claims_->Add(key, number, false);
}

std::vector<EntryNameTree::ShortNameClash> EntryNameTree::ShortNameClashes() const
{
    std::vector<ShortNameClash> clashes;
    for (const auto& [folder, names] : claims_->byFolder)
        if (names.shortNamed >= 0 && names.longNamed >= 0)
            clashes.push_back({ names.shortNamed, names.longNamed });
    return clashes;
}
