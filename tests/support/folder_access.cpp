/*
 * Turns the security data of a file, folder or the process token into plain structs and SID
 * strings, then judges whether a folder belongs to this process alone. ReadAccess fetches a
 * descriptor and ReadDescriptor copies it into an AccessReading, so nothing returned points into
 * system memory. WhyNotPrivate compares that reading with the token's SIDs and returns the first
 * objection it meets. Failed reads come back as empty strings or as a reading whose `read` is
 * false, not as exceptions.
 */
#include "tests/support/folder_access.h"

#include "base/unique_handle.h"
#include "tests/support/unix_link.h"

#include <aclapi.h>
#include <sddl.h>

namespace {

std::string SidText(PSID sid)
{
    char* text = nullptr;
    if (!sid || !::ConvertSidToStringSidA(sid, &text))
        return {};
    std::string result(text);
    ::LocalFree(text);
    return result;
}

// Handles TokenUser and TokenOwner only: any kind other than TokenUser is read as a TOKEN_OWNER.
std::string TokenSid(TOKEN_INFORMATION_CLASS kind)
{
    HANDLE token = nullptr;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token))
        return {};
    const fw::UniqueKernelHandle owned(token);
    DWORD size = 0;
    ::GetTokenInformation(token, kind, nullptr, 0, &size);
    std::vector<BYTE> information(size);
    if (size == 0 || !::GetTokenInformation(token, kind, information.data(), size, &size))
        return {};
    // TOKEN_USER and TOKEN_OWNER both begin with the SID.
    return kind == TokenUser ? SidText(reinterpret_cast<TOKEN_USER*>(information.data())->User.Sid)
                             : SidText(reinterpret_cast<TOKEN_OWNER*>(information.data())->Owner);
}

} // namespace

AccessReading ReadDescriptor(PSECURITY_DESCRIPTOR descriptor)
{
    AccessReading reading;
    SECURITY_DESCRIPTOR_CONTROL control = 0;
    DWORD revision = 0;
    PSID owner = nullptr;
    BOOL ownerDefaulted = FALSE;
    BOOL present = FALSE;
    BOOL defaulted = FALSE;
    PACL list = nullptr;
    if (!::GetSecurityDescriptorControl(descriptor, &control, &revision)
        || !::GetSecurityDescriptorOwner(descriptor, &owner, &ownerDefaulted)
        || !::GetSecurityDescriptorDacl(descriptor, &present, &list, &defaulted))
        return reading;
    reading.read = true;
    reading.owner = SidText(owner);
    reading.protectedList = (control & SE_DACL_PROTECTED) != 0;
    // An absent or null list yields no entries, though `read` is already true.
    for (DWORD i = 0; present && list && i < list->AceCount; ++i) {
        void* ace = nullptr;
        if (!::GetAce(list, i, &ace))
            continue;
        const auto* header = static_cast<ACE_HEADER*>(ace);
        const auto* allowed = static_cast<ACCESS_ALLOWED_ACE*>(ace);
        // SidStart is the first DWORD of a SID of variable length stored inside the entry, so its
        // address serves as the SID. The type is kept so that callers can tell allowing entries
        // from others.
        reading.entries.push_back({ header->AceType, header->AceFlags, allowed->Mask,
            SidText(const_cast<DWORD*>(&allowed->SidStart)) });
    }
    return reading;
}

AccessReading ReadAccess(const char* path)
{
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (::GetNamedSecurityInfoA(path, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION,
            nullptr, nullptr, nullptr, nullptr, &descriptor)
        != ERROR_SUCCESS)
        return {};
    // The owner and list lie inside the descriptor's own block, so they are copied out before it
    // is freed.
    AccessReading reading = ReadDescriptor(descriptor);
    ::LocalFree(descriptor);
    return reading;
}

std::string TokenUserSid() { return TokenSid(TokenUser); }

std::string TokenOwnerSid() { return TokenSid(TokenOwner); }

std::vector<std::string> Outsiders(const AccessReading& reading)
{
    const std::string user = TokenUserSid();
    std::vector<std::string> outsiders;
    // A SID with two entries appears twice in the result.
    for (const AccessEntry& entry : reading.entries)
        if (entry.sid != user && entry.sid != kSystemSid && entry.sid != kAdministratorsSid)
            outsiders.push_back(entry.sid);
    return outsiders;
}

std::string WhyNotPrivate(const char* path)
{
    const AccessReading reading = ReadAccess(path);
    if (!reading.read)
        return "its access list cannot be read";
    // The system gives new files the token's owner; Wine gives them its user.
    if (reading.owner != TokenOwnerSid() && reading.owner != TokenUserSid())
        return "it is owned by " + reading.owner;
    std::string outsiders;
    for (const std::string& sid : Outsiders(reading))
        outsiders += " " + sid;
    if (!outsiders.empty())
        return "it lets in" + outsiders;
    bool userHasAll = false;
    // One allowing entry must carry every bit of FILE_ALL_ACCESS (0x1F01FF); rights spread over
    // several entries do not add up. A mask of 0x1301BF, for instance, leaves 0x1301BF after the
    // AND and fails. A list without entries also ends in this refusal.
    for (const AccessEntry& entry : reading.entries)
        userHasAll = userHasAll
            || (entry.sid == TokenUserSid() && entry.type == ACCESS_ALLOWED_ACE_TYPE
                && (entry.mask & FILE_ALL_ACCESS) == FILE_ALL_ACCESS);
    if (!userHasAll)
        return "its user lacks full control";
    if (!RunningUnderWine() && !reading.protectedList)
        return "it inherits its parent's access list";
    return {};
}
