#pragma once
// CString, a narrow string in the ANSI code page, and CStringArray, an ordered list of them.
#include <cstdarg>
#include <string>
#include <vector>

// CString: the framework's narrow string in the ANSI code page. Searches for single-byte characters and
// case changes are multibyte-aware (see mbcs.h).
class CString {
public:
    CString() = default;
    CString(const char* s)
        : s_(s ? s : "")
    {
    }
    CString(const char* s, int length)
        : s_(s, static_cast<std::size_t>(length))
    {
    }
    CString(std::string s)
        : s_(std::move(s))
    {
    }

    int GetLength() const { return static_cast<int>(s_.size()); }
    bool IsEmpty() const { return s_.empty(); }
    void Empty() { s_.clear(); }
    const char* GetString() const { return s_.c_str(); }
    operator const char*() const { return s_.c_str(); }
    const std::string& str() const { return s_; }
    char GetAt(int i) const { return s_[static_cast<std::size_t>(i)]; }

    CString& operator=(const char* s);
    CString& operator+=(const CString& s);
    CString& operator+=(const char* s);
    CString& operator+=(char c);
    friend CString operator+(CString a, const CString& b) { return a += b; }
    friend CString operator+(CString a, const char* b) { return a += b; }
    friend CString operator+(const char* a, const CString& b) { return CString(a) += b; }
    friend bool operator==(const CString& a, const CString& b) { return a.s_ == b.s_; }
    friend bool operator==(const CString& a, const char* b) { return a.s_ == (b ? b : ""); }
    friend bool operator!=(const CString& a, const CString& b) { return !(a == b); }
    friend bool operator!=(const CString& a, const char* b) { return !(a == b); }

    CString Left(int count) const;
    CString Mid(int first) const;
    CString Mid(int first, int count) const;
    CString Right(int count) const;

    // Index of a character (multibyte-aware) or of a substring, or -1.
    int Find(char c, int start = 0) const;
    int Find(const char* sub, int start = 0) const;
    int ReverseFind(char c) const;

    CString& MakeLower();
    int Compare(const char* s) const;
    int CompareNoCase(const char* s) const;

    void Format(const char* format, ...);
    void FormatV(const char* format, va_list args);

    // Direct access for platform calls that fill a buffer; ReleaseBuffer(-1) takes the length up to NUL.
    char* GetBuffer(int minLength);
    void ReleaseBuffer(int newLength = -1);

private:
    std::string s_;
};

// CStringArray: an ordered, growable list of CString.
class CStringArray {
public:
    int GetSize() const { return static_cast<int>(items_.size()); }
    int GetCount() const { return GetSize(); }
    bool IsEmpty() const { return items_.empty(); }

    // Appends and returns the new element's index.
    int Add(const CString& item)
    {
        items_.push_back(item);
        return GetSize() - 1;
    }
    // Appends every element of `other`; the index of the first one appended.
    int Append(const CStringArray& other)
    {
        const int first = GetSize();
        items_.insert(items_.end(), other.items_.begin(), other.items_.end());
        return first;
    }
    void RemoveAll() { items_.clear(); }

    const CString& GetAt(int i) const { return items_.at(static_cast<std::size_t>(i)); }
    const CString& operator[](int i) const { return GetAt(i); }
    CString& operator[](int i) { return items_.at(static_cast<std::size_t>(i)); }

private:
    std::vector<CString> items_;
};
