#pragma once
// The package's directory walked, and the data profile extracted, on a thread of their own: the walk
// of a package of 100,000 entries takes as long as the OpenGL probe, and both run at once.
#include "archive/extraction_failure.h"
#include "framework/cstring.h"
#include "framework/worker.h"

#include <windows.h>

#include <unzip.h>

#include <memory>
#include <vector>

struct PreparedPackage {
    // The package's entries, once its directory proved to make a Windows tree; else 0, and the reason.
    int entryCount = 0;
    ExtractionFailure directoryFailure;
    // Where its records lie, which the extraction goes by; null when it is no tree. The rest of the
    // directory is let go: the extraction needs the memory more.
    std::shared_ptr<const std::vector<unz64_file_pos>> positions;
    // Where the data profile was extracted to, when asked for and the directory is a tree; else empty.
    CString profilePath;
};

class PackagePreparation {
public:
    // Starts the walk of the package's whole directory and then, when it is a tree and withProfile, the
    // extraction of the data profile below destination (which ends in a backslash).
    PackagePreparation(const CString& packagePath, const CString& destination, bool withProfile);
    PackagePreparation(const PackagePreparation&) = delete;
    PackagePreparation& operator=(const PackagePreparation&) = delete;

    // The result, once the thread has ended; this thread's messages are dispatched meanwhile. When no
    // thread could be started, the work is done here.
    const PreparedPackage& Wait();

private:
    static DWORD WINAPI ThreadProc(LPVOID parameter);
    void Prepare() noexcept;

    const CString m_packagePath;
    const CString m_destination;
    const bool m_withProfile;
    PreparedPackage m_result;
    bool m_preparedHere = false;
    // Last: it is waited for before the rest goes, for it writes below the extraction folder.
    fw::Worker m_worker;
};
