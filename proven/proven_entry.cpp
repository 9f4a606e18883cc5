#include "proven/proven_entry.h"

#include <winternl.h>

#include <algorithm>
#include <cstddef>
#include <vector>

namespace {

constexpr ACCESS_MASK kLookAccess = FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES | SYNCHRONIZE;
constexpr ULONG kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// A folder to delete is listed, proven, cleared of its read-only attribute and deleted through one
// handle. Others may go on using it: the folder is acted on through the handle wherever it is, and removed
// only if it is still where it was listed.
ACCESS_MASK FolderAccess(FolderUse use)
{
    return use == FolderUse::Delete ? kLookAccess | DELETE | FILE_WRITE_ATTRIBUTES : kLookAccess;
}

} // namespace

bool QuerySystemPlace(HANDLE handle, std::wstring& place)
{
    // The name's length comes first; a path of the extended length fits this buffer.
    alignas(FILE_NAME_INFO) static thread_local BYTE buffer[sizeof(FILE_NAME_INFO) + 32768 * sizeof(wchar_t)];
    if (!::GetFileInformationByHandleEx(handle, FileNameInfo, buffer, sizeof(buffer)))
        return false;
    const auto* name = reinterpret_cast<const FILE_NAME_INFO*>(buffer);
    place.assign(name->FileName, name->FileNameLength / sizeof(wchar_t));
    return true;
}

bool QueryAttributes(HANDLE handle, DWORD& attributes)
{
    FILE_ATTRIBUTE_TAG_INFO tag {};
    if (!::GetFileInformationByHandleEx(handle, FileAttributeTagInfo, &tag, sizeof(tag)))
        return false;
    attributes = tag.FileAttributes;
    return true;
}

bool HasOtherNames(HANDLE handle)
{
    FILE_STANDARD_INFO standard {};
    // Unknown counts as another name: what might be someone else's file is left as it is.
    return !::GetFileInformationByHandleEx(handle, FileStandardInfo, &standard, sizeof(standard))
        || (!standard.Directory && standard.NumberOfLinks > 1);
}

bool IsSameName(std::wstring_view one, std::wstring_view other)
{
    return ::CompareStringOrdinal(
               one.data(), static_cast<int>(one.size()), other.data(), static_cast<int>(other.size()), TRUE)
        == CSTR_EQUAL;
}

namespace {

// A name without the dots and spaces it ends in, unless it is nothing but those.
std::wstring_view WithoutTrailingDotsAndSpaces(std::wstring_view name)
{
    const std::size_t kept = name.find_last_not_of(L". ");
    return kept == std::wstring_view::npos ? name : name.substr(0, kept + 1);
}

// The place of the entry named name directly in the folder at folderPlace.
std::wstring PlaceIn(const std::wstring& folderPlace, std::wstring_view name)
{
    std::wstring place = folderPlace;
    // A volume's root is named "\\", every other folder without a trailing one.
    if (place.empty() || place.back() != L'\\')
        place += L'\\';
    return place.append(name);
}

} // namespace

bool IsSamePlace(const std::wstring& one, const std::wstring& other)
{
    if (IsSameName(one, other))
        return true;
    // Wine names what was opened by a name that ends in dots or spaces (which only an extended-length path
    // makes) with some or all of them left out, at any depth of its place. Windows itself takes such names
    // for the same; the entry opened is the one of that name all the same.
    const std::wstring_view a(one);
    const std::wstring_view b(other);
    for (std::size_t atA = 0, atB = 0;;) {
        const std::size_t endA = std::min(a.find(L'\\', atA), a.size());
        const std::size_t endB = std::min(b.find(L'\\', atB), b.size());
        if (!IsSameName(WithoutTrailingDotsAndSpaces(a.substr(atA, endA - atA)),
                WithoutTrailingDotsAndSpaces(b.substr(atB, endB - atB))))
            return false;
        if (endA == a.size() || endB == b.size())
            return endA == a.size() && endB == b.size();
        atA = endA + 1;
        atB = endB + 1;
    }
}

bool LiesDirectlyIn(const std::wstring& place, const std::wstring& folderPlace, std::wstring_view name)
{
    return IsSamePlace(place, PlaceIn(folderPlace, name));
}

