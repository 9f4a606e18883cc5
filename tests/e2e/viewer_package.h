#pragma once
// A launcher in a folder of its own beside a real package of the test viewer, made by the package
// producer, with a temporary folder of its own (holding a file of the user's) and a file the test viewer
// reports to.
#include "disk.h"
#include "process.h"
#include "users_temporary_folder.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

// What the package holds as "ORBIS-FIELDView.exe" (at its root and in "Win32").
enum class ViewerFile {
    TestViewer,
    // A text file, as a scanner's quarantine leaves one.
    NotAProgram,
    Missing,
};

struct ViewerPackageOptions {
    // Milliseconds before the test viewer shows its window; -1: it never does and ends at once.
    long viewerDelayMs = 0;
    // Extra small files in nested folders, to make the extraction take a while.
    int fillerFiles = 0;
    // The data profile the package carries ("DataF\\profile.ini").
    std::string profile = "[Points]\nCount=1000\n";
    // The package's password; empty: the producer's built-in one, which the launcher knows.
    std::string password = {};
    ViewerFile viewerFile = ViewerFile::TestViewer;
    // The test viewer leaves a helper that holds DataF\profile.ini open until the event
    // kLetGoEventName is set (tests/fixtures/test_viewer).
    bool leavesHelper = false;
    // The test viewer ends as soon as it is told the session ends; otherwise it goes on regardless.
    bool endsWithSession = false;
    // Milliseconds the test viewer's second copy runs, reading its files, after the viewer handed over to it
    // and ended; 0: no hand-over.
    long handoverMs = 0;
};

// The file lines of a tree in the test viewer's form ("file<TAB>size<TAB>crc<TAB>name"), sorted.
std::vector<std::string> FileLines(const std::set<std::string>& tree);

// The lines of a manifest written in that form by the test's own packer, sorted; throws when it is missing.
std::vector<std::string> ReadManifest(const std::string& path);

// The events of the test viewer's helper: set the first to end its hold; the second exists while it holds.
inline constexpr char kLetGoEventName[] = "OFViewTestViewer_LetGo";
inline constexpr char kHoldingEventName[] = "OFViewTestViewer_Holding";

// What a run leaves in its temporary folder (left, as TemporaryContents lists it) when the test viewer's
// helper holds the data profile past the clean-up: the profile and the run's marker with the folders that
// hold them, and at most the viewer's own program, which the system may keep as well. Adds a test failure
// for anything else, and for either of the two gone.
void ExpectOnlyTheHeldProfileLeft(const std::vector<std::string>& left);

// What a launcher shows first: a message box of its own (a refusal) or the viewer's window; both null when
// neither came within the run's timeout.
struct FirstWindow {
    HWND messageBox = nullptr;
    HWND viewer = nullptr;
};
FirstWindow WaitForViewerOrMessageBox(const uidriver::Process& launcher);

// Packs folder's contents into package with the package producer; password empty: its built-in one.
void PackFolder(const std::string& folder, const std::string& package, const std::string& password = {});

// Makes the package at packagePath with the package producer from a viewer folder it makes in workFolder.
void MakeViewerPackage(
    const std::string& packagePath, const std::string& workFolder, const ViewerPackageOptions& options);

// The files and folders of viewerFolder that extractionFolder lacks or holds with other bytes: none when the
// extracted tree is whole.
std::vector<std::string> NotExtracted(const std::string& viewerFolder, const std::string& extractionFolder);

// Names (UTF-8) of the launcher's folder and of its temporary folder, both made in the scratch folder. The
// ANSI code page need not spell them: the launcher is started by its full name and given its temporary
// folder's full name, and the test reaches both by their short forms.
struct BenchFolderNames {
    std::string launcher = "launcher";
    std::string temporary = "temp";
};

// A package made once for the whole test run, in both languages, and kept under name in the folder
// OFVIEW_SHARED_PACKAGES names (emptied when the run starts); without that folder, once for this program.
// Each name stands for one set of options.
std::string SharedViewerPackage(const std::string& name, const ViewerPackageOptions& options);

class ViewerPackageBench {
public:
    // temporaryFolder: the launcher's temporary folder, which must exist; empty: a fresh one in the
    // scratch folder.
    explicit ViewerPackageBench(const ViewerPackageOptions& options, const std::string& temporaryFolder = {});
    ViewerPackageBench(const ViewerPackageOptions& options, const BenchFolderNames& names);
    // A copy of a package made before.
    struct CopyOf {
        std::string package;
        // The launcher's temporary folder, which must exist; empty: a fresh one in the scratch folder.
        std::string temporaryFolder = {};
    };
    explicit ViewerPackageBench(const CopyOf& existing);
    // A package that opens but holds no entry.
    struct EmptyArchive { };
    explicit ViewerPackageBench(EmptyArchive);

    // Starts the launcher from the scratch folder (not its own) with the given arguments.
    uidriver::Process Start(const std::vector<std::string>& args = {}) const;
    // How Start starts it, for a test that adds to that.
    uidriver::WideStartOptions StartOptions(const std::vector<std::string>& args = {}) const;
    // Starts it so, with TMP and TEMP naming another folder than its own temporary folder.
    uidriver::Process StartWithTemporaryFolder(const std::string& temporaryFolder) const;

    // The lines "key=value" the test viewer last wrote, or nothing before it wrote any.
    std::optional<std::map<std::string, std::string>> ViewerReport() const;
    // Waits until the launcher shows a message (its box) or the test viewer has reported (null); nothing
    // when neither came within the time-out.
    std::optional<HWND> WaitForViewerOrMessage(
        const uidriver::Process& launcher, uidriver::Timeout timeout) const;
    // Whether the files and folders the test viewer found at its start are the package's entries, no more
    // and no fewer, each file with the size and CRC-32 the package gives it.
    testing::AssertionResult ViewerSawThePackageWhole() const;
    // The files and folders the test viewer found at its start, in its lines ("file<TAB>size<TAB>crc<TAB>
    // name", "folder<TAB>name"), without the run's marker; empty before it wrote a report.
    std::set<std::string> ViewerTree() const;

    const std::string& WorkingFolder() const { return scratch_.Path(); }
    // The folder the package was made from.
    std::string ViewerFolder() const { return scratch_ / "viewer"; }
    // The folder that holds the launcher and its package, as the test reaches it.
    const std::string& LauncherFolder() const { return launcherFolder_; }
    std::string PackagePath() const { return launcherFolder_ + "\\OFView.qpk"; }
    // Where the launcher extracts to: its temporary folder's "tempPath", as the test reaches it.
    std::string ExtractionFolder() const { return temporary_->Path() + "\\tempPath"; }
    // What the temporary folder holds besides the user's file; throws when that file is gone.
    std::vector<std::string> TemporaryContents() const { return temporary_->Contents(); }

private:
    void MakeLauncherFolder(const std::string& temporaryFolder = {}, const BenchFolderNames& names = {});
    uidriver::WideStartOptions StartOptionsWith(
        const std::vector<std::string>& args, const std::wstring& temporaryFolder) const;

    uidriver::ScratchFolder scratch_ { "run" };
    std::wstring launcherExe_;
    std::string launcherFolder_;
    std::wstring temporaryWide_;
    std::optional<uidriver::UsersTemporaryFolder> temporary_;
    std::string report_;
};
