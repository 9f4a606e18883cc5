#include "zipformat/package_failure.h"

#include <unzip.h>

const char* ZipErrorText(long code)
{
    switch (code) {
    case kNameOutsideCodePage:
        return "name not in the system's code page";
    case UNZ_END_OF_LIST_OF_FILE:
        return "end of the list of entries";
    case UNZ_PARAMERROR:
        return "no current entry";
    case UNZ_BADZIPFILE:
        return "bad zip structure";
    case UNZ_INTERNALERROR:
        return "internal error";
    case UNZ_CRCERROR:
        return "CRC-32 mismatch";
    case Z_ERRNO:
        return "package read error";
    case Z_STREAM_ERROR:
        return "stream error";
    case Z_DATA_ERROR:
        return "data error (damaged, or encrypted with another password)";
    case Z_MEM_ERROR:
        return "out of memory";
    case Z_BUF_ERROR:
        return "buffer error";
    default:
        return "unknown";
    }
}
