/*
 * Prepares a folder with a known file in it and later lists what else is there, checking first
 * that the known file still has its exact bytes.
 */
#include "users_temporary_folder.h"

#include "disk.h"

#include <algorithm>
#include <stdexcept>

namespace uidriver {

namespace {

constexpr char kUsersText[] = "the user's notes, made before the run\r\n";

} // namespace

UsersTemporaryFolder::UsersTemporaryFolder(const std::string& path, bool withUsersFile)
    : path_(path)
    , withUsersFile_(withUsersFile)
{
    MakeFolders(path_);
    // The folder must exist before the file can be written into it.
    if (withUsersFile_)
        WriteWholeFile(path_ + "\\" + kUsersFileName, kUsersText);
}

std::vector<std::string> UsersTemporaryFolder::Contents() const
{
    std::vector<std::string> contents = ListTree(path_);
    if (!withUsersFile_)
        return contents;
    if (ReadWholeFile(path_ + "\\" + kUsersFileName) != kUsersText)
        throw std::runtime_error("the user's file in the temporary folder " + path_ + " is gone or changed");
    // The name is compared as a path relative to the folder, which is how the file's entry appears
    // for a file directly in it.
    contents.erase(std::find(contents.begin(), contents.end(), kUsersFileName));
    return contents;
}

} // namespace uidriver
