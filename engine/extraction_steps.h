/*
 * Adds the steps of extracting an entry to the inherited PackageStep ones, so callers name both
 * through one type.
 */
#pragma once
// The failure words of extracting one entry, beside those of reading the package.
#include "zipformat/package_failure.h"

struct ExtractionStep : PackageStep {
    // Carries no wording: ExtractRecordEntry uses it when memory runs out.
    static constexpr FailureStep None {};
    static constexpr FailureStep MakeFolders { "make the entry's folders" };
    static constexpr FailureStep MakeFile { "create the entry's file" };
    static constexpr FailureStep OpenData { "open the entry's data" };
    static constexpr FailureStep ReadData { "read the entry's data" };
    // Chosen over ReadData when the zip status is still UNZ_OK.
    static constexpr FailureStep ShortData { "read the entry's data to its recorded size" };
    static constexpr FailureStep CheckCrc { "match the entry's CRC-32" };
    static constexpr FailureStep WriteData { "write the entry's file" };
};
