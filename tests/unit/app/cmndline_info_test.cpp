/*
 * Feeds argument lists to the command-line parser and checks whether each one sets the win32 flag.
 * The table expects a match on the whole word in any letter case, after exactly one slash or dash,
 * wherever it stands among other arguments.
 */
#include "app/cmndline_info.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct SwitchCase {
    std::vector<const char*> arguments; // after the program name
    bool win32;
};

const SwitchCase kSwitchCases[] = {
    { { "/win32" }, true },
    { { "-win32" }, true },
    { { "/WIN32" }, true },
    { { "-Win32" }, true },
    { { "win32" }, false },
    { { "/win32x" }, false },
    { { "/win" }, false },
    { { "--win32" }, false },
    { { "/" }, false },
    { {}, false },
    { { "C:\\data\\file.txt", "/win32", "-other" }, true },
    { { "/other", "win32", "-" }, false },
    { { "/win32", "-WIN32" }, true },
    { { "-win32", "/other" }, true },
};

TEST(CmndLineInfo, Win32SwitchTable)
{
    for (const SwitchCase& c : kSwitchCases) {
        // Element 0 is the program name, so the case without arguments still parses with a count
        // of 1.
        std::vector<const char*> argv { "OFViewOpen.exe" };
        argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
        COFViewOpenCmndLineInfo info;
        fw::ParseArguments(info, static_cast<int>(argv.size()), argv.data());
        std::string shown;
        for (const char* argument : c.arguments)
            shown += std::string(argument) + " ";
        EXPECT_EQ(info.m_bWin32, c.win32) << "arguments: " << shown;
    }
}

} // namespace
