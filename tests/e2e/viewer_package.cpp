#include "viewer_package.h"

#include <stdexcept>
#include <utility>
#include <vector>

namespace {

constexpr char kViewerName[] = "ORBIS-FIELDView.exe";
constexpr int kFillerFilesPerFolder = 100;

// The viewer's folder as a package holds it: the test viewer at the root and under "Win32" (32-bit code
// cannot run here), each with its delay setting, and the data profile.
void MakeViewerFolder(const std::string& folder, const ViewerPackageOptions& options)
{
    for (const std::string& sub : {folder, folder + "\\Win32"}) {
        uidriver::MakeFolders(sub);
        uidriver::CopyFileTo(TEST_VIEWER_EXE, sub + "\\" + kViewerName);
        uidriver::WriteWholeFile(sub + "\\ORBIS-FIELDView.delay", std::to_string(options.viewerDelayMs));
    }
    uidriver::MakeFolders(folder + "\\DataF");
    uidriver::WriteWholeFile(folder + "\\DataF\\profile.ini", options.profile);
    for (int i = 0; i < options.fillerFiles; ++i) {
        const std::string sub = folder + "\\filler\\" + std::to_string(i / kFillerFilesPerFolder);
        if (i % kFillerFilesPerFolder == 0)
            uidriver::MakeFolders(sub);
        uidriver::WriteWholeFile(sub + "\\" + std::to_string(i) + ".dat", std::string(512, static_cast<char>(i)));
    }
}

} // namespace

void PackFolder(const std::string& folder, const std::string& package, const std::string& password)
{
    std::vector<std::pair<std::string, std::string>> environment;
    if (!password.empty())
        environment.emplace_back("QPKPACK_PASSWORD", password);
    const auto producer = uidriver::Process::Start({QPKPACK_EXE, {"-o", package, folder}, {}, environment});
    if (!producer.Wait(uidriver::Timeout{120000}) || producer.ExitCode() != 0u)
        throw std::runtime_error("the package producer failed");
}

void MakeViewerPackage(const std::string& packagePath, const std::string& workFolder,
                       const ViewerPackageOptions& options)
{
    MakeViewerFolder(workFolder, options);
    PackFolder(workFolder, packagePath, options.password);
}

ViewerPackageBench::ViewerPackageBench(const ViewerPackageOptions& options, const std::string& temporaryFolder)
{
    MakeLauncherFolder(temporaryFolder);
    MakeViewerPackage(launcherFolder_ + "\\OFView.qpk", scratch_ / "viewer", options);
}

ViewerPackageBench::ViewerPackageBench(const CopyOf& existing)
{
    MakeLauncherFolder(existing.temporaryFolder);
    uidriver::CopyFileTo(existing.package, launcherFolder_ + "\\OFView.qpk");
}

ViewerPackageBench::ViewerPackageBench(EmptyArchive)
{
    MakeLauncherFolder();
    // Only the end record of a ZIP archive: it opens, with no entry in it.
    uidriver::WriteWholeFile(launcherFolder_ + "\\OFView.qpk", std::string("PK\x05\x06", 4) + std::string(18, '\0'));
}

void ViewerPackageBench::MakeLauncherFolder(const std::string& temporaryFolder)
{
    launcherFolder_ = scratch_ / "launcher";
    temporary_ = temporaryFolder.empty() ? scratch_ / "temp" : temporaryFolder;
    report_ = scratch_ / "viewer-report.txt";
    uidriver::MakeFolders(launcherFolder_);
    uidriver::MakeFolders(temporary_);
    uidriver::CopyFileTo(LAUNCHER_EXE, launcherFolder_ + "\\OFViewOpen.exe");
}

uidriver::Process ViewerPackageBench::Start(const std::vector<std::string>& args) const
{
    return uidriver::Process::Start({launcherFolder_ + "\\OFViewOpen.exe", args, scratch_.Path(),
                                     {{"TMP", temporary_}, {"TEMP", temporary_}, {"OFVIEW_TEST_VIEWER_REPORT", report_}}});
}

std::optional<std::map<std::string, std::string>> ViewerPackageBench::ViewerReport() const
{
    const auto text = uidriver::ReadWholeFile(report_);
    if (!text)
        return std::nullopt;
    std::map<std::string, std::string> report;
    std::size_t start = 0;
    while (start < text->size()) {
        std::size_t end = text->find('\n', start);
        if (end == std::string::npos)
            end = text->size();
        const std::string line = text->substr(start, end - start);
        const std::size_t equals = line.find('=');
        if (equals != std::string::npos)
            report[line.substr(0, equals)] = line.substr(equals + 1);
        start = end + 1;
    }
    return report;
}
