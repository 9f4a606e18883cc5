#pragma once
// Where the package password comes from. The password itself is never printed.
#include "base/cstring.h"

struct PasswordChoice {
    CString password;
    CString origin; // for the user: "built-in", "QPKPACK_PASSWORD", or the file's name
};

// From the file when one is named, else the environment, else the built-in password. False with a
// message when the file cannot be read or holds an empty first line.
bool ChoosePassword(const CString& passwordFile, PasswordChoice& choice, CString& error);
