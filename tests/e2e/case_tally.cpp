/*
 * Counts the failures of the running test and prints the tally on destruction.
 */
#include "case_tally.h"

#include <gtest/gtest.h>

#include <cstdio>

CaseTally::~CaseTally()
{
    std::printf("%s: %d cases, %d held\n", kind_.c_str(), cases_, held_);
    std::fflush(stdout);
}

int CaseTally::FailuresSoFar()
{
    // There is no current test info outside a running test.
    const testing::TestResult* result = testing::UnitTest::GetInstance()->current_test_info()->result();
    int failures = 0;
    for (int i = 0; i < result->total_part_count(); ++i)
        if (result->GetTestPartResult(i).failed())
            ++failures;
    return failures;
}
