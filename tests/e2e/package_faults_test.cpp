// Packages the launcher cannot extract whole: damaged bytes, a drive that fills up during the extraction,
// entry names that lead out of the extraction folder. Each run must end in the message that the
// extraction failed, with no viewer started, no crash, nothing left behind, and a failure log that says
// why.
#include "case_tally.h"
#include "catalogue_text.h"
#include "disk.h"
#include "failure_log_file.h"
#include "launcher_dialog.h"
#include "message_box.h"
#include "messages.h"
#include "poll.h"
#include "process.h"
#include "viewer_package.h"
#include "window_find.h"
#include "zip_layout.h"

#include "package_fixture.h"

#include "engine/entry_copy.h"

#include "tests/runner/skip_reasons.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <exception>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using uidriver::Timeout;

constexpr char kViewerName[] = "ORBIS-FIELDView.exe";

// Every top-level window on the screen: a crash leaves a dialog of its own behind.
std::vector<HWND> VisibleWindows()
{
    std::vector<HWND> windows = uidriver::FindWindows({});
    std::sort(windows.begin(), windows.end());
    return windows;
}

// Runs the launcher, expects the message that the extraction failed, answers it and expects the run to
// end cleanly: no viewer, no extraction folder, no window left on the screen, the reason in the log.
// `atMessage` looks at the disk while the message is up; args are the launcher's.
void ExpectFailedExtraction(const ViewerPackageBench& bench, const LoggedReason& reason,
    const std::function<void()>& atMessage = {}, const std::vector<std::string>& args = {})
{
    ForgetFailureLog();
    const auto windowsBefore = VisibleWindows();
    const auto launcher = bench.Start(args);
    HWND box = nullptr;
    // A launcher that goes on to the viewer shows no message: stop waiting as soon as the viewer runs.
    uidriver::PollUntil(
        [&] {
            box = uidriver::WaitForMessageBox(launcher.Id(), Timeout { 0 });
            return box != nullptr || bench.ViewerReport().has_value() || launcher.Wait(Timeout { 0 });
        },
        kRunTimeout);
    EXPECT_FALSE(bench.ViewerReport()) << "the viewer was started";
    const auto ended = launcher.ExitCode();
    ASSERT_NE(box, nullptr) << "the launcher showed no message and "
                            << (ended ? "ended with " + std::to_string(*ended) : std::string("still runs"));
    EXPECT_EQ(uidriver::ReadMessageBox(box).text, kExtractionFailed.Expected());
    if (atMessage)
        atMessage();
    EXPECT_TRUE(uidriver::Click(::GetDlgItem(box, IDOK)));
    ASSERT_TRUE(launcher.Wait(kRunTimeout)) << "the launcher did not end after OK";
    EXPECT_EQ(launcher.ExitCode(), 0u);
    EXPECT_FALSE(bench.ViewerReport()) << "the viewer was started";
    EXPECT_TRUE(bench.TemporaryContents().empty()) << "the extraction folder stayed";
    EXPECT_EQ(VisibleWindows(), windowsBefore) << "a window stayed on the screen";
    ExpectLogged(reason);
}

// The test viewer's package as the producer makes it, once per test program; damaged copies of it are
// made from its bytes.
const std::string& GoodPackage()
{
    static const uidriver::ScratchFolder folder("good-package");
    static const std::string package = [] {
        MakeViewerPackage(folder / "OFView.qpk", folder / "viewer", {});
        return folder / "OFView.qpk";
    }();
    return package;
}

// The same viewer packed with a password the launcher does not know.
const std::string& ForeignPasswordPackage()
{
    static const uidriver::ScratchFolder folder("foreign-package");
    static const std::string package = [] {
        ViewerPackageOptions options;
        options.password = "not-the-launchers-password";
        MakeViewerPackage(folder / "OFView.qpk", folder / "viewer", options);
        return folder / "OFView.qpk";
    }();
    return package;
}

void Truncate(std::string& bytes, std::size_t size) { bytes.resize(size); }

void BreakSignature(std::string& bytes, std::size_t record) { bytes[record] = 'X'; }

// The low byte only: the encryption header's check byte, taken from the high byte, still agrees.
void BreakCrc(std::string& bytes, const ZipLayout& layout, const std::string& name)
{
    const ZipEntryLayout& entry = layout.Entry(name);
    bytes[entry.localHeader + kLocalCrcField] ^= 0x01;
    bytes[entry.centralRecord + kCentralCrcField] ^= 0x01;
}

// Each case damages another part the extraction depends on. The viewer itself stays intact where it can,
// so that a launcher passing over the damage would start it from a partial tree.
struct DamageCase {
    const char* name;
    const std::string& (*package)();
    // Null: the package as it is.
    void (*damage)(std::string& bytes, const ZipLayout& layout);
    LoggedReason reason;
};

