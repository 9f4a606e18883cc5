/*
 * Builds the surroundings in which the end-to-end tests run the launcher, and judges afterwards
 * what the viewer saw. A bench first lays out its folders and copies the launcher in, which sets
 * the paths the rest depends on, and only then puts a package beside the launcher. Starting the
 * launcher passes the temporary folder and the report's path through the environment. That report
 * file is the one channel back: its settings and tree lines are read afresh at each call, and the
 * tree lines are compared with the package's own archive listing.
 */
#include "viewer_package.h"

#include "text_encoding.h"

#include "archive_listing.h"
#include "launcher_dialog.h"
#include "message_box.h"
#include "poll.h"
#include "wine_version.h"
#include "window_find.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

constexpr char kViewerName[] = "ORBIS-FIELDView.exe";
// File i goes to folder i / 100: file 250 is "filler\2\250.dat", and 20000 files make 200 folders.
constexpr int kFillerFilesPerFolder = 100;

// The program a variable names, or the build's own: the i686 suite runs the 32-bit launcher and viewer
// through the same tests.
std::string ProgramOr(const char* variable, const char* built)
{
    // A variable that is set but empty counts as not set, so the built program is used.
    const char* named = std::getenv(variable);
    return named && *named ? named : built;
}

// The viewer's folder as a package holds it: the test viewer at the root and under "Win32" (the 64-bit one
// in both unless the i686 suite gives the 32-bit one), each with its delay setting, and the data profile.
void MakeViewerFolder(const std::string& folder, const ViewerPackageOptions& options)
{
    // Only the copy under "Win32" can be replaced here; the root gets the build's test viewer
    // whatever the variable says.
    const std::string win32Viewer = ProgramOr("OFVIEW_WIN32_VIEWER_EXE", TEST_VIEWER_EXE);
    for (const std::string& sub : { folder, folder + "\\Win32" }) {
        uidriver::MakeFolders(sub);
        // With a value that is neither of these two, no program is written and the package lacks
        // its viewer, while the settings and the profile are still there.
        if (options.viewerFile == ViewerFile::TestViewer)
            uidriver::CopyFileTo(sub == folder ? TEST_VIEWER_EXE : win32Viewer, sub + "\\" + kViewerName);
        else if (options.viewerFile == ViewerFile::NotAProgram)
            uidriver::WriteWholeFile(sub + "\\" + kViewerName, "not a program: quarantined\r\n");
        // The delay is written even when it is 0, the settings below only when asked for. Being
        // files of the folder, they are packed too and so belong to the tree a complete extraction
        // must show.
        uidriver::WriteWholeFile(sub + "\\ORBIS-FIELDView.delay", std::to_string(options.viewerDelayMs));
        if (options.leavesHelper)
            uidriver::WriteWholeFile(sub + "\\ORBIS-FIELDView.hold", "1");
        if (options.endsWithSession)
            uidriver::WriteWholeFile(sub + "\\ORBIS-FIELDView.endsession", "1");
        if (options.handoverMs > 0)
            uidriver::WriteWholeFile(sub + "\\ORBIS-FIELDView.handover", std::to_string(options.handoverMs));
    }
    uidriver::MakeFolders(folder + "\\DataF");
    uidriver::WriteWholeFile(folder + "\\DataF\\profile.ini", options.profile);
    for (int i = 0; i < options.fillerFiles; ++i) {
        const std::string sub = folder + "\\filler\\" + std::to_string(i / kFillerFilesPerFolder);
        // The first file of each hundred makes the folder for the rest, so the loop must run in
        // ascending order.
        if (i % kFillerFilesPerFolder == 0)
            uidriver::MakeFolders(sub);
        // The content is 512 times the low byte of i. It repeats every 256 files, so 1.dat and
        // 257.dat have the same CRC and differ in their report lines by name only.
        uidriver::WriteWholeFile(
            sub + "\\" + std::to_string(i) + ".dat", std::string(512, static_cast<char>(i)));
    }
}

// The lines the test viewer writes for each file and folder it finds.
std::string FileLine(const std::string& name, std::uint64_t size, std::uint32_t crc)
{
    // Eight hex digits and the closing null. The zero padding matters because lines are compared
    // as text: 0x1a2b must read "00001a2b".
    char crcText[9];
    std::snprintf(crcText, sizeof(crcText), "%08lx", static_cast<unsigned long>(crc));
    return "file\t" + std::to_string(size) + "\t" + crcText + "\t" + name;
}

std::string FolderLine(const std::string& name) { return "folder\t" + name; }

