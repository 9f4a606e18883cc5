// qpkpack: makes the launcher's encrypted package OFView.qpk from the viewer's folder, and checks one.
#include "options.h"
#include "package_build.h"
#include "package_review.h"
#include "password_source.h"

#include <windows.h>

#include <cstdio>

int main(int argc, char** argv)
{
    // Progress lines and error messages reach the console in the order they were made.
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    Options options;
    CString error;
    if (!ParseOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "qpkpack: %s\nTry 'qpkpack --help'.\n", error.GetString());
        return kBadCommandLine;
    }
    if (options.help) {
        std::fputs(UsageText(), stdout);
        return kDone;
    }
    if (options.command == Command::List)
        return ListPackage(options.package);
    PasswordChoice password;
    if (!ChoosePassword(options.passwordFile, password, error)) {
        std::fprintf(stderr, "qpkpack: %s\n", error.GetString());
        return kFailed;
    }
    if (options.command == Command::Test)
        return TestPackage(options.package, password);
    for (int i = 0; i < options.inputs.GetSize(); ++i) {
        if (::GetFileAttributesA(options.inputs[i]) == INVALID_FILE_ATTRIBUTES) {
            std::fprintf(stderr, "qpkpack: cannot find '%s'\n", options.inputs[i].GetString());
            return kFailed;
        }
    }
    return BuildPackage(options, password);
}
