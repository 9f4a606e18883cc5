/*
 * Skips argv[0] and passes on the other arguments; "--x" arrives as "-x" with the flag set, "-" as
 * an empty string.
 */
#include "framework/command_line_info.h"

namespace fw {

void ParseArguments(CCommandLineInfo& info, int argc, const char* const* argv)
{
    for (int i = 1; i < argc; ++i) {
        const char* param = argv[i];
        const BOOL flag = param[0] == '-' || param[0] == '/';
        if (flag)
            ++param;
        info.ParseParam(param, flag, i == argc - 1);
    }
}

} // namespace fw
