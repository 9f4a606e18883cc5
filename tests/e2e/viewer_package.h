#pragma once
// A launcher in a folder of its own beside a real package of the test viewer, made by the package
// producer, with a temporary folder of its own and a file the test viewer reports to.
#include "disk.h"
#include "process.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

struct ViewerPackageOptions {
    // Milliseconds before the test viewer shows its window; -1: it never does and ends at once.
    long viewerDelayMs = 0;
    // Extra small files in nested folders, to make the extraction take a while.
    int fillerFiles = 0;
    // The data profile the package carries ("DataF\\profile.ini").
    std::string profile = "[Points]\nCount=1000\n";
    // The package's password; empty: the producer's built-in one, which the launcher knows.
    std::string password = {};
};

// Packs folder's contents into package with the package producer; password empty: its built-in one.
void PackFolder(const std::string& folder, const std::string& package, const std::string& password = {});

// Makes the package at packagePath with the package producer from a viewer folder it makes in workFolder.
void MakeViewerPackage(const std::string& packagePath, const std::string& workFolder,
                       const ViewerPackageOptions& options);

class ViewerPackageBench {
public:
    // temporaryFolder: the launcher's temporary folder, which must exist; empty: a fresh one in the
    // scratch folder.
    explicit ViewerPackageBench(const ViewerPackageOptions& options, const std::string& temporaryFolder = {});
    // A copy of a package made before.
    struct CopyOf {
        std::string package;
        // The launcher's temporary folder, which must exist; empty: a fresh one in the scratch folder.
        std::string temporaryFolder = {};
    };
    explicit ViewerPackageBench(const CopyOf& existing);
    // A package that opens but holds no entry.
    struct EmptyArchive {};
    explicit ViewerPackageBench(EmptyArchive);

    // Starts the launcher from the scratch folder (not its own) with the given arguments.
    uidriver::Process Start(const std::vector<std::string>& args = {}) const;

    // The lines "key=value" the test viewer last wrote, or nothing before it wrote any.
    std::optional<std::map<std::string, std::string>> ViewerReport() const;

    const std::string& WorkingFolder() const { return scratch_.Path(); }
    // The folder that holds the launcher and its package.
    const std::string& LauncherFolder() const { return launcherFolder_; }
    // Where the launcher extracts to: its temporary folder's "tempPath".
    std::string ExtractionFolder() const { return temporary_ + "\\tempPath"; }
    std::vector<std::string> TemporaryContents() const { return uidriver::ListTree(temporary_); }

private:
    void MakeLauncherFolder(const std::string& temporaryFolder = {});

    uidriver::ScratchFolder scratch_{"run"};
    std::string launcherFolder_;
    std::string temporary_;
    std::string report_;
};
