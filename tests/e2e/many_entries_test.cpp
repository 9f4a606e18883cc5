// Whole runs of packages made by Info-ZIP with many entries: exactly 65,535, the count the classic end
// record also writes for "more", and 70,000, counted only in the Zip64 end record. The viewer must find
// every file whole: none missing, none invented.
#include "launcher_dialog.h"
#include "message_box.h"
#include "messages.h"
#include "process.h"
#include "viewer_package.h"
#include "window_find.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr char kViewerClass[] = "OFViewTestViewer";
constexpr char kViewerTitle[] = "ORBIS-FIELDView";
// Tens of thousands of files take a minute or more to extract and list under Wine.
constexpr uidriver::Timeout kManyEntriesTimeout { 600000 };

std::string Made(int count, const char* extension)
{
    return std::string(MANY_ENTRY_PACKAGES) + "\\many-" + std::to_string(count) + extension;
}

class ManyEntries : public testing::TestWithParam<int> { };

TEST_P(ManyEntries, TheViewerFindsEveryFileWhole)
{
    const int count = GetParam();
    ViewerPackageBench bench(ViewerPackageBench::CopyOf { Made(count, ".qpk") });
    const auto launcher = bench.Start();
    const std::optional<HWND> came = bench.WaitForViewerOrMessage(launcher, kManyEntriesTimeout);
    ASSERT_TRUE(came) << "neither the viewer nor a message";
    const HWND box = *came;
    ASSERT_EQ(box, nullptr) << "refused: " << uidriver::ReadMessageBox(box).text;
    const HWND viewer = uidriver::WaitForWindow({ kViewerClass, kViewerTitle }, kManyEntriesTimeout);
    ASSERT_NE(viewer, nullptr) << "the viewer showed no window";
    EXPECT_EQ(FileLines(bench.ViewerTree()), ReadManifest(Made(count, ".txt")));
    EXPECT_TRUE(uidriver::Post(viewer, WM_CLOSE));
    ASSERT_TRUE(launcher.Wait(kManyEntriesTimeout)) << "the launcher did not end";
    EXPECT_EQ(launcher.ExitCode(), 0u);
    EXPECT_TRUE(bench.TemporaryContents().empty()) << "the extraction folder stayed";
}

INSTANTIATE_TEST_SUITE_P(Counts, ManyEntries, testing::Values(65535, 70000),
    [](const testing::TestParamInfo<int>& info) { return "entries_" + std::to_string(info.param); });

} // namespace