namespace {

fw::UniqueFileHandle CreateRelative(HANDLE parent, std::wstring_view name, ACCESS_MASK access, ULONG share,
    DWORD attributes, ULONG disposition, ULONG options, DWORD& error)
{
    UNICODE_STRING relative;
    relative.Buffer = const_cast<wchar_t*>(name.data());
    relative.Length = relative.MaximumLength = static_cast<USHORT>(name.size() * sizeof(wchar_t));
    OBJECT_ATTRIBUTES object;
    InitializeObjectAttributes(&object, &relative, OBJ_CASE_INSENSITIVE, parent, nullptr);
    IO_STATUS_BLOCK status {};
    HANDLE opened = nullptr;
    const NTSTATUS result = ::NtCreateFile(&opened, access | SYNCHRONIZE, &object, &status, nullptr,
        attributes, share, disposition, options | FILE_SYNCHRONOUS_IO_NONALERT, nullptr, 0);
    if (!NT_SUCCESS(result)) {
        error = ::RtlNtStatusToDosError(result);
        return {};
    }
    return fw::UniqueFileHandle(opened);
}

} // namespace

fw::UniqueFileHandle OpenInFolder(
    HANDLE parent, std::wstring_view name, ACCESS_MASK access, ULONG share, DWORD& error)
{
    return CreateRelative(parent, name, access, share, 0, FILE_OPEN,
        FILE_OPEN_REPARSE_POINT | FILE_OPEN_FOR_BACKUP_INTENT, error);
}

fw::UniqueFileHandle CreateFileInFolder(
    HANDLE parent, std::wstring_view name, ACCESS_MASK access, ULONG share, DWORD attributes, DWORD& error)
{
    return CreateRelative(
        parent, name, access, share, attributes, FILE_CREATE, FILE_NON_DIRECTORY_FILE, error);
}

// "\\?\C:\Temp\tempPath" as "\\?\C:\Temp" and "tempPath"; nothing for a drive's root.
bool SplitLastName(const std::wstring& path, std::wstring& parent, std::wstring& name)
{
    const std::size_t separator = path.find_last_of(L'\\');
    if (separator == std::wstring::npos || separator + 1 >= path.size() || path.back() == L':')
        return false;
    parent = path.substr(0, separator);
    // "\\?\C:" names the volume, "\\?\C:\" its root folder.
    if (parent.back() == L':')
        parent += L'\\';
    name = path.substr(separator + 1);
    return true;
}

bool IsGone(DWORD error) { return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND; }

