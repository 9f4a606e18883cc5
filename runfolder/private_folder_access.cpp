#include "runfolder/private_folder_access.h"

#include "base/system_error.h"
#include "base/unique_handle.h"

namespace {

constexpr DWORD kInheritedByAll = OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE;

// The SID of the user the launcher runs as; empty on failure, with the reason in `error`.
std::vector<BYTE> TokenUserSid(DWORD& error)
{
    HANDLE token = nullptr;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token)) {
        error = fw::LastErrorOr(ERROR_INVALID_SID);
        return {};
    }
    const fw::UniqueKernelHandle owned(token);
    DWORD size = 0;
    // Fails by design, giving the size it needs.
    ::GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    if (size == 0) {
        error = fw::LastErrorOr(ERROR_INVALID_SID);
        return {};
    }
    std::vector<BYTE> information(size);
    if (!::GetTokenInformation(token, TokenUser, information.data(), size, &size)) {
        error = fw::LastErrorOr(ERROR_INVALID_SID);
        return {};
    }
    const PSID sid = reinterpret_cast<const TOKEN_USER*>(information.data())->User.Sid;
    std::vector<BYTE> copy(::GetLengthSid(sid));
    if (!::CopySid(static_cast<DWORD>(copy.size()), copy.data(), sid)) {
        error = fw::LastErrorOr(ERROR_INVALID_SID);
        return {};
    }
    return copy;
}

std::vector<BYTE> WellKnownSid(WELL_KNOWN_SID_TYPE type, DWORD& error)
{
    std::vector<BYTE> sid(SECURITY_MAX_SID_SIZE);
    DWORD size = SECURITY_MAX_SID_SIZE;
    if (!::CreateWellKnownSid(type, nullptr, sid.data(), &size)) {
        error = fw::LastErrorOr(ERROR_INVALID_SID);
        return {};
    }
    sid.resize(size);
    return sid;
}

} // namespace

PrivateFolderAccess::PrivateFolderAccess()
    : error_(Build())
{
}

DWORD PrivateFolderAccess::Build()
{
    DWORD error = ERROR_SUCCESS;
    user_ = TokenUserSid(error);
    if (user_.empty())
        return error;
    system_ = WellKnownSid(WinLocalSystemSid, error);
    if (system_.empty())
        return error;
    administrators_ = WellKnownSid(WinBuiltinAdministratorsSid, error);
    if (administrators_.empty())
        return error;

    const std::vector<BYTE>* members[] = { &user_, &system_, &administrators_ };
    DWORD size = sizeof(ACL);
    for (const std::vector<BYTE>* sid : members)
        size += sizeof(ACCESS_ALLOWED_ACE) - sizeof(DWORD) + static_cast<DWORD>(sid->size());
    list_.assign(size, 0);
    PACL list = reinterpret_cast<PACL>(list_.data());
    if (!::InitializeAcl(list, size, ACL_REVISION))
        return fw::LastErrorOr(ERROR_INVALID_ACL);
    for (const std::vector<BYTE>* sid : members)
        if (!::AddAccessAllowedAceEx(
                list, ACL_REVISION, kInheritedByAll, FILE_ALL_ACCESS, const_cast<BYTE*>(sid->data())))
            return fw::LastErrorOr(ERROR_INVALID_ACL);

    if (!::InitializeSecurityDescriptor(&descriptor_, SECURITY_DESCRIPTOR_REVISION)
        || !::SetSecurityDescriptorDacl(&descriptor_, TRUE, list, FALSE)
        || !::SetSecurityDescriptorControl(&descriptor_, SE_DACL_PROTECTED, SE_DACL_PROTECTED))
        return fw::LastErrorOr(ERROR_INVALID_SECURITY_DESCR);

    attributes_.nLength = sizeof(attributes_);
    attributes_.lpSecurityDescriptor = &descriptor_;
    attributes_.bInheritHandle = FALSE;
    return ERROR_SUCCESS;
}
