#pragma once
// The plain bytes of one entry from its decrypted packed bytes: inflated (deflate) or passed through
// (stored, and any method the zip library opens but cannot inflate, such as bzip2), never beyond the size
// the directory records, with their CRC-32: bytes that are not the entry's never pass for it.
#include <zlib.h>

#include <cstddef>
#include <cstdint>

class EntryDecoder {
public:
    // `method`, `size` and `crc` as the entry's directory record gives them. Throws std::bad_alloc when
    // zlib gets no memory.
    EntryDecoder(int method, std::uint64_t size, std::uint32_t crc);
    EntryDecoder(const EntryDecoder&) = delete;
    EntryDecoder& operator=(const EntryDecoder&) = delete;
    ~EntryDecoder();

    // The next packed bytes; they must stay in place until NeedsInput answers true.
    void SetInput(const unsigned char* data, std::size_t size);
    // True when the packed bytes given so far are used up (and zlib holds no output back) and the entry
    // is not yet done.
    bool NeedsInput() const;
    // Decodes into `out` as far as the packed bytes given and `capacity` allow; the bytes produced. Once
    // Done, produces nothing.
    std::size_t Decode(unsigned char* out, std::size_t capacity);
    // The packed bytes ended: no more input will come.
    void EndOfInput();
    // Nothing more will be produced: the recorded size reached, the stream ended or failed, or the packed
    // bytes ran out.
    bool Done() const;

    // Once Done: zlib's status of a stream that failed (Z_BUF_ERROR, as the zip library reports it, for
    // packed bytes that ended before the stream did), Z_OK otherwise.
    int Error() const;
    // Once Done without an error: whether the recorded size was produced in full.
    bool Whole() const { return produced_ == size_; }
    // Once Whole: whether the bytes produced have the recorded CRC-32.
    bool CrcMatches() const { return crc_ == expectedCrc_; }

private:
    bool inflating_;
    z_stream stream_ {};
    const unsigned char* input_ = nullptr;
    std::size_t inputSize_ = 0;
    bool inputEnded_ = false;
    bool streamEnded_ = false;
    // The last Decode filled its output: zlib may hold more back.
    bool outputFilled_ = false;
    int error_ = Z_OK;
    std::uint64_t size_;
    std::uint64_t produced_ = 0;
    std::uint32_t expectedCrc_;
    std::uint32_t crc_ = 0;
};
