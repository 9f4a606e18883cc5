#include "extraction/background_extraction.h"

#include "extraction/environment_check.h"
#include "launch/launch_names.h"
#include "launch/launch_steps.h"
#include "engine/extraction_steps.h"
#include "zipformat/package_directory.h"

#include <memory>
#include <utility>

BackgroundExtraction::BackgroundExtraction(const CString& packagePath, const CString& destination,
    bool withProfile, const volatile LONG* cancelFlag, const char* password)
    : m_packagePath(packagePath)
    , m_destination(destination)
    , m_withProfile(withProfile)
    , m_job { 0, 0, 0, m_packagePath, m_destination, cancelFlag, password }
    , m_preparation(ThreadProc, this, L"OFViewOpen package walk")
{
}

const CString& BackgroundExtraction::ProfilePath()
{
    WaitForPreparation();
    return m_profilePath;
}

ExtractionEnd BackgroundExtraction::FollowBehindProgress(HWND progressBar)
{
    WaitForPreparation();
    // The directory is no tree, the run was cancelled first, or no worker could be had: m_failure says.
    if (!m_extraction.Started())
        return ExtractionEnd::NotWhole;
    const ExtractionEnd end = ::FollowBehindProgress(progressBar, m_extraction.Thread(), m_job);
    if (end != ExtractionEnd::Whole)
        m_failure = m_job.firstFailure;
    // The viewer runs beside whatever memory the launcher holds meanwhile.
    if (end != ExtractionEnd::WorkerMayRun)
        m_job.entries.reset();
    return end;
}

bool BackgroundExtraction::WaitForEnd(DWORD timeoutMs)
{
    WaitForPreparation();
    return m_extraction.Wait(timeoutMs) == fw::WaitEnd::Object;
}

DWORD WINAPI BackgroundExtraction::ThreadProc(LPVOID parameter)
{
    static_cast<BackgroundExtraction*>(parameter)->Prepare();
    return 0;
}

void BackgroundExtraction::WaitForPreparation()
{
    if (m_preparation.Started())
        m_preparation.Wait();
    else if (!std::exchange(m_preparedHere, true))
        Prepare();
}

void BackgroundExtraction::Prepare() noexcept
{
    try {
        std::shared_ptr<const PackageDirectory> directory;
        m_job.total = CheckPackageDirectory(m_packagePath, m_destination, m_failure, &directory);
        // A package that cannot become a Windows tree gets nothing extracted, its data profile included.
        if (m_job.total == 0)
            return;
        if (m_withProfile) {
            const ExtractedProfile profile = ExtractProfile(m_packagePath, m_destination, directory);
            m_profilePath = profile.path;
            if (profile.whole)
                m_job.alreadyWhole = directory->Find(kProfileEntryName);
        }
        // The rest of the directory is let go: the extraction needs the memory more.
        m_job.entries = std::make_shared<const EntryRecords>(directory->Entries());
    } catch (...) {
        // A package too big to walk in this memory is not extracted.
        m_job.total = 0;
        m_profilePath.Empty();
        m_failure = Win32Failure(ExtractionStep::ReadDirectory, ERROR_OUTOFMEMORY);
        return;
    }
    if (*m_job.cancelFlag != 0)
        return;
    // The job is complete before the thread exists, so it starts running at once: a thread made suspended
    // whose resumption failed would stay behind, holding the job.
    m_extraction = fw::Worker(ExtractionThreadProc, &m_job, L"OFViewOpen extraction");
    if (!m_extraction.Started())
        m_failure = Win32Failure(LaunchStep::StartWorker, m_extraction.StartError());
}
