#pragma once
// Reads little-endian fields of a resource one after the other. Reading past the end sets Failed() and
// yields zeros, so a truncated resource makes the test fail instead of crashing it.
#include <windows.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

class ByteReader {
public:
    explicit ByteReader(const std::vector<BYTE>& bytes, std::size_t offset = 0, std::size_t end = SIZE_MAX)
        : bytes_(bytes)
        , pos_(offset)
        , end_(end < bytes.size() ? end : bytes.size())
    {
    }

    template <typename T> T Read()
    {
        T value {};
        if (pos_ + sizeof(T) > end_) {
            failed_ = true;
            pos_ = end_;
            return value;
        }
        std::memcpy(&value, bytes_.data() + pos_, sizeof(T));
        pos_ += sizeof(T);
        return value;
    }

    // A NUL-terminated UTF-16 string.
    std::wstring ReadString()
    {
        std::wstring s;
        for (wchar_t c = Read<WORD>(); c != 0 && !failed_; c = Read<WORD>())
            s += c;
        return s;
    }

    void Skip(std::size_t count)
    {
        if (pos_ + count > end_)
            failed_ = true;
        pos_ = pos_ + count <= end_ ? pos_ + count : end_;
    }
    // Padding to the next multiple of alignment; padding cut off at the end is not an error.
    void AlignTo(std::size_t alignment)
    {
        const std::size_t aligned = (pos_ + alignment - 1) / alignment * alignment;
        pos_ = aligned < end_ ? aligned : end_;
    }

    std::size_t Position() const { return pos_; }
    std::size_t End() const { return end_; }
    bool AtEnd() const { return pos_ >= end_; }
    bool Failed() const { return failed_; }

private:
    const std::vector<BYTE>& bytes_;
    std::size_t pos_;
    std::size_t end_;
    bool failed_ = false;
};