std::vector<std::string> LinesOf(const std::string& text)
{
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < text.size();) {
        // Without a further line break find gives npos, which min turns into the text's end, so an
        // unfinished last line still counts. "a\n\nb\n" gives "a", "" and "b": empty lines are
        // kept, but a final line break adds none.
        const std::size_t end = std::min(text.find('\n', start), text.size());
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// The run's marker is the launcher's, not the package's.
bool IsTreeLine(const std::string& line)
{
    const std::string marker = std::string("\t") + kRunMarkerName;
    // The length test comes first because the subtraction below it would wrap on a shorter line.
    // The tab in front makes the whole name match and not just its ending, and a line with a
    // backslash is no marker: a file of that name in a subfolder still counts as part of the tree.
    const bool isMarker = line.size() > marker.size() && line.rfind("file\t", 0) == 0
        && line.compare(line.size() - marker.size(), marker.size(), marker) == 0
        && line.find('\\') == std::string::npos;
    return !isMarker && (line.rfind("file\t", 0) == 0 || line.rfind("folder\t", 0) == 0);
}

// What a complete extraction of the package holds, in the test viewer's lines: its entries and every
// folder above them.
std::set<std::string> PackageTree(const std::string& package)
{
    // A set, because many entries share the folders above them: "a\b\c.txt" and "a\b\d.txt" both
    // add "a\" and "a\b\", which are kept once.
    std::set<std::string> tree;
    for (const uidriver::ArchiveEntry& entry : uidriver::ArchiveEntries(package)) {
        const bool folder = !entry.name.empty() && entry.name.back() == '\\';
        tree.insert(folder ? FolderLine(entry.name) : FileLine(entry.name, entry.size, entry.crc));
        // Each separator but the last byte; a double-byte character's trail byte may be a backslash.
        for (std::size_t i = 0; i + 1 < entry.name.size(); ++i) {
            if (::IsDBCSLeadByte(static_cast<BYTE>(entry.name[i])))
                ++i;
            else if (entry.name[i] == '\\')
                tree.insert(FolderLine(entry.name.substr(0, i + 1)));
        }
    }
    return tree;
}

// The lines of one set that the other lacks, a few of them, for a failure message.
std::string Lacking(const std::set<std::string>& from, const std::set<std::string>& in)
{
    // The count goes up for each lacking line, also beyond the limit: with 20 lacking, the text
    // starts with "20" and lists the first eight.
    constexpr int kShown = 8;
    std::string text;
    int count = 0;
    for (const std::string& line : from)
        if (!in.count(line) && count++ < kShown)
            text += "\n  " + line;
    return std::to_string(count) + text;
}

} // namespace

// Packs through the separate producer program and blocks until it ends. The password travels in
// the producer's environment, not on its command line.
void PackFolder(const std::string& folder, const std::string& package, const std::string& password)
{
    std::vector<std::pair<std::string, std::string>> environment;
    if (!password.empty())
        environment.emplace_back("QPKPACK_PASSWORD", password);
    const auto producer
        = uidriver::Process::Start({ QPKPACK_EXE, { "-o", package, folder }, {}, environment });
    // The exit code is read only once the wait has succeeded; a producer that ran out of time and
    // one that failed both throw.
    if (!producer.Wait(uidriver::Timeout { 120000 }) || producer.ExitCode() != 0u)
        throw std::runtime_error("the package producer failed");
}

void MakeViewerPackage(
    const std::string& packagePath, const std::string& workFolder, const ViewerPackageOptions& options)
{
    MakeViewerFolder(workFolder, options);
    PackFolder(workFolder, packagePath, options.password);
}

// Goes by what the viewer folder holds: a file must match byte for byte, a folder need only exist.
// Extra files in the extraction are not reported, and a folder that was never filled gives nothing
// to compare.
std::vector<std::string> NotExtracted(const std::string& viewerFolder, const std::string& extractionFolder)
{
    std::vector<std::string> missing;
    for (const std::string& entry : uidriver::ListTree(viewerFolder)) {
        const std::string extracted = extractionFolder + "\\" + entry;
        const bool whole = entry.back() == '\\'
            ? uidriver::FolderExists(extracted)
            : uidriver::ReadWholeFile(extracted) == uidriver::ReadWholeFile(viewerFolder + "\\" + entry);
        if (!whole)
            missing.push_back(entry);
    }
    return missing;
}

std::string SharedViewerPackage(const std::string& name, const ViewerPackageOptions& options)
{
    // Made at the first call and kept until the process ends, so a returned path stays usable
    // across tests.
    static const uidriver::ScratchFolder ownFolder("packages");
    const char* shared = std::getenv("OFVIEW_SHARED_PACKAGES");
    const std::string folder = shared && *shared ? std::string(shared) : ownFolder.Path();
    const std::string package = folder + "\\" + name + ".qpk";
    // A package already there is taken by name alone, without a look at the options: different
    // options need a different name.
    if (!uidriver::FileExists(package)) {
        const uidriver::ScratchFolder work("package-" + name);
        uidriver::MakeFolders(folder);
        MakeViewerPackage(package + ".partial", work / "viewer", options);
        // The package gets its final name only when complete. A run broken off during packing
        // leaves just the ".partial" file, which the check above does not take for a finished
        // package. MoveFileA replaces no existing file, so a name taken in the meantime throws
        // too.
        if (!::MoveFileA((package + ".partial").c_str(), package.c_str()))
            throw std::runtime_error("cannot keep the package " + package);
    }
    return package;
}

