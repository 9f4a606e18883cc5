#pragma once
// Disk helpers for tests: the folders a test works in and what it checks on disk. Paths are in the ANSI
// code page; failures throw std::runtime_error.
#include <optional>
#include <string>
#include <vector>

namespace uidriver {

// A new, empty folder under the temporary folder, removed with everything in it when the object goes.
class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& prefix = "e2e");
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& Path() const { return path_; }
    // Path() + "\\" + relative
    std::string operator/(const std::string& relative) const { return path_ + '\\' + relative; }

private:
    std::string path_;
};

// The absolute form of path, with backslashes.
std::string FullPath(const std::string& path);
// The folder that contains path (a drive's root: itself).
std::string ParentFolder(const std::string& path);
// The last component of path.
std::string FileName(const std::string& path);

void MakeFolders(const std::string& folder);
// Makes one folder whose name the ANSI code page may not spell (its parent must exist) and returns the
// spelling the helpers here reach it by: the path itself when the code page carries it, else its short
// (8.3) form. ListTree lists such a name by its short form.
std::string MakeFolderWide(const std::wstring& folder);
// Removes a file, or a folder with everything in it; links inside are removed, not followed.
void RemoveTree(const std::string& path);
void CopyFileTo(const std::string& from, const std::string& to);

// path with every name in its long form, in UTF-8; empty when it does not exist.
std::string LongPathUtf8(const std::string& path);

bool FileExists(const std::string& path);
bool FolderExists(const std::string& path);

// The whole file, or nothing when it cannot be read.
std::optional<std::string> ReadWholeFile(const std::string& path);
void WriteWholeFile(const std::string& path, const std::string& bytes);

// Every file and folder below root, as paths relative to it, folders ending in '\\', sorted. Links to
// folders are listed, not entered. A missing root is a failure.
std::vector<std::string> ListTree(const std::string& root);

} // namespace uidriver
