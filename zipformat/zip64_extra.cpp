#include "zipformat/zip64_extra.h"

#include "zipformat/zip_fields.h"

#include <algorithm>

namespace {

constexpr unsigned kZip64ExtraId = 0x0001;

} // namespace

bool ReadZip64Fields(
    const unsigned char* extra, std::size_t size, std::initializer_list<std::uint64_t*> fields)
{
    for (std::size_t at = 0; at + 4 <= size;) {
        const unsigned id = static_cast<unsigned>(ReadField(extra + at, 2));
        const std::size_t blockSize = std::min<std::size_t>(ReadField(extra + at + 2, 2), size - at - 4);
        const unsigned char* block = extra + at + 4;
        at += 4 + blockSize;
        if (id != kZip64ExtraId)
            continue;
        std::size_t used = 0;
        for (std::uint64_t* field : fields) {
            if (*field != kZip64Marker)
                continue;
            if (used + 8 > blockSize)
                return false;
            *field = ReadField(block + used, 8);
            used += 8;
        }
    }
    return true;
}
