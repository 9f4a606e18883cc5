// The 32-bit viewer's data limits: verdicts and the messages they add, in the run's language.
#include "envcheck/data_limits.h"

#include "run_language.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// Feeds EvaluateDataLimits fixed counts and memory sizes, so the verdicts do not depend on the
// machine, and calls it both without and with a message array. Expected turns a case's Japanese
// texts into those of the run's language, and Texts copies the array for the comparison.
// AvailablePhysicalMemory, the one part that asks the system, is tested apart.
constexpr std::uint64_t kGiB = 1024ull * 1024 * 1024;

// The Japanese catalogue's texts as the probe formats them (UTF-8); the English catalogue holds "**"
// for each of them.
const char* const kUnstable = u8"・以下の理由により動作が安定しない可能性があります。\n\u300064ビット版のOSで"
                              u8"動作させることを推奨します。";
// A list of messages that is not empty opens with one heading, this one when blocked and kUnstable
// for a warning, and the reasons follow.
const char* const kCannotStart
    = u8"・以下の動作制限を超えているため起動できません。\n\u300064ビット版のOSで動作させてください。";
const char* const kOver200Million = u8"\u3000\u3000- 本データの点群数が2億点以上";
const char* const kOver100Million = u8"\u3000\u3000- 本データの点群数が1億点以上";
const char* const kOtherData = u8"\u3000\u3000- 本データに三角網、メッシュまたは画像データが存在";
const char* const kLowMemory = u8"\u3000\u3000- 利用可能な空きメモリが1GB以下\n\u3000\u3000 "
                               u8"(不要なアプリケーションを終了させるなど空メモリを増やしてください)";

struct LimitsCase {
    const char* what;
    // In the order points, TINs, meshes, ortho images.
    DataProfileCounts counts;
    std::uint64_t memory;
    CheckResult verdict;
    std::vector<const char*> messages;
};

// The limits are exclusive: 100,000,000 points pass and one more warns, 200,000,000 still warn and
// one more blocks. Memory warns only below 1 GiB. A block drops every warning, while warnings add
// up in the order points, other data, memory. Negative counts are treated as none.
const LimitsCase kCases[] = {
    { "nothing to report", {}, 4 * kGiB, CHECK_OK, {} },
    { "exactly 100,000,000 points", { 100000000, 0, 0, 0 }, kGiB, CHECK_OK, {} },
    { "100,000,001 points", { 100000001, 0, 0, 0 }, 4 * kGiB, CHECK_WARNING, { kUnstable, kOver100Million } },
    { "exactly 200,000,000 points", { 200000000, 0, 0, 0 }, 4 * kGiB, CHECK_WARNING,
        { kUnstable, kOver100Million } },
    { "200,000,001 points", { 200000001, 0, 0, 0 }, 4 * kGiB, CHECK_BLOCKED,
        { kCannotStart, kOver200Million } },
    { "200,000,001 points, other data and little memory", { 200000001, 1, 1, 1 }, kGiB - 1, CHECK_BLOCKED,
        { kCannotStart, kOver200Million } },
    { "the largest count", { INT64_MAX, 0, 0, 0 }, 4 * kGiB, CHECK_BLOCKED,
        { kCannotStart, kOver200Million } },
    { "one TIN", { 0, 1, 0, 0 }, 4 * kGiB, CHECK_WARNING, { kUnstable, kOtherData } },
    { "a mesh and ortho images", { 0, 0, 1, 3 }, 4 * kGiB, CHECK_WARNING, { kUnstable, kOtherData } },
    { "memory exactly 1 GiB", {}, kGiB, CHECK_OK, {} },
    { "memory one byte short of 1 GiB", {}, kGiB - 1, CHECK_WARNING, { kUnstable, kLowMemory } },
    { "no memory", {}, 0, CHECK_WARNING, { kUnstable, kLowMemory } },
    { "every warning", { 150000000, 2, 0, 0 }, kGiB / 2, CHECK_WARNING,
        { kUnstable, kOver100Million, kOtherData, kLowMemory } },
    { "negative counts", { -300000000, -1, -1, -1 }, 4 * kGiB, CHECK_OK, {} },
    { "the smallest count", { INT64_MIN, INT64_MIN, INT64_MIN, INT64_MIN }, 4 * kGiB, CHECK_OK, {} },
};

std::vector<std::string> Expected(const std::vector<const char*>& japanese)
{
    std::vector<std::string> texts;
    for (const char* text : japanese)
        texts.push_back(IsJapaneseRun() ? Ansi(text) : std::string("**"));
    return texts;
}

std::vector<std::string> Texts(const CStringArray& messages)
{
    std::vector<std::string> texts;
    for (int i = 0; i < messages.GetSize(); ++i)
        texts.push_back(messages[i].str());
    return texts;
}

TEST(EvaluateDataLimits, VerdictsAndMessages)
{
    UseOwnResources();
    for (const LimitsCase& c : kCases) {
        EXPECT_EQ(EvaluateDataLimits(c.counts, c.memory, nullptr), c.verdict) << c.what << ", no report";
        CStringArray messages;
        // A message already in the array must stay in front, which shows that the function appends
        // and does not clear.
        messages.Add("earlier message");
        EXPECT_EQ(EvaluateDataLimits(c.counts, c.memory, &messages), c.verdict) << c.what;
        std::vector<std::string> expected = Expected(c.messages);
        expected.insert(expected.begin(), "earlier message");
        EXPECT_EQ(Texts(messages), expected) << c.what;
    }
}

TEST(AvailablePhysicalMemory, IsWhatTheSystemReports)
{
    MEMORYSTATUSEX status {};
    // GlobalMemoryStatusEx fails unless the size is set first.
    status.dwLength = sizeof status;
    ASSERT_TRUE(::GlobalMemoryStatusEx(&status));
    const std::uint64_t available = AvailablePhysicalMemory();
    EXPECT_GT(available, 0u);
    // Free memory changes between the two calls, so the test compares with the total and not with
    // the free amount read above.
    EXPECT_LE(available, status.ullTotalPhys);
}

} // namespace
