#pragma once
// A table of cases run inside one test: counts the cases whose every expectation held and, at the end,
// prints "<kind>: N cases, N held".
#include <gtest/gtest.h>

#include <string>
#include <utility>

class CaseTally {
public:
    explicit CaseTally(std::string kind)
        : kind_(std::move(kind))
    {
    }
    ~CaseTally();
    CaseTally(const CaseTally&) = delete;
    CaseTally& operator=(const CaseTally&) = delete;

    // Runs one case; it held when it added no failure to the running test.
    template <typename Check> void Run(const std::string& name, Check check)
    {
        SCOPED_TRACE(name);
        const int failuresBefore = FailuresSoFar();
        check();
        ++cases_;
        if (FailuresSoFar() == failuresBefore)
            ++held_;
    }

private:
    static int FailuresSoFar();

    std::string kind_;
    int cases_ = 0;
    int held_ = 0;
};
