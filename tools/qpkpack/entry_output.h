#pragma once
// The package's one writer: the packed pieces, in the entries' order, into the zip library's entries
// (their records as the archive writer makes them). An entry of one piece arrives sealed and is written
// as it came. The pieces of a longer entry wait in a scratch file beside the package until the last one
// gives the entry's CRC-32, which the encryption header needs before the first byte; then the entry is
// encrypted as one stream on its way into the package.
#include "piece_packing.h"
#include "zip_encryption.h"

#include "base/unique_handle.h"

#include <zip.h>

#include <cstdint>

class EntryOutput {
public:
    EntryOutput(zipFile writer, const PackSettings& settings, CString scratchPath);

    // Adds the next piece; false when the package or the scratch file could not be written.
    [[nodiscard]] bool Add(const PlannedEntry& entry, const Piece& piece, const PackedPiece& packed);
    // The CRC-32 of the entry whose last piece was added.
    std::uint32_t EntryCrc() const { return crc_; }
    // The system's error of a failed write to the scratch file; 0 when the package's write failed.
    DWORD ScratchError() const { return scratchError_; }

private:
    [[nodiscard]] bool OpenEntry(const PlannedEntry& entry);
    [[nodiscard]] bool CloseEntry(const PlannedEntry& entry);
    [[nodiscard]] bool Write(const unsigned char* data, std::size_t size);
    [[nodiscard]] bool KeepInScratch(const unsigned char* data, std::size_t size);
    // The kept pieces into the package behind their header, encrypted.
    [[nodiscard]] bool WriteKept(const PlannedEntry& entry);
    bool ScratchFailed();

    zipFile writer_;
    const PackSettings& settings_;
    CString scratchPath_;
    fw::UniqueFileHandle scratch_; // made for the first entry of more than one piece
    std::uint32_t crc_ = 0;
    int dataType_ = 0;
    DWORD scratchError_ = 0;
};
