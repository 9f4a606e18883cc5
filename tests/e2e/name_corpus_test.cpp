// Packages made by other ZIP producers (Info-ZIP, 7-Zip) and by ours from one viewer tree with Japanese
// names: trail bytes that look like ASCII punctuation (0x5C above all) at every depth, a sibling sharing a
// folder's first character, half-width katakana, an empty folder, and UTF-8-flagged names. The real
// launcher extracts each, starts the viewer and deletes the folder afterwards.
#include "catalogue_text.h"
#include "tests/runner/skip_reasons.h"
#include "disk.h"
#include "launcher_dialog.h"
#include "message_box.h"
#include "messages.h"
#include "process.h"
#include "text_encoding.h"
#include "viewer_package.h"
#include "window_find.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr char kViewerClass[] = "OFViewTestViewer";
constexpr char kViewerTitle[] = "ORBIS-FIELDView";
// The package producer reads names through the ANSI code page: the tree is packed in Japanese only.
constexpr char kPackedByUs[] = "";

struct CorpusCase {
    const char* name;
    // In the corpus folder; kPackedByUs: packed by our producer from the corpus's tree.
    const char* package;
    // The package holds folder entries, so the tree's empty folder comes out too.
    bool folderEntries;
};

const CorpusCase kCorpus[] = {
    { "infozip", "infozip.qpk", true },
    { "infozip_without_folder_entries", "infozip-D.qpk", false },
    { "sevenzip_code_page_932", "7z-cp932.qpk", true },
    { "sevenzip_utf8", "7z-utf8.qpk", true },
    { "qpkpack", kPackedByUs, true },
};

void PrintTo(const CorpusCase& c, std::ostream* out) { *out << c.name; }

std::string Corpus(const std::string& name) { return std::string(NAME_CORPUS) + "\\" + name; }

bool JapaneseCodePage() { return ::GetACP() == 932; }

std::string PackageOf(const CorpusCase& c, const uidriver::ScratchFolder& work)
{
    if (c.package != kPackedByUs)
        return Corpus(c.package);
    const std::string package = work / "OFView.qpk";
    PackFolder(Corpus("tree-utf8"), package);
    return package;
}

class NameCorpus : public testing::TestWithParam<CorpusCase> { };

// In code page 932 every file reaches the viewer whole under its own name. In code page 1252 the package is
// refused: the UTF-8 names cannot be spelled, and the code page 932 bytes read as 1252 hold '|' (the trail
// byte of "ポ"), which no file name may hold. Either way nothing is left behind.
TEST_P(NameCorpus, ExtractsWholeStartsTheViewerAndLeavesNothing)
{
    const CorpusCase& c = GetParam();
    if (c.package == kPackedByUs && !JapaneseCodePage())
        GTEST_SKIP() << kNotInThisRun << "the producer cannot read Japanese names outside code page 932";
    const uidriver::ScratchFolder work("corpus");
    ViewerPackageBench bench(ViewerPackageBench::CopyOf { PackageOf(c, work) });
    const auto launcherBefore = uidriver::ListTree(bench.LauncherFolder());
    const auto expected = ReadManifest(Corpus("manifest.txt"));
    const auto launcher = bench.Start();

    const std::optional<HWND> came = bench.WaitForViewerOrMessage(launcher, kRunTimeout);
    ASSERT_TRUE(came) << "neither the viewer nor a message";
    const HWND box = *came;
    if (JapaneseCodePage()) {
        ASSERT_EQ(box, nullptr) << "refused: " << uidriver::ReadMessageBox(box).text;
        const HWND viewer = uidriver::WaitForWindow({ kViewerClass, kViewerTitle }, kRunTimeout);
        ASSERT_NE(viewer, nullptr) << "the viewer showed no window";
        EXPECT_EQ(bench.ViewerReport()->at("path"), bench.ExtractionFolder() + "\\ORBIS-FIELDView.exe");
        const std::set<std::string> seen = bench.ViewerTree();
        EXPECT_EQ(FileLines(seen), expected);
        EXPECT_EQ(seen.count("folder\t" + *uidriver::AnsiFromUtf8("空") + "\\"), c.folderEntries ? 1u : 0u);
        EXPECT_TRUE(uidriver::Post(viewer, WM_CLOSE));
    } else {
        ASSERT_NE(box, nullptr) << "the viewer was started";
        EXPECT_EQ(uidriver::ReadMessageBox(box).text, kExtractionFailed.Expected());
        EXPECT_TRUE(uidriver::Click(::GetDlgItem(box, IDOK)));
    }
    ASSERT_TRUE(launcher.Wait(kRunTimeout)) << "the launcher did not end";
    EXPECT_EQ(launcher.ExitCode(), 0u);
    EXPECT_TRUE(bench.TemporaryContents().empty()) << "the extraction folder stayed";
    EXPECT_EQ(uidriver::ListTree(bench.LauncherFolder()), launcherBefore);
}

INSTANTIATE_TEST_SUITE_P(Producers, NameCorpus, testing::ValuesIn(kCorpus),
    [](const testing::TestParamInfo<CorpusCase>& info) { return std::string(info.param.name); });

} // namespace
