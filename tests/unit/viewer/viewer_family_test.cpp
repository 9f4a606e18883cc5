// The viewer's family started for real (the system's command interpreter stands for the viewer): in a job
// of its own where the system gives one, and as the started process alone where it refuses, as Windows 7
// does for a launcher that was itself started inside a job.
#include "viewer/viewer_family.h"

#include "viewer/viewer_run.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

constexpr DWORD kExitCode = 7;

BOOL WINAPI RefuseAsWindows7Does(HANDLE, HANDLE)
{
    ::SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
}

struct FamilyCase {
    const char* name;
    AssignToJob assign;
    bool inJob;
};

const FamilyCase kCases[] = {
    { "in_a_job_of_its_own", ::AssignProcessToJobObject, true },
    { "no_job_to_be_had", RefuseAsWindows7Does, false },
};

void PrintTo(const FamilyCase& c, std::ostream* out) { *out << c.name; }

class ViewerFamilyStart : public testing::TestWithParam<FamilyCase> { };

TEST_P(ViewerFamilyStart, RunsTheViewerAndEndsWithIt)
{
    const FamilyCase& c = GetParam();
    char system[MAX_PATH];
    ASSERT_NE(::GetSystemDirectoryA(system, MAX_PATH), 0u);
    const std::string program = std::string(system) + "\\cmd.exe";
    std::string line = "\"" + program + "\" /c exit " + std::to_string(kExitCode);
    std::vector<char> commandLine(line.begin(), line.end());
    commandLine.push_back('\0');
    STARTUPINFOA startup {};
    startup.cb = sizeof(startup);

    ViewerFamily family;
    DWORD error = 0;
    ASSERT_TRUE(family.Start(program.c_str(), commandLine.data(), startup, error, c.assign)) << error;
    EXPECT_EQ(family.InJob(), c.inJob);
    BOOL inAnyJob = FALSE;
    ASSERT_TRUE(::IsProcessInJob(family.Process(), nullptr, &inAnyJob));
    EXPECT_EQ(inAnyJob != FALSE, c.inJob);

    EXPECT_TRUE(WaitForViewerFamily(family, nullptr, error)) << error;
    EXPECT_EQ(family.State(), FamilyState::Ended);
    // It ran once resumed, whether a job took it or not.
    DWORD exitCode = 0;
    ASSERT_TRUE(::GetExitCodeProcess(family.Process(), &exitCode));
    EXPECT_EQ(exitCode, kExitCode);
}

INSTANTIATE_TEST_SUITE_P(Cases, ViewerFamilyStart, testing::ValuesIn(kCases),
    [](const testing::TestParamInfo<FamilyCase>& info) { return std::string(info.param.name); });

} // namespace
