// The demo viewer under Wine, started from the demo package's folder: it shows its window, holds the
// viewer mutex while it runs, turns a second start away, draws the point cloud, turns, pans and zooms
// its view with the mouse, and ends by itself or when its window is closed.
#include "disk.h"
#include "messages.h"
#include "pixels.h"
#include "poll.h"
#include "process.h"
#include "screenshot.h"
#include "window_find.h"

#include "base/unique_handle.h"

#include <windows.h>

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

using uidriver::Timeout;

constexpr char kTitle[] = "ORBIS-FIELD Viewer (demo)";
constexpr char kMutexName[] = "ORBIS_FIELDView_Mutex";
constexpr Timeout kStartTimeout { 20000 };

// Opens the mutex by name only to see whether it is there; the handle closes on return, so the
// probe does not keep the mutex alive.
bool MutexExists()
{
    fw::UniqueKernelHandle mutex(::OpenMutexA(SYNCHRONIZE, FALSE, kMutexName));
    return mutex.IsValid();
}

// All four bytes from `at` on must lie inside bytes. Each passes through unsigned char, since a
// negative char would spread its sign over the higher bytes; 00 00 03 20 gives 800.
std::uint32_t BigEndian(const std::string& bytes, std::size_t at)
{
    return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at]) << 24
        | static_cast<unsigned char>(bytes[at + 1]) << 16 | static_cast<unsigned char>(bytes[at + 2]) << 8
        | static_cast<unsigned char>(bytes[at + 3]));
}

// Reads the viewer's PNG files (8-bit RGB, unfiltered rows), checking every chunk's CRC; an empty image
// when the file is anything else.
uidriver::Pixels ReadPng(const std::string& path)
{
    const std::string file = uidriver::ReadWholeFile(path).value_or("");
    // A file that could not be read arrives as an empty string and fails here too.
    if (file.compare(0, 8, std::string("\x89PNG\r\n\x1A\n", 8)) != 0)
        return {};
    uidriver::Pixels image;
    std::string compressed;
    // A chunk is length, type, data and CRC, so 12 bytes besides its data: the 13 data bytes of an
    // IHDR at 8 move `at` to 33. Fewer than 12 bytes left end the loop.
    for (std::size_t at = 8; at + 12 <= file.size();) {
        const std::uint32_t length = BigEndian(file, at);
        if (at + 12 + length > file.size())
            return {};
        const std::string typeAndData = file.substr(at + 4, 4 + length);
        // The CRC covers the type and the data but not the length, and stands right after the
        // data.
        if (crc32(
                0, reinterpret_cast<const Bytef*>(typeAndData.data()), static_cast<uInt>(typeAndData.size()))
            != BigEndian(file, at + 8 + length))
            return {};
        const std::string type = typeAndData.substr(0, 4);
        if (type == "IHDR") {
            image.width = BigEndian(file, at + 8);
            image.height = BigEndian(file, at + 12);
            // Offset 12 skips the type, width and height, four bytes each. The literal's length is
            // given because it holds NULs, which would otherwise cut it short.
            if (typeAndData.substr(12) != std::string("\x08\x02\x00\x00\x00", 5))
                return {};
        } else if (type == "IDAT") {
            // The IDAT chunks together carry one zlib stream, so their pieces are joined before
            // unpacking.
            compressed += typeAndData.substr(4);
        }
        at += 12 + length;
    }
    const std::size_t stride = image.width * 3;
    // Each row has one filter byte before its pixels: a width of 800 makes 2401 bytes a row.
    // Without an IHDR both sizes are 0, raw is empty and the file is refused below.
    std::vector<std::uint8_t> raw((stride + 1) * image.height);
    // Goes in as the room in raw and comes back as the bytes written; a stream that unpacks to
    // fewer bytes still returns Z_OK, hence the comparison with raw.size().
    uLongf rawSize = static_cast<uLongf>(raw.size());
    if (raw.empty()
        || uncompress(raw.data(), &rawSize, reinterpret_cast<const Bytef*>(compressed.data()),
               static_cast<uLong>(compressed.size()))
            != Z_OK
        || rawSize != raw.size())
        return {};
    for (std::uint32_t row = 0; row < image.height; ++row) {
        const auto* line = raw.data() + row * (stride + 1);
        // Filter type 0 means the bytes are the colours themselves; the other types would have to
        // be undone first.
        if (line[0] != 0)
            return {};
        image.rgb.insert(image.rgb.end(), line + 1, line + 1 + stride);
    }
    return image;
}

// The share of pixels above the help line that differ from the background (the top left pixel).
double DrawnShare(const uidriver::Pixels& image)
{
    // Whole rows only: a height of 600 gives 480. An empty image gives 0 rows, and the share is
    // then 0 rather than a division by zero.
    const std::size_t rows = image.height * 4 / 5;
    std::size_t drawn = 0;
    for (std::size_t i = 0; i < rows * image.width * 3; i += 3)
        for (int c = 0; c < 3; ++c)
            if (std::abs(image.rgb[i + c] - image.rgb[c]) > 8) {
                // One channel more than 8 away from the background is enough; the break keeps the
                // pixel from being counted again for its other channels.
                ++drawn;
                break;
            }
    return rows ? static_cast<double>(drawn) / (static_cast<double>(rows) * image.width) : 0;
}

