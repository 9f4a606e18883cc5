/*
 * Turns the argument list into an `Options` in one pass, then checks what can only be judged once
 * all arguments are seen. Each branch stores its value directly, so a repeated -o, -l or -p keeps
 * the last one, and after a failure `options` may be partly filled. The small helpers only compare
 * or convert text; a failure leaves its message in `error`, and printing is left to the caller.
 */
#include "options.h"

#include <cstring>

namespace {

bool IsOption(const char* arg, const char* shortName, const char* longName)
{
    return std::strcmp(arg, shortName) == 0 || std::strcmp(arg, longName) == 0;
}

bool IsCommand(const char* arg) { return std::strcmp(arg, "--test") == 0 || std::strcmp(arg, "--list") == 0; }

bool ParseLevel(const char* text, int& level)
{
    // Exactly one digit passes, so "10", "-1" and an empty value are refused and `level` stays
    // untouched.
    if (std::strlen(text) != 1 || text[0] < '0' || text[0] > '9')
        return false;
    level = text[0] - '0';
    return true;
}

} // namespace

bool ParseOptions(int argc, char** argv, Options& options, CString& error)
{
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        // Lists the options whose branches below read `argv[++i]`; a new one must be added here
        // too, or it could take the null that ends `argv` as its value.
        const bool takesValue = IsOption(arg, "-o", "--output") || IsOption(arg, "-l", "--level")
            || IsOption(arg, "-p", "--password-file") || IsCommand(arg);
        // Only the presence of a value is tested: `-o -n` takes `-n` as the output path.
        if (takesValue && i + 1 >= argc) {
            error.Format("option %s needs a value", arg);
            return false;
        }
        if (IsOption(arg, "-h", "--help")) {
            // Parsing goes on, so a bad option after --help is still an error.
            options.help = true;
        } else if (std::strcmp(arg, "--reproducible") == 0) {
            options.reproducible = true;
        } else if (IsOption(arg, "-n", "--no-recurse")) {
            options.recurse = false;
        } else if (IsOption(arg, "-o", "--output")) {
            options.output = argv[++i];
        } else if (IsCommand(arg)) {
            // `command` starts as Pack, so another value means that --test or --list came earlier.
            if (options.command != Command::Pack) {
                error = "give one of --test and --list, once";
                return false;
            }
            options.command = std::strcmp(arg, "--test") == 0 ? Command::Test : Command::List;
            options.package = argv[++i];
        } else if (IsOption(arg, "-p", "--password-file")) {
            options.passwordFile = argv[++i];
        } else if (IsOption(arg, "-l", "--level")) {
            if (!ParseLevel(argv[++i], options.level)) {
                // `i` has already moved on, so `argv[i]` is the refused value.
                error.Format("the deflate level must be a digit from 0 to 9, not '%s'", argv[i]);
                return false;
            }
        } else if (arg[0] == '-' && arg[1] != '\0') {
            error.Format("unknown option %s", arg);
            return false;
        } else {
            // A lone `-` also lands here, since the branch above wants a second character.
            options.inputs.Add(arg);
        }
    }
    // Checked after the loop because inputs may stand before or after --test or --list.
    if (options.command != Command::Pack && !options.inputs.IsEmpty()) {
        error.Format("--test and --list read one package and pack nothing, so '%s' is out of place",
            options.inputs[0].GetString());
        return false;
    }
    // --help alone is a valid command line, and --test and --list take no inputs.
    if (!options.help && options.command == Command::Pack && options.inputs.IsEmpty()) {
        error = "no folder or file to pack";
        return false;
    }
    return true;
}

const char* UsageText()
{
    // The defaults named here repeat the initial values in `Options` (OFView.qpk, level 6) and
    // must change with them. The text is a string literal, so callers must not free it.
    return "Usage: qpkpack [options] <folder or file>...\n"
           "       qpkpack [-p FILE] --test PACKAGE\n"
           "       qpkpack --list PACKAGE\n"
           "\n"
           "Makes the encrypted viewer package OFView.qpk. The contents of each folder given go to the\n"
           "package's root (its sub-folders below it); each file given goes to the root. Files and\n"
           "packages may be larger than 4 GiB.\n"
           "\n"
           "Options:\n"
           "  -o, --output PATH         package to write (default: OFView.qpk in the current folder)\n"
           "  -l, --level N             deflate level 0-9; 0 stores the files (default: 6)\n"
           "  -n, --no-recurse          do not descend into sub-folders; each becomes a folder entry\n"
           "  -p, --password-file FILE  read the package password from the first line of FILE\n"
           "      --reproducible        the same folder gives the same package, byte for byte: entries in\n"
           "                            name order, all at one time (SOURCE_DATE_EPOCH when it is set,\n"
           "                            else 1980-01-01 00:00), encryption headers drawn from each\n"
           "                            entry's name and content; SOURCE_DATE_EPOCH alone asks for it too\n"
           "      --test PACKAGE        check a package as the launcher would read it: every entry read,\n"
           "                            decrypted and CRC-checked, every name against the launcher's\n"
           "                            rules; writes nothing; exit code 1 when anything is wrong\n"
           "      --list PACKAGE        list a package's entries with their sizes\n"
           "  -h, --help                show this text\n"
           "\n"
           "Password: the first line of --password-file, else the environment variable QPKPACK_PASSWORD,\n"
           "else the password built into the launcher. It is never taken from the command line.\n"
           "\n"
           "Files are packed on every processor, a large file in pieces that join into one deflate stream.\n"
           "The package is written under a temporary name, read back whole and renamed at the end: a failed\n"
           "or interrupted run leaves no package behind. Progress shows on a console only.\n"
           "Exit codes: 0 done, 1 failed, 2 bad command line, 3 interrupted.\n";
}
