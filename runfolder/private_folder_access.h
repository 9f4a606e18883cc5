#pragma once
// The access list of the extraction folder: full control for the user running the launcher, SYSTEM and
// the Administrators group, nobody else, nothing inherited from the folder around it. Files and folders
// made inside inherit it, so another user on the machine can neither read the extracted viewer nor plant
// a file beside it.
#include <windows.h>

#include <vector>

class PrivateFolderAccess {
public:
    PrivateFolderAccess();
    PrivateFolderAccess(const PrivateFolderAccess&) = delete;
    PrivateFolderAccess& operator=(const PrivateFolderAccess&) = delete;

    // For creating the folder; null when the list could not be made (then Error() says why).
    SECURITY_ATTRIBUTES* Attributes() { return error_ == ERROR_SUCCESS ? &attributes_ : nullptr; }
    DWORD Error() const { return error_; }

private:
    DWORD Build();

    std::vector<BYTE> user_;
    std::vector<BYTE> system_;
    std::vector<BYTE> administrators_;
    std::vector<BYTE> list_;
    SECURITY_DESCRIPTOR descriptor_ {};
    SECURITY_ATTRIBUTES attributes_ {};
    DWORD error_ = ERROR_SUCCESS;
};