TEST(DemoViewer, ShowsTheCloudHoldsTheMutexAndClosesByItself)
{
    // The 32-bit viewer's folder "Win32" holds no data of its own: it must find the package's "DataF".
    for (const std::string relative : { "ORBIS-FIELDView.exe", "Win32\\ORBIS-FIELDView.exe" }) {
        SCOPED_TRACE(relative);
        // A viewer left running would hold the mutex and turn this test's own viewer away.
        ASSERT_FALSE(MutexExists()) << "another viewer is running";
        const std::string exe = DEMO_PACKAGE_ROOT "\\" + relative;
        uidriver::ScratchFolder scratch("demo-viewer");
        const std::string screenshot = scratch / "first-frame.png";

        auto viewer = uidriver::Process::Start(exe, { "--close-after", "8", "--screenshot", screenshot });
        ASSERT_NE(uidriver::WaitForWindow({ "", kTitle, viewer.Id() }, kStartTimeout), nullptr)
            << "no viewer window";
        EXPECT_TRUE(MutexExists());

        auto second = uidriver::Process::Start(exe);
        EXPECT_TRUE(second.Wait()) << "a second viewer keeps running";
        EXPECT_EQ(second.ExitCode(), std::optional<DWORD>(0));
        // No exit code yet means the first viewer is still running, so the second start did not
        // disturb it.
        EXPECT_FALSE(viewer.ExitCode()) << "the first viewer ended with the second";

        ASSERT_TRUE(viewer.Wait(Timeout { 30000 })) << "--close-after did not end the viewer";
        EXPECT_EQ(viewer.ExitCode(), std::optional<DWORD>(0));
        // The system removes a mutex with its last handle, so the ended viewer must leave none
        // behind.
        EXPECT_FALSE(MutexExists());

        const uidriver::Pixels image = ReadPng(screenshot);
        // ReadPng returns a width of 0 for a file it refuses, so this also stops DrawnShare from
        // judging an empty image.
        ASSERT_GT(image.width, 200u) << "no readable screenshot at " << screenshot;
        ASSERT_GT(image.height, 200u);
        EXPECT_GT(DrawnShare(image), 0.2) << "the point cloud was not drawn";
        if (relative == "ORBIS-FIELDView.exe") {
            uidriver::MakeFolders(SCREENSHOT_DIR);
            uidriver::CopyFileTo(screenshot, SCREENSHOT_DIR "\\demo-viewer.png");
        }
    }
}

TEST(DemoViewer, EndsWhenItsWindowIsClosed)
{
    ASSERT_FALSE(MutexExists()) << "another viewer is running";
    auto viewer = uidriver::Process::Start(DEMO_PACKAGE_ROOT "\\ORBIS-FIELDView.exe");
    const HWND window = uidriver::WaitForWindow({ "", kTitle, viewer.Id() }, kStartTimeout);
    ASSERT_NE(window, nullptr);
    uidriver::Post(window, WM_CLOSE);
    ASSERT_TRUE(viewer.Wait());
    EXPECT_EQ(viewer.ExitCode(), std::optional<DWORD>(0));
    EXPECT_FALSE(MutexExists());
}

struct PostedMessage {
    UINT message;
    WPARAM wParam;
    LPARAM lParam; // client coordinates, except for the wheel (whose position does not matter here)
};

struct MouseCase {
    const char* name;
    std::vector<PostedMessage> messages;
};

// Each drag presses, moves once and releases where it moved to: the orbit goes 120 right and 40
// down, the pan 80 left and 40 up. The wheel's high word carries three notches, its low word no
// keys.
const MouseCase kMouseCases[] = {
    { "orbit: left drag",
        { { WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(400, 300) },
            { WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(520, 340) }, { WM_LBUTTONUP, 0, MAKELPARAM(520, 340) } } },
    { "pan: right drag",
        { { WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(500, 300) },
            { WM_MOUSEMOVE, MK_RBUTTON, MAKELPARAM(420, 260) }, { WM_RBUTTONUP, 0, MAKELPARAM(420, 260) } } },
    { "zoom: wheel", { { WM_MOUSEWHEEL, MAKEWPARAM(0, 3 * WHEEL_DELTA), MAKELPARAM(500, 400) } } },
};

// One viewer serves all the cases in turn, so each starts from the view the case before it left.
TEST(DemoViewer, FollowsTheMouse)
{
    ASSERT_FALSE(MutexExists()) << "another viewer is running";
    auto viewer = uidriver::Process::Start(DEMO_PACKAGE_ROOT "\\ORBIS-FIELDView.exe");
    const HWND window = uidriver::WaitForWindow({ "", kTitle, viewer.Id() }, kStartTimeout);
    ASSERT_NE(window, nullptr);
    uidriver::Pixels before = uidriver::CaptureWindow(window);
    for (const MouseCase& c : kMouseCases) {
        SCOPED_TRACE(c.name);
        for (const PostedMessage& m : c.messages)
            uidriver::Post(window, m.message, m.wParam, m.lParam);
        // Posting does not wait for the viewer to draw, so the window is captured again and again
        // until the change shows or the time runs out.
        const bool moved = uidriver::PollUntil([&] {
            const uidriver::Pixels now = uidriver::CaptureWindow(window, Timeout { 1000 });
            // rgb holds three bytes a pixel, so more than a twentieth of the pixels must differ:
            // for 800 by 600, more than 24000.
            return uidriver::CountDifferentPixels(now, before) > before.rgb.size() / 3 / 20;
        });
        EXPECT_TRUE(moved) << "the view did not change";
        // The new view becomes the baseline; otherwise the change made by this case could pass for
        // the next one's.
        before = uidriver::CaptureWindow(window);
    }
    uidriver::Post(window, WM_CLOSE);
    EXPECT_TRUE(viewer.Wait());
}

} // namespace
