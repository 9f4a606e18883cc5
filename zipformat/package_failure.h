#pragma once
// The format's failure words: the steps of reading a package's directory, and the zip library's statuses.
#include "failure/extraction_failure.h"

struct PackageStep {
    static constexpr FailureStep OpenPackage { "open the package" };
    static constexpr FailureStep ReadEndRecords { "read the package's end records one way" };
    static constexpr FailureStep ReadDirectory { "read the package's directory to its end" };
    static constexpr FailureStep ReadRecord { "read the entry's directory record" };
    static constexpr FailureStep CheckName { "accept the entry's name" };
    static constexpr FailureStep ClashingName { "accept the entry's name beside the other entries'" };
    static constexpr FailureStep MatchLocalHeader { "match the entry's local header to its record" };
};

// The status a record's name reader gives, beside the zip library's, for a name flagged UTF-8 that is not
// valid UTF-8 or that the ANSI code page cannot spell whole. Such an entry cannot be written under its own
// name.
inline constexpr int kNameOutsideCodePage = -1000;

// The zip library's (or zlib's) name for one of its status codes, or kNameOutsideCodePage's; "unknown" for
// others.
const char* ZipErrorText(long code);
