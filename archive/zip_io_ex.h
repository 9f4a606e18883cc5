#pragma once
// skZipIOEx: counts a package's entries and extracts one entry by its number, from the record the walk of
// its directory checked. Each thread of the parallel extraction has an object of its own, so no reader is
// ever shared between threads; the records, read once, are.
#include "engine/entry_extraction.h"
#include "zipformat/entry_record.h"

#include <cstdint>
#include <memory>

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
    // Once *stop is nonzero, an entry being copied ends at its next block, failed (ExtractRecordEntry).
    void SetStopFlag(const volatile LONG* stop);
    // The records of the package Open opens, read and checked before: its directory is then not read
    // again. Unless given, it is read once, when first needed.
    void SetEntryRecords(std::shared_ptr<const EntryRecords> records);
    bool Open(const char* packagePath);
    // 0 when the package has no reachable entry.
    int GetEntryCount();
    void Close();
    // Makes entry number `index` (0-based, central-directory order) the current one and writes it below
    // `folder`.
    bool ExtractIndex(int index, const char* folder);
    // Writes the current entry (the first until ExtractIndex chose another) below `folder` (ending with
    // "\"); true only when the entry reached the disk whole: its record read, its name accepted, its local
    // header matched to its record, its folders and file made, its data read, decrypted and written in
    // full and their CRC-32 matched.
    bool ExtractCurrent(const char* folder);
    // Why the last ExtractIndex or ExtractCurrent that answered false failed.
    const ExtractionFailure& LastFailure() const;

private:
    std::unique_ptr<skZipIOExState> state_;
};
