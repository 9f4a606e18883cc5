#pragma once
// The temporary folder a program under test is given, holding a file of the user's made before the run:
// a program that deleted more than its own files there is caught.
#include <string>
#include <vector>

namespace uidriver {

// The name of the user's file, in the folder itself.
inline constexpr char kUsersFileName[] = "users-own-notes.txt";

class UsersTemporaryFolder {
public:
    // Makes the folder when it is missing, and the user's file in it unless the folder is the test's own
    // (withUsersFile false: it holds what the test put there).
    explicit UsersTemporaryFolder(const std::string& path, bool withUsersFile = true);

    const std::string& Path() const { return path_; }
    // Every file and folder below it but the user's file, as ListTree gives them. Throws when the folder
    // or the user's file is gone or the file was changed.
    std::vector<std::string> Contents() const;

private:
    std::string path_;
    bool withUsersFile_;
};

} // namespace uidriver