const LoggedReason kUnopened { { "open the package" }, "", "" };
// The zip library does not check a password: another one decrypts into data that fail in one of these.
const std::vector<std::string> kGarbledDataSteps
    = { "read the entry's data", "read the entry's data to its recorded size", "match the entry's CRC-32" };

const DamageCase kDamages[] = {
    { "truncated inside the first entry's data", GoodPackage,
        [](std::string& b, const ZipLayout& l) {
            Truncate(b, l.entries.front().data + l.entries.front().compressedSize / 2);
        },
        kUnopened },
    { "truncated inside the central directory", GoodPackage,
        [](std::string& b, const ZipLayout& l) { Truncate(b, (l.centralDirectory + l.endRecord) / 2); },
        kUnopened },
    { "truncated just before the end record", GoodPackage,
        [](std::string& b, const ZipLayout& l) { Truncate(b, l.endRecord); }, kUnopened },
    { "truncated to 1 byte", GoodPackage, [](std::string& b, const ZipLayout&) { Truncate(b, 1); },
        kUnopened },
    { "no end record", GoodPackage,
        [](std::string& b, const ZipLayout& l) { BreakSignature(b, l.endRecord); }, kUnopened },
    // A Zip64 locator in the archive comment: the zip library would follow it to another directory.
    { "a Zip64 locator in the comment", GoodPackage,
        [](std::string& b, const ZipLayout& l) {
            const std::string comment = std::string("PK\x06\x07", 4) + std::string(16, '\0');
            b[l.endRecord + 20] = static_cast<char>(comment.size());
            b += comment;
        },
        { { "read the package's end records one way" }, "", "" } },
    { "bad local header signature", GoodPackage,
        [](std::string& b, const ZipLayout& l) {
            BreakSignature(b, l.Entry("DataF\\profile.ini").localHeader);
        },
        { { "match the entry's local header to its record" }, "DataF\\profile.ini", "zip -103 " } },
    // The first deflate byte after the encryption header decrypts with the header's keys alone: flipping
    // its second bit turns the block type into the reserved one, so inflating fails at once.
    { "damaged deflate stream", GoodPackage,
        [](std::string& b, const ZipLayout& l) {
            b[l.Entry("Win32\\ORBIS-FIELDView.exe").data + kEncryptionHeaderSize] ^= 0x02;
        },
        { { "read the entry's data" }, "Win32\\ORBIS-FIELDView.exe", "zip -3 " } },
    { "CRC-32 mismatch", GoodPackage,
        [](std::string& b, const ZipLayout& l) { BreakCrc(b, l, "ORBIS-FIELDView.delay"); },
        { { "match the entry's CRC-32" }, "ORBIS-FIELDView.delay", "zip -105 " } },
    // Both records promise 64 KiB more than the deflate stream holds: it ends before the size is reached,
    // and the zip library then skips its CRC-32 check.
    { "stream ends before the recorded size", GoodPackage,
        [](std::string& b, const ZipLayout& l) {
            const ZipEntryLayout& entry = l.Entry("Win32\\ORBIS-FIELDView.exe");
            for (const std::size_t field : { entry.localHeader + kLocalUncompressedSizeField,
                     entry.centralRecord + kCentralUncompressedSizeField })
                WriteField32(b, field, ReadField32(b, field) + 0x10000);
        },
        { { "read the entry's data to its recorded size" }, "Win32\\ORBIS-FIELDView.exe", "" } },
    { "unreadable central record", GoodPackage,
        [](std::string& b, const ZipLayout& l) {
            BreakSignature(b, l.Entry("Win32\\ORBIS-FIELDView.delay").centralRecord);
        },
        { { "read the entry's directory record" }, "", "zip " } },
    { "another password", ForeignPasswordPackage, nullptr,
        { kGarbledDataSteps, std::nullopt, std::nullopt } },
};

TEST(PackageFaults, DamagedPackagesFailWithoutTheViewer)
{
    const uidriver::ScratchFolder scratch("damaged");
    const std::string damaged = scratch / "OFView.qpk";

    CaseTally tally("damaged packages");
    for (const DamageCase& c : kDamages) {
        tally.Run(c.name, [&] {
            auto bytes = uidriver::ReadWholeFile(c.package());
            ASSERT_TRUE(bytes);
            if (c.damage)
                c.damage(*bytes, ReadZipLayout(*bytes));
            uidriver::WriteWholeFile(damaged, *bytes);
            ExpectFailedExtraction(ViewerPackageBench(ViewerPackageBench::CopyOf { damaged }), c.reason);
        });
    }
}