ViewerPackageBench::ViewerPackageBench(
    const ViewerPackageOptions& options, const std::string& temporaryFolder)
{
    MakeLauncherFolder(temporaryFolder);
    MakeViewerPackage(launcherFolder_ + "\\OFView.qpk", ViewerFolder(), options);
}

ViewerPackageBench::ViewerPackageBench(const ViewerPackageOptions& options, const BenchFolderNames& names)
{
    MakeLauncherFolder({}, names);
    MakeViewerPackage(launcherFolder_ + "\\OFView.qpk", ViewerFolder(), options);
}

// Spares the packing of a large package for each test. The bench's viewer folder is not filled
// here, so checks must go by the package's listing, as ViewerSawThePackageWhole does.
ViewerPackageBench::ViewerPackageBench(const CopyOf& existing)
{
    MakeLauncherFolder(existing.temporaryFolder);
    uidriver::CopyFileTo(existing.package, launcherFolder_ + "\\OFView.qpk");
}

ViewerPackageBench::ViewerPackageBench(EmptyArchive)
{
    MakeLauncherFolder();
    // Only the end record of a ZIP archive: it opens, with no entry in it.
    uidriver::WriteWholeFile(
        launcherFolder_ + "\\OFView.qpk", std::string("PK\x05\x06", 4) + std::string(18, '\0'));
}

void ViewerPackageBench::MakeLauncherFolder(const std::string& temporaryFolder, const BenchFolderNames& names)
{
    // The names come as UTF-8 and the paths are kept wide for starting the launcher, while the
    // narrow path that MakeFolderWide returns serves the narrow file calls.
    const std::wstring scratch = uidriver::WideFromAnsi(scratch_.Path()) + L'\\';
    const std::wstring launcherFolder = scratch + uidriver::WideFromUtf8(names.launcher);
    launcherFolder_ = uidriver::MakeFolderWide(launcherFolder);
    launcherExe_ = launcherFolder + L"\\OFViewOpen.exe";
    // A temporary folder the test gives holds what the test put there. (Under Wine a file in it keeps the
    // folder chooser from preselecting the proposed folder below it.)
    if (temporaryFolder.empty()) {
        temporaryWide_ = scratch + uidriver::WideFromUtf8(names.temporary);
        temporary_.emplace(uidriver::MakeFolderWide(temporaryWide_), true);
    } else {
        temporaryWide_ = uidriver::WideFromAnsi(temporaryFolder);
        temporary_.emplace(temporaryFolder, false);
    }
    // Only the path is set. Until a viewer writes the file, its absence is what the readers below
    // take as "no report".
    report_ = scratch_ / "viewer-report.txt";
    uidriver::CopyFileTo(
        ProgramOr("OFVIEW_LAUNCHER_EXE", LAUNCHER_EXE), launcherFolder_ + "\\OFViewOpen.exe");
    // A test killed on its time-out may have left another Windows version for the launcher behind.
    if (!uidriver::ResetWineVersionFor("OFViewOpen.exe"))
        throw std::runtime_error("cannot reset the launcher's Windows version");
}

uidriver::Process ViewerPackageBench::Start(const std::vector<std::string>& args) const
{
    return uidriver::Process::Start(StartOptions(args));
}

uidriver::WideStartOptions ViewerPackageBench::StartOptions(const std::vector<std::string>& args) const
{
    return StartOptionsWith(args, temporaryWide_);
}

// The other folder holds for this one start; later calls of Start use the bench's own again.
uidriver::Process ViewerPackageBench::StartWithTemporaryFolder(const std::string& temporaryFolder) const
{
    return uidriver::Process::Start(StartOptionsWith({}, uidriver::WideFromAnsi(temporaryFolder)));
}

uidriver::WideStartOptions ViewerPackageBench::StartOptionsWith(
    const std::vector<std::string>& args, const std::wstring& temporaryFolder) const
{
    // GetTempPath looks at TMP before TEMP; both are set so that no inherited value leads outside
    // the test's folder.
    uidriver::WideStartOptions options { launcherExe_, {}, uidriver::WideFromAnsi(scratch_.Path()),
        { { L"TMP", temporaryFolder }, { L"TEMP", temporaryFolder },
            { L"OFVIEW_TEST_VIEWER_REPORT", uidriver::WideFromAnsi(report_) } } };
    for (const std::string& arg : args)
        options.args.push_back(uidriver::WideFromAnsi(arg));
    return options;
}

