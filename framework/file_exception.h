#pragma once
// The exception a CFile raises when a platform call on an open file fails.
#include <windows.h>

#include <exception>

class CFileException : public std::exception {
public:
    explicit CFileException(DWORD osError) : m_lOsError(static_cast<LONG>(osError)) {}
    const char* what() const noexcept override { return "file operation failed"; }

    LONG m_lOsError;
};