// With "-win32" the data profile is extracted first, for the 32-bit viewer's data limits, and the
// extraction later passes over it: a profile that failed there fails the run as any entry does.
TEST(PackageFaults, ADamagedDataProfileFailsTheWin32Run)
{
    const uidriver::ScratchFolder scratch("damaged-profile");
    const std::string damaged = scratch / "OFView.qpk";
    auto bytes = uidriver::ReadWholeFile(GoodPackage());
    ASSERT_TRUE(bytes);
    BreakCrc(*bytes, ReadZipLayout(*bytes), "DataF\\profile.ini");
    uidriver::WriteWholeFile(damaged, *bytes);
    ExpectFailedExtraction(ViewerPackageBench(ViewerPackageBench::CopyOf { damaged }),
        { { "match the entry's CRC-32" }, "DataF\\profile.ini", "zip -105 " }, {}, { "-win32" });
}

// A file or folder of the test's own on a test drive, removed with everything in it afterwards.
class DriveItem {
public:
    explicit DriveItem(std::string path)
        : path_(std::move(path))
    {
    }
    ~DriveItem()
    {
        try {
            uidriver::RemoveTree(path_);
        } catch (const std::exception&) {
            // The drive is made afresh for every test run.
        }
    }
    DriveItem(const DriveItem&) = delete;
    DriveItem& operator=(const DriveItem&) = delete;

    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

unsigned long long FreeBytes(const std::string& folder)
{
    ULARGE_INTEGER free {};
    return ::GetDiskFreeSpaceExA(folder.c_str(), &free, nullptr, nullptr) ? free.QuadPart : 0;
}

std::size_t ContentBytes(const std::vector<archive_test::PackageEntry>& entries)
{
    std::size_t size = 0;
    for (const auto& entry : entries)
        size += entry.bytes.size();
    return size;
}

// Zeros shrink to almost nothing in the package, so the package passes the free-space check while what
// it holds does not fit. The viewer is a stand-in: it must not be started at all.
struct DiskFullCase {
    const char* name;
    int files;
    std::size_t fileBytes;
};

const DiskFullCase kDiskFullCases[] = {
    { "one file larger than the drive", 1, 3 * SMALL_DRIVE_BYTES },
    // Copied by several threads.
    { "one pipelined file larger than the drive", 1, kPipelinedEntrySize },
    { "many files smaller than a write buffer", 1500, 1000 },
};

std::vector<archive_test::PackageEntry> DiskFullEntries(const DiskFullCase& c)
{
    std::vector<archive_test::PackageEntry> entries;
    for (int i = 0; i < c.files; ++i)
        entries.push_back({ "DataF\\zeros\\" + std::to_string(i) + ".dat", std::string(c.fileBytes, '\0') });
    entries.push_back({ kViewerName, "a stand-in that must not run" });
    return entries;
}

TEST(PackageFaults, AFullDriveFailsAndKeepsWhatItHeld)
{
    if (::GetDriveTypeA(SMALL_DRIVE) == DRIVE_NO_ROOT_DIR)
        GTEST_SKIP() << kNeedsRoot << "the small drive is a tmpfs, which only root can mount";
    const DriveItem sentinel(std::string(SMALL_DRIVE) + "pkgfaults-sentinel.txt");
    uidriver::WriteWholeFile(sentinel.Path(), "the user's file");
    const DriveItem temporary(std::string(SMALL_DRIVE) + "pkgfaults-temp");
    uidriver::MakeFolders(temporary.Path());
    const uidriver::ScratchFolder scratch("disk-full");

    CaseTally tally("disk full");
    for (const DiskFullCase& c : kDiskFullCases) {
        tally.Run(c.name, [&] {
            const auto entries = DiskFullEntries(c);
            const std::string package = scratch / "OFView.qpk";
            archive_test::WritePackage(package.c_str(), entries, CString((scratch / "").c_str()));
            const auto packageSize = uidriver::ReadWholeFile(package)->size();
            ASSERT_LE(2 * packageSize, FreeBytes(temporary.Path()))
                << "the package would not be extracted here";
            ASSERT_GT(ContentBytes(entries), FreeBytes(temporary.Path())) << "the package would fit";

            // Whichever write meets the full drive first fails: a folder, a file or its data.
            ExpectFailedExtraction(
                ViewerPackageBench(ViewerPackageBench::CopyOf { package, temporary.Path() }),
                { { "make the entry's folders", "create the entry's file", "write the entry's file" },
                    std::nullopt, "Win32 112 " });
            EXPECT_EQ(uidriver::ListTree(SMALL_DRIVE),
                (std::vector<std::string> { "pkgfaults-sentinel.txt", "pkgfaults-temp\\" }));
            EXPECT_EQ(uidriver::ReadWholeFile(sentinel.Path()), "the user's file");
        });
    }
}

// 300 bytes of folders and a file name; cut to the 259 bytes of the name buffer it would still be a path.
std::string LongName()
{
    std::string name;
    while (name.size() < 290)
        name += "folder\\";
    return name + std::string(300 - name.size(), 'n');
}

const std::string kEscapedName = "pkgfaults-escaped";
// What of a longer name the launcher reads, and names in its log.
constexpr std::size_t kEntryNameLength = 259;

const std::string kHostileNames[] = {
    "..\\" + kEscapedName,
    "..\\..\\" + kEscapedName,
    "\\" + kEscapedName,
    "C:\\" + kEscapedName,
    "C:" + kEscapedName,
    LongName(),
    "sub\\..\\..\\" + kEscapedName,
};

TEST(PackageFaults, HostileEntryNamesFailWithoutWritingOutside)
{
    const auto viewer = uidriver::ReadWholeFile(TEST_VIEWER_EXE);
    ASSERT_TRUE(viewer);
    const uidriver::ScratchFolder scratch("hostile");
    const std::string package = scratch / "OFView.qpk";
    const std::string driveRoot = scratch.Path().substr(0, 3);

    CaseTally tally("hostile entry names");
    for (const std::string& name : kHostileNames) {
        tally.Run(name.substr(0, 40), [&] {
            // The viewer comes first: a launcher that passed over the refused name would start it.
            archive_test::WritePackage(package.c_str(), { { kViewerName, *viewer }, { name, "escaped" } },
                CString((scratch / "").c_str()));
            const ViewerPackageBench bench(ViewerPackageBench::CopyOf { package });
            const auto before = uidriver::ListTree(bench.WorkingFolder());
            ExpectFailedExtraction(bench,
                { { "accept the entry's name" }, name.substr(0, kEntryNameLength),
                    name.size() > kEntryNameLength ? "name 260 bytes" : "name leads outside" });
            EXPECT_EQ(uidriver::ListTree(bench.WorkingFolder()), before);
            for (const std::string& root : { std::string("C:\\"), driveRoot })
                EXPECT_FALSE(uidriver::FileExists(root + kEscapedName)) << root;
        });
    }
}

const std::vector<std::string> kClashStep { "accept the entry's name beside the other entries'" };
const std::vector<std::string> kNameStep { "accept the entry's name" };

// Names a ZIP may hold but a Windows folder cannot, in packages made by Info-ZIP
// (make_windows_name_packages.py): two entries Windows takes for one file or folder, device names,
// characters no Windows name holds, parts Windows shortens.
struct WindowsNameCase {
    const char* package;
    LoggedReason reason;
};

const WindowsNameCase kWindowsNameCases[] = {
    { "same-name", { kClashStep, "data\\dup.bin", "", "data\\dup.bin" } },
    { "case-only", { kClashStep, "data\\case.bin", "", "data\\Case.bin" } },
    { "backslash", { kClashStep, "data\\dup.bin", "", "data\\dup.bin" } },
    { "file-and-folder", { kClashStep, "data\\node\\x.txt", "", "data\\node" } },
    { "device-aux", { kNameStep, "data\\AUX", "name a Windows device name", "" } },
    { "device-nul-txt", { kNameStep, "data\\nul.txt", "name a Windows device name", "" } },
    { "device-com1-log", { kNameStep, "data\\COM1.log", "name a Windows device name", "" } },
    { "device-with-space", { kNameStep, "data\\con .txt", "name a Windows device name", "" } },
    { "reserved-colon", { kNameStep, "data\\a:b.txt", "name a character", "" } },
    { "reserved-control", { kNameStep, "data\\tab\tname.txt", "name a character", "" } },
    { "trailing-dot", { kNameStep, "data\\name.", "name a part ending", "" } },
    { "trailing-space", { kNameStep, "data\\folder \\x.txt", "name a part ending", "" } },
    { "long-path",
        { kNameStep,
            "data\\" + std::string(100, 'p') + "\\" + std::string(100, 'q') + "\\" + std::string(34, 'r'),
            "name a path too long", "" } },
    { "short-name-alias",
        { kNameStep, "data\\LONGFI~1.TXT", "name shaped like a short (8.3) name",
            "data\\longfilename.txt" } },
};

TEST(PackageFaults, NamesNoWindowsFolderHoldsFailBeforeAnythingIsWritten)
{
    CaseTally tally("names no Windows folder holds");
    for (const WindowsNameCase& c : kWindowsNameCases) {
        tally.Run(c.package, [&] {
            const ViewerPackageBench bench(
                ViewerPackageBench::CopyOf { std::string(WINDOWS_NAME_PACKAGES "\\") + c.package + ".qpk" });
            // While the message is up the extraction folder holds only the run's own marker.
            ExpectFailedExtraction(bench, c.reason, [&] {
                EXPECT_EQ(bench.TemporaryContents(),
                    (std::vector<std::string> { "tempPath\\", "tempPath\\OFViewOpen.run" }));
            });
        });
    }
}

} // namespace
