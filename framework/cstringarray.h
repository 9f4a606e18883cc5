/*
 * Wraps a vector of CString behind int sizes and indexes. Elements are stored as copies, so later
 * changes to the source string do not reach the list.
 */
#pragma once
// CStringArray: an ordered, growable list of CString.
#include "framework/cstring.h"

#include <vector>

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
    void RemoveAll() { items_.clear(); }

    // An index out of range throws std::out_of_range; -1 becomes a huge unsigned value and fails
    // the same check.
    const CString& GetAt(int i) const { return items_.at(static_cast<std::size_t>(i)); }
    const CString& operator[](int i) const { return GetAt(i); }
    CString& operator[](int i) { return items_.at(static_cast<std::size_t>(i)); }

private:
    std::vector<CString> items_;
};
