#pragma once
// Entries of the run's folders opened once, without following a link, and proven by their handle to lie
// directly in the folder they were listed in. A name says what is there when it is resolved; a handle
// says what was opened: the clean-up acts only on handles it proved.
#include "base/unique_handle.h"

#include <windows.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

// The system's answer for an open that stopped at a link (ERROR_STOPPED_ON_SYMLINK, which MinGW's headers
// lack): given to what fails the proof.
constexpr DWORD kErrorStoppedOnLink = 681;

// Where a handle lies on its volume ("\Users\me\AppData\Local\Temp\tempPath"), as the system names it now:
// the one answer the proof rests on. For a link the platform resolved (Wine opens a host's link as its
// target) this is the target's place. The volume itself is not asked for (under Wine that costs ten times
// the rest): opened without following a link, a handle on Windows lies on its folder's volume, and a link
// Wine resolved to another drive names its target's place on that drive, which would have to repeat the
// folder's whole path there.
using PlaceQuery = bool (*)(HANDLE handle, std::wstring& place);
[[nodiscard]] bool QuerySystemPlace(HANDLE handle, std::wstring& place);

[[nodiscard]] bool QueryAttributes(HANDLE handle, DWORD& attributes);

// True when the file behind the handle has another name besides the one it was opened by (a hard link).
bool HasOtherNames(HANDLE handle);

// A folder, not a link to one.
inline bool IsPlainFolder(DWORD attributes)
{
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) && !(attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

// True when the two names (or places) name the same entry as the file system compares names: ordinally,
// ignoring case.
bool IsSameName(std::wstring_view one, std::wstring_view other);

// True when one, a place the system gave, is the place other of an entry proven before.
bool IsSamePlace(const std::wstring& one, const std::wstring& other);

// True when place is that of the entry named name directly in the folder at folderPlace.
bool LiesDirectlyIn(const std::wstring& place, const std::wstring& folderPlace, std::wstring_view name);

// Opens name in the folder behind parent, relative to that handle (no path is resolved twice) and
// without following a link; nothing, with the system's error, when that fails.
fw::UniqueFileHandle OpenInFolder(
    HANDLE parent, std::wstring_view name, ACCESS_MASK access, ULONG share, DWORD& error);

// Makes a file named name in the folder behind parent, relative to that handle; nothing, with the
// system's error, when something of that name is there already or the file cannot be made.
fw::UniqueFileHandle CreateFileInFolder(
    HANDLE parent, std::wstring_view name, ACCESS_MASK access, ULONG share, DWORD attributes, DWORD& error);

// "\\?\C:\Temp\tempPath" as "\\?\C:\Temp" and "tempPath"; false for a drive's root.
bool SplitLastName(const std::wstring& path, std::wstring& parent, std::wstring& name);

// True when the open failed because nothing of that name is there (any more).
bool IsGone(DWORD error);

// What a folder is held for: to look into it, or to delete it and what it holds.
enum class FolderUse { Look, Delete };

// A folder held open and proven to be a plain folder at its place.
class ProvenFolder {
public:
    // The folder at path, held to look into. A link on the way there is followed: the path is the user's
    // own (a temporary folder behind a junction, say); what lies in the folder is proven against this
    // handle.
    static std::optional<ProvenFolder> AtPath(
        const std::wstring& path, DWORD& error, PlaceQuery query = QuerySystemPlace);
    // The plain folder named name directly in parent; nothing when it is gone, is a link or a file, or does
    // not prove to lie in parent (error: ERROR_FILE_NOT_FOUND, ERROR_DIRECTORY, kErrorStoppedOnLink or
    // the system's).
    static std::optional<ProvenFolder> In(const ProvenFolder& parent, const std::wstring& name, FolderUse use,
        DWORD& error, PlaceQuery query = QuerySystemPlace);
    // folder (named name in parent) opened again for use through its own handle, not looked up by name, and
    // proven as In proves it: still a plain folder directly in parent.
    static std::optional<ProvenFolder> Again(const ProvenFolder& parent, const std::wstring& name,
        const ProvenFolder& folder, FolderUse use, DWORD& error, PlaceQuery query = QuerySystemPlace);
    // The plain folder at path, held to look into: a drive's root, or a folder proven to lie directly in
    // its parent, which is opened by its path.
    static std::optional<ProvenFolder> LookAt(const std::wstring& path, DWORD& error);

    HANDLE Handle() const { return m_handle.Get(); }
    const std::wstring& Place() const { return m_place; }
    // Lets the folder go.
    void Close() { m_handle.Reset(); }

private:
    // The entry named opened relative to from (empty: from itself), proven to be the plain folder named
    // name in parent.
    static std::optional<ProvenFolder> Opened(HANDLE from, std::wstring_view opened,
        const ProvenFolder& parent, const std::wstring& name, FolderUse use, DWORD& error, PlaceQuery query);

    ProvenFolder(fw::UniqueFileHandle handle, std::wstring place)
        : m_handle(std::move(handle))
        , m_place(std::move(place))
    {
    }

    fw::UniqueFileHandle m_handle;
    std::wstring m_place;
};

// Calls found(name, attributes) for every entry of the folder behind the handle but "." and "..", as the
// folder lists them now. ERROR_SUCCESS when the listing went to its end, else why it stopped.
[[nodiscard]] DWORD ListFolder(HANDLE folder, const std::function<void(const std::wstring&, DWORD)>& found);

// Marks the entry behind the handle for deletion; it goes when the last handle on it closes. A read-only
// attribute, which refuses the deletion, is cleared first through the handle (opened with
// FILE_WRITE_ATTRIBUTES): inside the run's folder it protects nothing of anyone's, unless the file has
// another name elsewhere, which would lose it too; when the deletion fails all the same, it is set back.
// False with the system's error.
[[nodiscard]] bool DeleteByHandle(HANDLE handle);
