/*
 * Settles on one password and records its origin for the user. A named file is decisive: if it
 * cannot be used, the choice fails with a message instead of moving on to the environment. Only
 * without a file is the variable tried, and the built-in password comes last, so that path cannot
 * fail.
 */
#include "password_source.h"

#include <package_password.h>

#include <windows.h>

#include <fstream>
#include <string>

namespace {

constexpr char kPasswordVariable[] = "QPKPACK_PASSWORD";

bool ReadFirstLine(const char* path, std::string& line)
{
    std::ifstream in(path, std::ios::binary);
    if (!in || !std::getline(in, line))
        return false;
    // Binary mode keeps the "\r" of a Windows line end: "abc\r\n" arrives as "abc\r" and leaves as
    // "abc".
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
        line.pop_back();
    return true;
}

bool FromEnvironment(CString& password)
{
    const DWORD needed = ::GetEnvironmentVariableA(kPasswordVariable, nullptr, 0);
    // The size counts the terminating null: 0 means not set, 1 means set but empty, and both fall
    // through to the built-in password.
    if (needed <= 1)
        return false;
    const DWORD length
        = ::GetEnvironmentVariableA(kPasswordVariable, password.GetBuffer(static_cast<int>(needed)), needed);
    password.ReleaseBuffer(static_cast<int>(length));
    return length > 0;
}

} // namespace

bool ChoosePassword(const CString& passwordFile, PasswordChoice& choice, CString& error)
{
    if (!passwordFile.IsEmpty()) {
        std::string line;
        if (!ReadFirstLine(passwordFile, line)) {
            error.Format("cannot read the password file '%s'", passwordFile.GetString());
            return false;
        }
        if (line.empty()) {
            error.Format("the password file '%s' starts with an empty line", passwordFile.GetString());
            return false;
        }
        choice.password = CString(std::move(line));
        choice.origin = passwordFile;
        return true;
    }
    if (FromEnvironment(choice.password)) {
        choice.origin = kPasswordVariable;
        return true;
    }
    choice.password = kPackagePassword;
    choice.origin = "built-in";
    return true;
}