std::optional<std::map<std::string, std::string>> ViewerPackageBench::ViewerReport() const
{
    const auto text = uidriver::ReadWholeFile(report_);
    if (!text)
        return std::nullopt;
    std::map<std::string, std::string> report;
    for (const std::string& line : LinesOf(*text)) {
        const std::size_t equals = line.find('=');
        // Splits at the first "=", so a value may hold more of them. Tree lines are left out
        // because a file name may contain "=" too. If a key comes twice, the last one wins.
        if (equals != std::string::npos && !IsTreeLine(line))
            report[line.substr(0, equals)] = line.substr(equals + 1);
    }
    return report;
}

std::vector<std::string> FileLines(const std::set<std::string>& tree)
{
    std::vector<std::string> files;
    for (const std::string& line : tree)
        if (line.rfind("file\t", 0) == 0)
            files.push_back(line);
    return files;
}

std::vector<std::string> ReadManifest(const std::string& path)
{
    // A missing manifest throws, so that it cannot pass for the manifest of an empty folder.
    const auto text = uidriver::ReadWholeFile(path);
    if (!text)
        throw std::runtime_error("no manifest at " + path);
    std::vector<std::string> lines = LinesOf(*text);
    std::sort(lines.begin(), lines.end());
    return lines;
}

// Three outcomes: no value when the time ran out, a null window when the viewer has written its
// report, and a message box's handle otherwise. Test for a value before looking at the handle. A
// report from an earlier start of the same bench counts at once.
std::optional<HWND> ViewerPackageBench::WaitForViewerOrMessage(
    const uidriver::Process& launcher, uidriver::Timeout timeout) const
{
    HWND box = nullptr;
    const bool came = uidriver::PollUntil(
        [&] {
            box = uidriver::WaitForMessageBox(launcher.Id(), uidriver::Timeout { 0 });
            return box || ViewerReport().has_value();
        },
        timeout);
    return came ? std::optional<HWND>(box) : std::nullopt;
}

std::set<std::string> ViewerPackageBench::ViewerTree() const
{
    std::set<std::string> seen;
    if (const auto text = uidriver::ReadWholeFile(report_))
        for (const std::string& line : LinesOf(*text))
            if (IsTreeLine(line))
                seen.insert(line);
    return seen;
}

testing::AssertionResult ViewerPackageBench::ViewerSawThePackageWhole() const
{
    // Without this check a missing report would look like an empty tree and be blamed on the
    // extraction.
    if (!uidriver::FileExists(report_))
        return testing::AssertionFailure() << "the test viewer wrote no report";
    const std::set<std::string> seen = ViewerTree();
    const std::set<std::string> expected = PackageTree(PackagePath());
    if (seen == expected)
        return testing::AssertionSuccess();
    // Size and CRC are part of each line, so a file with changed content shows up in both lists,
    // once as packed and once as seen.
    return testing::AssertionFailure()
        << "the extraction differs from the package: missing or different " << Lacking(expected, seen)
        << "\nnot in the package or different " << Lacking(seen, expected);
}

// At most one of the two handles is set, the message box going first; both stay null when the time
// runs out, so callers must test them. The viewer's window is sought by class and title and not by
// process: one left from an earlier run would be taken for this launcher's.
FirstWindow WaitForViewerOrMessageBox(const uidriver::Process& launcher)
{
    FirstWindow first;
    uidriver::PollUntil(
        [&] {
            first.messageBox = uidriver::WaitForMessageBox(launcher.Id(), uidriver::Timeout { 0 });
            if (!first.messageBox)
                first.viewer = uidriver::WaitForWindow(
                    { "OFViewTestViewer", "ORBIS-FIELDView" }, uidriver::Timeout { 0 });
            return first.messageBox != nullptr || first.viewer != nullptr;
        },
        kRunTimeout);
    return first;
}

void ExpectOnlyTheHeldProfileLeft(const std::vector<std::string>& left)
{
    const std::string held = "tempPath\\DataF\\profile.ini";
    const std::string marker = std::string("tempPath\\") + kRunMarkerName;
    for (const std::string& entry :
        { std::string("tempPath\\"), std::string("tempPath\\DataF\\"), held, marker })
        EXPECT_TRUE(std::find(left.begin(), left.end(), entry) != left.end()) << entry << " is gone";
    // The viewer's program may be there or not: the holder can be running from that very file, and
    // Windows does not delete a running program's file.
    for (const std::string& entry : left)
        EXPECT_TRUE(entry == "tempPath\\" || entry == "tempPath\\DataF\\" || entry == held || entry == marker
            || entry == "tempPath\\ORBIS-FIELDView.exe")
            << entry << " stayed, though nothing held it";
}
