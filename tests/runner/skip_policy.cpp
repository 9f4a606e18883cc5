/*
 * Goes through the results once all tests have ended and decides whether skips make the run fail.
 * Skips that start with kNotInThisRun are passed over; the others are collected, and under
 * OFVIEW_FAIL_ON_SKIP they set failed_. The collected skips are printed with the kReportedSkip
 * prefix only when nothing failed.
 */
#include "skip_policy.h"

#include "skip_reasons.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

bool StartsWith(const std::string& text, const char* prefix)
{
    // A text shorter than the prefix compares unequal, so no length check is needed.
    return text.compare(0, std::strlen(prefix), prefix) == 0;
}

bool EnvironmentSays(const char* name)
{
    const char* value = std::getenv(name);
    // Exactly "1" switches it on; "true" or an empty value does not.
    return value && std::strcmp(value, "1") == 0;
}

// The skip's message, or nothing when the test did not skip.
const testing::TestPartResult* SkipOf(const testing::TestResult& result)
{
    for (int i = 0; i < result.total_part_count(); ++i)
        if (result.GetTestPartResult(i).skipped())
            return &result.GetTestPartResult(i);
    return nullptr;
}

} // namespace

void SkipPolicy::OnTestProgramEnd(const testing::UnitTest& unitTest)
{
    const bool everyTestMustRun = EnvironmentSays("OFVIEW_FAIL_ON_SKIP");
    const bool hostIsRoot = EnvironmentSays("OFVIEW_HOST_IS_ROOT");
    std::vector<std::string> reported;
    int tested = 0;
    for (int s = 0; s < unitTest.total_test_suite_count(); ++s) {
        const testing::TestSuite& suite = *unitTest.GetTestSuite(s);
        for (int t = 0; t < suite.total_test_count(); ++t) {
            const testing::TestInfo& test = *suite.GetTestInfo(t);
            // Tests that a filter or a DISABLED_ name keeps out count neither as tested nor as
            // skipped.
            if (!test.should_run())
                continue;
            const testing::TestPartResult* skip = SkipOf(*test.result());
            if (!skip)
                ++tested;
            if (!skip || StartsWith(skip->message(), kNotInThisRun))
                continue;
            const std::string what = std::string(suite.name()) + "." + test.name() + ": " + skip->message();
            // A skip for want of root is excused only while OFVIEW_HOST_IS_ROOT is not set.
            const bool mayLackRoot = StartsWith(skip->message(), kNeedsRoot) && !hostIsRoot;
            if (everyTestMustRun && !mayLackRoot) {
                std::printf("ofview: this run must not skip %s\n", what.c_str());
                failed_ = true;
            }
            reported.push_back(what);
        }
    }
    // A filter that matches nothing, or only cases for other runs, would pass without testing anything.
    if (everyTestMustRun && tested == 0 && reported.empty()) {
        std::printf("ofview: this run tested nothing\n");
        failed_ = true;
    }
    if (failed_ || unitTest.failed_test_count() > 0)
        return;
    for (const std::string& what : reported)
        std::printf("%s%s\n", kReportedSkip, what.c_str());
    std::fflush(stdout);
}