std::optional<ProvenFolder> ProvenFolder::AtPath(const std::wstring& path, DWORD& error, PlaceQuery query)
{
    fw::UniqueFileHandle handle(::CreateFileW(
        path.c_str(), kLookAccess, kShareAll, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    DWORD attributes = 0;
    std::wstring place;
    if (!handle || !QueryAttributes(handle.Get(), attributes) || !query(handle.Get(), place)) {
        error = ::GetLastError();
        return std::nullopt;
    }
    if (!IsPlainFolder(attributes)) {
        error = ERROR_DIRECTORY;
        return std::nullopt;
    }
    return ProvenFolder(std::move(handle), std::move(place));
}

std::optional<ProvenFolder> ProvenFolder::In(
    const ProvenFolder& parent, const std::wstring& name, FolderUse use, DWORD& error, PlaceQuery query)
{
    return Opened(parent.Handle(), name, parent, name, use, error, query);
}

std::optional<ProvenFolder> ProvenFolder::Again(const ProvenFolder& parent, const std::wstring& name,
    const ProvenFolder& folder, FolderUse use, DWORD& error, PlaceQuery query)
{
    return Opened(folder.Handle(), {}, parent, name, use, error, query);
}

std::optional<ProvenFolder> ProvenFolder::Opened(HANDLE from, std::wstring_view opened,
    const ProvenFolder& parent, const std::wstring& name, FolderUse use, DWORD& error, PlaceQuery query)
{
    fw::UniqueFileHandle handle = OpenInFolder(from, opened, FolderAccess(use), kShareAll, error);
    // A program whose current folder it is shares no deletion: what the folder holds can go all the same,
    // and the folder stays.
    if (!handle && error == ERROR_SHARING_VIOLATION && use == FolderUse::Delete)
        handle = OpenInFolder(from, opened, kLookAccess, kShareAll, error);
    if (!handle)
        return std::nullopt;
    DWORD attributes = 0;
    std::wstring place;
    if (!query(handle.Get(), place) || !QueryAttributes(handle.Get(), attributes)) {
        error = ::GetLastError();
        return std::nullopt;
    }
    if (!LiesDirectlyIn(place, parent.Place(), name)) {
        error = kErrorStoppedOnLink;
        return std::nullopt;
    }
    if (!IsPlainFolder(attributes)) {
        error = ERROR_DIRECTORY;
        return std::nullopt;
    }
    // Its entries lie in it under the name it was opened by, whatever the system names the folder itself.
    return ProvenFolder(std::move(handle), PlaceIn(parent.Place(), name));
}

std::optional<ProvenFolder> ProvenFolder::LookAt(const std::wstring& path, DWORD& error)
{
    // The proof compares names as the folder lists them: a short (8.3) name becomes the long one.
    std::wstring longPath(32768, L'\0');
    const DWORD length = ::GetLongPathNameW(path.c_str(), &longPath[0], static_cast<DWORD>(longPath.size()));
    longPath.resize(length > 0 && length < longPath.size() ? length : 0);
    std::wstring parentPath;
    std::wstring name;
    if (!SplitLastName(longPath.empty() ? path : longPath, parentPath, name))
        return AtPath(path, error);
    const std::optional<ProvenFolder> parent = AtPath(parentPath, error);
    return parent ? In(*parent, name, FolderUse::Look, error) : std::nullopt;
}

DWORD ListFolder(HANDLE folder, const std::function<void(const std::wstring&, DWORD)>& found)
{
    // Large enough that a folder of thousands of entries takes few calls.
    std::vector<BYTE> buffer(64 * 1024);
    for (FILE_INFO_BY_HANDLE_CLASS kind = FileIdBothDirectoryRestartInfo;; kind = FileIdBothDirectoryInfo) {
        if (!::GetFileInformationByHandleEx(folder, kind, buffer.data(), static_cast<DWORD>(buffer.size()))) {
            const DWORD error = ::GetLastError();
            return error == ERROR_NO_MORE_FILES ? ERROR_SUCCESS : error;
        }
        for (std::size_t at = 0;;) {
            const auto* entry = reinterpret_cast<const FILE_ID_BOTH_DIR_INFO*>(buffer.data() + at);
            const std::wstring name(entry->FileName, entry->FileNameLength / sizeof(wchar_t));
            if (name != L"." && name != L"..")
                found(name, entry->FileAttributes);
            if (entry->NextEntryOffset == 0)
                break;
            at += entry->NextEntryOffset;
        }
    }
}

bool DeleteByHandle(HANDLE handle)
{
    FILE_DISPOSITION_INFO disposition {};
    disposition.DeleteFile = TRUE;
    if (::SetFileInformationByHandle(handle, FileDispositionInfo, &disposition, sizeof(disposition)))
        return true;
    DWORD error = ::GetLastError();
    DWORD attributes = 0;
    FILE_BASIC_INFO basic {};
    if (error != ERROR_ACCESS_DENIED || !QueryAttributes(handle, attributes)
        || !(attributes & FILE_ATTRIBUTE_READONLY) || HasOtherNames(handle)) {
        ::SetLastError(error);
        return false;
    }
    basic.FileAttributes = attributes & ~FILE_ATTRIBUTE_READONLY;
    if (basic.FileAttributes == 0)
        basic.FileAttributes = FILE_ATTRIBUTE_NORMAL;
    if (!::SetFileInformationByHandle(handle, FileBasicInfo, &basic, sizeof(basic))) {
        ::SetLastError(error);
        return false;
    }
    if (::SetFileInformationByHandle(handle, FileDispositionInfo, &disposition, sizeof(disposition)))
        return true;
    error = ::GetLastError();
    // What stays keeps the attribute it had.
    basic.FileAttributes = attributes;
    ::SetFileInformationByHandle(handle, FileBasicInfo, &basic, sizeof(basic));
    ::SetLastError(error);
    return false;
}
