#include "piece_deflate.h"

#include "base/unique_handle.h"

#include <zlib.h>

namespace {

struct DeflateStreamTraits {
    using Type = z_stream*;
    static Type Invalid() { return nullptr; }
    static void Close(Type stream) { deflateEnd(stream); }
};

// Room for the piece's blocks and the marker that ends a piece that is not the last.
constexpr std::size_t kFlushRoom = 64;

} // namespace

bool DeflatePiece(const PieceInput& piece, int level, std::vector<unsigned char>& out, int& dataType)
{
    z_stream stream {};
    if (deflateInit2(&stream, level, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return false;
    const fw::UniqueHandle<DeflateStreamTraits> owner(&stream);
    if (piece.dictionarySize != 0
        && deflateSetDictionary(&stream, piece.dictionary, static_cast<uInt>(piece.dictionarySize)) != Z_OK)
        return false;
    out.resize(deflateBound(&stream, static_cast<uLong>(piece.size)) + kFlushRoom);
    stream.next_in = const_cast<Bytef*>(piece.data);
    stream.avail_in = static_cast<uInt>(piece.size);
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    const int status = deflate(&stream, piece.last ? Z_FINISH : Z_SYNC_FLUSH);
    // With room for the worst case, one call takes all the input and leaves room over.
    if (status != (piece.last ? Z_STREAM_END : Z_OK) || stream.avail_in != 0 || stream.avail_out == 0)
        return false;
    out.resize(out.size() - stream.avail_out);
    dataType = stream.data_type;
    return true;
}
