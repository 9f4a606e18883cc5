/*
 * Passes an argument vector to fw::ParseArguments and compares the ParseParam calls, recorded by a
 * subclass, with the expected list.
 */
#include "framework/winapp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Param {
    std::string text;
    bool flag;
    bool last;
    bool operator==(const Param& other) const
    {
        return text == other.text && flag == other.flag && last == other.last;
    }
};

class RecordingInfo : public CCommandLineInfo {
public:
    void ParseParam(const char* pszParam, BOOL bFlag, BOOL bLast) override
    {
        params.push_back({ pszParam, bFlag != FALSE, bLast != FALSE });
    }
    std::vector<Param> params;
};

TEST(CommandLineInfo, EachArgumentAfterTheProgramName)
{
    // One leading '-' or '/' is taken off and sets the flag: "--c" gives "-c", and "/" gives an
    // empty flag, while the empty argument stays an unflagged parameter.
    const char* argv[] = { "prog.exe", "-a", "b", "--c", "/", "", "//d" };
    RecordingInfo info;
    fw::ParseArguments(info, 7, argv);
    const std::vector<Param> expected = {
        { "a", true, false },
        { "b", false, false },
        { "-c", true, false },
        { "", true, false },
        { "", false, false },
        { "/d", true, true },
    };
    EXPECT_EQ(info.params, expected);
}

} // namespace
