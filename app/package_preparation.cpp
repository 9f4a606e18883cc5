#include "app/package_preparation.h"

#include "app/environment_check.h"
#include "app/package_extraction.h"
#include "archive/package_directory.h"

PackagePreparation::PackagePreparation(
    const CString& packagePath, const CString& destination, bool withProfile)
    : m_packagePath(packagePath)
    , m_destination(destination)
    , m_withProfile(withProfile)
    , m_worker(ThreadProc, this)
{
}

const PreparedPackage& PackagePreparation::Wait()
{
    // Without a thread the preparation runs here, once.
    if (m_worker.Started()) {
        m_worker.Wait();
    } else if (!m_preparedHere) {
        m_preparedHere = true;
        Prepare();
    }
    return m_result;
}

DWORD WINAPI PackagePreparation::ThreadProc(LPVOID parameter)
{
    static_cast<PackagePreparation*>(parameter)->Prepare();
    return 0;
}

void PackagePreparation::Prepare() noexcept
{
    try {
        std::shared_ptr<const PackageDirectory> directory;
        m_result.entryCount
            = CheckPackageDirectory(m_packagePath, m_destination, m_result.directoryFailure, &directory);
        // A package that cannot become a Windows tree gets nothing extracted, its data profile included.
        if (m_withProfile && m_result.entryCount != 0)
            m_result.profilePath = ExtractProfile(m_packagePath, m_destination, directory);
        if (directory)
            m_result.positions = std::make_shared<const RecordPositions>(directory->Positions());
    } catch (...) {
        // A package too big to walk in this memory is not extracted.
        m_result = {};
        m_result.directoryFailure = { ExtractionStep::ReadDirectory, ErrorSource::Win32, ERROR_OUTOFMEMORY };
    }
}
