#pragma once
// Judges the skips of a test program at its end (see skip_reasons.h): a skip the run should not have
// made is either reported, by a line CTest matches to count the program as skipped, or, where every test
// must run, turned into a failure. Nothing is reported over a failure, which CTest must see as one.
#include <gtest/gtest.h>

class SkipPolicy : public testing::EmptyTestEventListener {
public:
    // The line a program prints when it skipped something it should have run.
    static constexpr const char* kReportedSkip = "ofview: skipped here: ";

    // Whether a skip failed the run.
    bool Failed() const { return failed_; }

private:
    void OnTestProgramEnd(const testing::UnitTest& unitTest) override;

    bool failed_ = false;
};
