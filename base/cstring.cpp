#include "base/cstring.h"

#include "base/mbcs.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

CString& CString::operator=(const char* s)
{
    s_ = s ? s : "";
    return *this;
}

CString& CString::operator+=(const CString& s)
{
    s_ += s.s_;
    return *this;
}

CString& CString::operator+=(const char* s)
{
    if (s)
        s_ += s;
    return *this;
}

CString& CString::operator+=(char c)
{
    s_ += c;
    return *this;
}

CString CString::Left(int count) const
{
    count = std::clamp(count, 0, GetLength());
    return CString(s_.substr(0, static_cast<std::size_t>(count)));
}

CString CString::Mid(int first) const { return Mid(first, GetLength()); }

CString CString::Mid(int first, int count) const
{
    first = std::clamp(first, 0, GetLength());
    count = std::clamp(count, 0, GetLength() - first);
    return CString(s_.substr(static_cast<std::size_t>(first), static_cast<std::size_t>(count)));
}

CString CString::Right(int count) const
{
    count = std::clamp(count, 0, GetLength());
    return CString(s_.substr(s_.size() - static_cast<std::size_t>(count)));
}

int CString::Find(char c, int start) const { return fw::mbcs::FindFirst(s_.c_str(), GetLength(), c, start); }

int CString::Find(const char* sub, int start) const
{
    if (!sub || start < 0 || start > GetLength())
        return -1;
    return fw::mbcs::FindSubstring(s_.c_str(), GetLength(), sub, start);
}

int CString::ReverseFind(char c) const { return fw::mbcs::FindLast(s_.c_str(), GetLength(), c); }

CString& CString::MakeLower()
{
    fw::mbcs::MakeLower(s_.data(), GetLength());
    return *this;
}

int CString::Compare(const char* s) const { return std::strcmp(s_.c_str(), s ? s : ""); }

int CString::CompareNoCase(const char* s) const { return ::lstrcmpiA(s_.c_str(), s ? s : ""); }

void CString::Format(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    FormatV(format, args);
    va_end(args);
}

void CString::FormatV(const char* format, va_list args)
{
    va_list copy;
    va_copy(copy, args);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (length < 0) {
        s_.clear();
        return;
    }
    std::string out(static_cast<std::size_t>(length) + 1, '\0');
    std::vsnprintf(out.data(), out.size(), format, args);
    out.resize(static_cast<std::size_t>(length));
    s_ = std::move(out);
}

char* CString::GetBuffer(int minLength)
{
    if (minLength > GetLength())
        s_.resize(static_cast<std::size_t>(minLength));
    return s_.data();
}

void CString::ReleaseBuffer(int newLength)
{
    if (newLength < 0)
        newLength = static_cast<int>(std::strlen(s_.c_str()));
    s_.resize(static_cast<std::size_t>(std::min(newLength, GetLength())));
}
