#pragma once
// skZipIOEx: counts a package's entries and extracts one entry by its number, going straight to its
// record. Each thread of the parallel extraction has an object of its own, so no reader is ever shared
// between threads; where the records lie, read once, is.
#include "engine/entry_extraction.h"

#include <unzip.h>

#include <cstdint>
#include <memory>
#include <vector>

struct skZipIOExState;

class skZipIOEx {
public:
    skZipIOEx();
    skZipIOEx(const skZipIOEx&) = delete;
    skZipIOEx& operator=(const skZipIOEx&) = delete;
    virtual ~skZipIOEx();

    // Applied to every entry opened; empty means none.
    void SetPassword(const char* password);
    // Entries of this recorded size and more are copied on several threads (kPipelinedEntrySize unless
    // set).
    void SetPipelinedFrom(std::uint64_t size);
    // Once *stop is nonzero, an entry being copied ends at its next block, failed (ExtractReaderEntry).
    void SetStopFlag(const volatile LONG* stop);
    // Where the records of the package Open opens lie, read before: its directory is then not read again.
    // Unless given, it is read once, when first needed.
    void SetRecordPositions(std::shared_ptr<const std::vector<unz64_file_pos>> positions);
    bool Open(const char* packagePath);
    // 0 when the package has no reachable entry.
    int GetEntryCount();
    void Close();
    // Writes entry number `index` (0-based, central-directory order) below `folder`.
    bool ExtractIndex(int index, const char* folder);
    // Writes the current entry below `folder` (ending with "\"); true only when the entry reached the disk
    // whole: its record read, its name accepted, its folders and file made, its data read, decrypted and
    // written in full and their CRC-32 matched.
    bool ExtractCurrent(const char* folder);
    // Why the last ExtractIndex or ExtractCurrent that answered false failed.
    const ExtractionFailure& LastFailure() const;

private:
    std::unique_ptr<skZipIOExState> state_;
};
