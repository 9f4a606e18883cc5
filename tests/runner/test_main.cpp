// The entry point of every test program: GoogleTest and GoogleMock, with the skip policy listening.
#include "skip_policy.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    testing::InitGoogleMock(&argc, argv);
    auto* policy = new SkipPolicy; // the listener list owns it
    testing::UnitTest::GetInstance()->listeners().Append(policy);
    const int result = RUN_ALL_TESTS();
    return result != 0 || policy->Failed() ? 1 : 0;
}
