// A package of many entries, made by Info-ZIP at build time, counted and extracted on two threads. A
// native check (CTest) then compares every extracted file with the tree the package was made from.
#include "archive/package_extraction.h"
#include "archive/zip_io_ex.h"

#include <package_password.h>

#include <omp.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

TEST(ManyEntries, EveryNumberIsHandled)
{
    skZipIOEx counter;
    ASSERT_TRUE(counter.Open(MANY_PACKAGE));
    ASSERT_EQ(counter.GetEntryCount(), MANY_COUNT);
    counter.Close();
    // The launcher hands the loop a destination with backslashes.
    std::string destination = MANY_OUTPUT "/";
    std::replace(destination.begin(), destination.end(), '/', '\\');
    ExtractionFailure failure;
    ASSERT_EQ(CheckPackageDirectory(MANY_PACKAGE, destination.c_str(), failure), MANY_COUNT)
        << failure.step.Words();
    ExtractionJob job { 0, 0, MANY_COUNT, MANY_PACKAGE, destination.c_str(), nullptr, kPackagePassword };
    omp_set_num_threads(2);
    ExtractPackageEntries(job);
    EXPECT_EQ(job.processed, MANY_COUNT);
    EXPECT_EQ(job.failed, 0);
}
