/*
 * Turns packed bytes into plain ones, through zlib or by copying, while counting them and updating
 * a CRC-32. The caller gives SetInput a block when NeedsInput answers true, calls Decode until
 * Done, and calls EndOfInput after the last block; Error, Whole and CrcMatches then have their
 * meaning in that order. Input that one Decode leaves over is taken up by the next.
 */
#include "zipformat/entry_decoder.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>

namespace {

constexpr int kDeflated = 8;

// zlib counts in 32-bit units.
uInt Chunk(std::uint64_t size) { return static_cast<uInt>(std::min<std::uint64_t>(size, UINT_MAX)); }

} // namespace

EntryDecoder::EntryDecoder(int method, std::uint64_t size, std::uint32_t crc)
    : inflating_(method == kDeflated)
    , size_(size)
    , expectedCrc_(crc)
{
    // Raw deflate: the packed bytes carry no zlib header.
    if (inflating_ && inflateInit2(&stream_, -MAX_WBITS) != Z_OK)
        throw std::bad_alloc();
}

EntryDecoder::~EntryDecoder()
{
    if (inflating_)
        inflateEnd(&stream_);
}

void EntryDecoder::SetInput(const unsigned char* data, std::size_t size)
{
    input_ = data;
    inputSize_ = size;
}

bool EntryDecoder::NeedsInput() const { return inputSize_ == 0 && !outputFilled_ && !Done(); }

void EntryDecoder::EndOfInput() { inputEnded_ = true; }

bool EntryDecoder::Done() const
{
    // An entry with a recorded size of 0 is done before it gets any input.
    return error_ != Z_OK || streamEnded_ || produced_ == size_
        || (inputEnded_ && inputSize_ == 0 && !outputFilled_);
}

int EntryDecoder::Error() const
{
    if (error_ != Z_OK)
        return error_;
    // A stored entry that ends early gives Z_OK here; its shortage shows in Whole.
    const bool cutShort = inflating_ && !streamEnded_ && produced_ != size_ && inputEnded_ && inputSize_ == 0;
    return cutShort ? Z_BUF_ERROR : Z_OK;
}

std::size_t EntryDecoder::Decode(unsigned char* out, std::size_t capacity)
{
    if (Done())
        return 0;
    // With size_ 10, produced_ 8 and a capacity of 4096, room is 2, so a stream that inflates to
    // more stays within the recorded size.
    const std::size_t room = static_cast<std::size_t>(std::min<std::uint64_t>(capacity, size_ - produced_));
    std::size_t made = 0;
    if (!inflating_) {
        made = std::min(room, inputSize_);
        std::memcpy(out, input_, made);
        input_ += made;
        inputSize_ -= made;
    } else {
        stream_.next_in = const_cast<Bytef*>(input_);
        stream_.avail_in = Chunk(inputSize_);
        stream_.next_out = out;
        stream_.avail_out = Chunk(room);
        const uInt inputGiven = stream_.avail_in;
        const int status = inflate(&stream_, Z_SYNC_FLUSH);
        made = Chunk(room) - stream_.avail_out;
        input_ += inputGiven - stream_.avail_in;
        inputSize_ -= inputGiven - stream_.avail_in;
        // zlib may name a fault without failing the call; Z_BUF_ERROR only says that nothing could be done
        // with what was given.
        if (stream_.msg || (status != Z_OK && status != Z_BUF_ERROR && status != Z_STREAM_END))
            error_ = status < 0 ? status : Z_DATA_ERROR;
        else if (status == Z_STREAM_END)
            streamEnded_ = true;
    }
    // After a full output, NeedsInput stays false even with the input used up, so Decode is called
    // again; a call that makes less than its room clears the flag.
    outputFilled_ = made != 0 && made == room;
    produced_ += made;
    crc_ = static_cast<std::uint32_t>(crc32(crc_, out, static_cast<uInt>(made)));
    return made;
}
