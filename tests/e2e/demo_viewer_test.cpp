// The demo viewer under Wine: started as the launcher starts it (hidden first window asked for), it shows
// its window from its primary thread, holds the viewer mutex, turns away a second start, draws the point
// cloud, and ends by itself or on WM_CLOSE.
#include "framework/unique_handle.h"

#include <windows.h>

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr char kTitle[] = "ORBIS-FIELD Viewer (demo)";
constexpr char kMutexName[] = "ORBIS_FIELDView_Mutex";
constexpr DWORD kTimeoutMs = 30000;

bool MutexExists()
{
    fw::UniqueKernelHandle mutex(::OpenMutexA(SYNCHRONIZE, FALSE, kMutexName));
    return mutex.IsValid();
}

struct WindowSearch {
    DWORD threadId;
    HWND found;
};

BOOL CALLBACK FindViewerWindow(HWND window, LPARAM parameter)
{
    auto* search = reinterpret_cast<WindowSearch*>(parameter);
    char title[128] = {};
    ::GetWindowTextA(window, title, sizeof title);
    if (::GetWindowThreadProcessId(window, nullptr) != search->threadId || !::IsWindowVisible(window)
        || std::string(title) != kTitle)
        return TRUE;
    search->found = window;
    return FALSE;
}

// A viewer process, killed if a failed test leaves it running so that it cannot hold the mutex for the next.
class ViewerProcess {
public:
    explicit ViewerProcess(const std::string& exe, const std::string& arguments = {})
    {
        std::string commandLine = "\"" + exe + "\" " + arguments;
        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESHOWWINDOW;
        startup.wShowWindow = SW_HIDE;
        PROCESS_INFORMATION info{};
        if (::CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, NORMAL_PRIORITY_CLASS, nullptr,
                             nullptr, &startup, &info)) {
            process_.Reset(info.hProcess);
            ::CloseHandle(info.hThread);
            threadId_ = info.dwThreadId;
        }
    }
    ~ViewerProcess()
    {
        if (process_ && !Ended(0))
            ::TerminateProcess(process_.Get(), 99);
    }
    ViewerProcess(const ViewerProcess&) = delete;
    ViewerProcess& operator=(const ViewerProcess&) = delete;

    bool Started() const { return process_.IsValid(); }
    bool Ended(DWORD timeoutMs = kTimeoutMs) const
    {
        return ::WaitForSingleObject(process_.Get(), timeoutMs) == WAIT_OBJECT_0;
    }
    DWORD ExitCode() const
    {
        DWORD code = STILL_ACTIVE;
        ::GetExitCodeProcess(process_.Get(), &code);
        return code;
    }

    // Its visible top-level window with the viewer's title, made by its primary thread, once there is one.
    HWND WaitForWindow() const
    {
        WindowSearch search{threadId_, nullptr};
        const DWORD start = ::GetTickCount();
        while (!search.found && ::GetTickCount() - start < kTimeoutMs && !Ended(0)) {
            ::EnumWindows(&FindViewerWindow, reinterpret_cast<LPARAM>(&search));
            if (!search.found)
                ::Sleep(50);
        }
        return search.found;
    }

private:
    fw::UniqueKernelHandle process_;
    DWORD threadId_ = 0;
};

std::uint32_t BigEndian(const std::string& bytes, std::size_t at)
{
    return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at]) << 24
                                      | static_cast<unsigned char>(bytes[at + 1]) << 16
                                      | static_cast<unsigned char>(bytes[at + 2]) << 8
                                      | static_cast<unsigned char>(bytes[at + 3]));
}

struct Image {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> rgb; // top row first
};

// Reads the viewer's PNG files (8-bit RGB, unfiltered rows), checking every chunk's CRC; an empty image
// when the file is anything else.
Image ReadPng(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    const std::string file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    Image image;
    if (file.compare(0, 8, std::string("\x89PNG\r\n\x1A\n", 8)) != 0)
        return {};
    std::string compressed;
    for (std::size_t at = 8; at + 12 <= file.size();) {
        const std::uint32_t length = BigEndian(file, at);
        if (at + 12 + length > file.size())
            return {};
        const std::string typeAndData = file.substr(at + 4, 4 + length);
        if (crc32(0, reinterpret_cast<const Bytef*>(typeAndData.data()), static_cast<uInt>(typeAndData.size()))
            != BigEndian(file, at + 8 + length))
            return {};
        const std::string type = typeAndData.substr(0, 4);
        if (type == "IHDR") {
            image.width = BigEndian(file, at + 8);
            image.height = BigEndian(file, at + 12);
            if (typeAndData.substr(12) != std::string("\x08\x02\x00\x00\x00", 5))
                return {};
        } else if (type == "IDAT") {
            compressed += typeAndData.substr(4);
        }
        at += 12 + length;
    }
    const std::size_t stride = image.width * 3;
    std::vector<std::uint8_t> raw((stride + 1) * image.height);
    uLongf rawSize = static_cast<uLongf>(raw.size());
    if (raw.empty()
        || uncompress(raw.data(), &rawSize, reinterpret_cast<const Bytef*>(compressed.data()),
                      static_cast<uLong>(compressed.size())) != Z_OK
        || rawSize != raw.size())
        return {};
    for (std::uint32_t row = 0; row < image.height; ++row) {
        const auto* line = raw.data() + row * (stride + 1);
        if (line[0] != 0)
            return {};
        image.rgb.insert(image.rgb.end(), line + 1, line + 1 + stride);
    }
    return image;
}

// The share of pixels above the help line that differ from the background (the top left pixel).
double DrawnShare(const Image& image)
{
    const std::uint32_t rows = image.height * 4 / 5;
    std::size_t drawn = 0;
    for (std::size_t i = 0; i < static_cast<std::size_t>(rows) * image.width * 3; i += 3)
        for (int c = 0; c < 3; ++c)
            if (std::abs(image.rgb[i + c] - image.rgb[c]) > 8) {
                ++drawn;
                break;
            }
    return rows ? static_cast<double>(drawn) / (static_cast<double>(rows) * image.width) : 0;
}

std::string TempFile(const std::string& name)
{
    char folder[MAX_PATH] = {};
    ::GetTempPathA(MAX_PATH, folder);
    return std::string(folder) + name;
}

TEST(DemoViewer, ShowsTheCloudHoldsTheMutexAndClosesByItself)
{
    // The 32-bit viewer's folder "Win32" holds no data of its own: it must find the package's "DataF".
    for (const char* relative : {"ORBIS-FIELDView.exe", "Win32\\ORBIS-FIELDView.exe"}) {
        SCOPED_TRACE(relative);
        ASSERT_FALSE(MutexExists()) << "another viewer is running";
        const std::string screenshot = TempFile("demo-viewer-test.png");
        ::DeleteFileA(screenshot.c_str());

        ViewerProcess viewer(std::string(DEMO_PACKAGE_ROOT "\\") + relative,
                             "--close-after 8 --screenshot \"" + screenshot + "\"");
        ASSERT_TRUE(viewer.Started());
        ASSERT_NE(viewer.WaitForWindow(), nullptr) << "no visible viewer window from the primary thread";
        EXPECT_TRUE(MutexExists());

        ViewerProcess second(std::string(DEMO_PACKAGE_ROOT "\\") + relative);
        ASSERT_TRUE(second.Started());
        EXPECT_TRUE(second.Ended()) << "a second viewer keeps running";
        EXPECT_EQ(second.ExitCode(), 0u);
        EXPECT_FALSE(viewer.Ended(0)) << "the first viewer ended with the second";

        ASSERT_TRUE(viewer.Ended()) << "--close-after did not end the viewer";
        EXPECT_EQ(viewer.ExitCode(), 0u);
        EXPECT_FALSE(MutexExists());

        const Image image = ReadPng(screenshot);
        ASSERT_GT(image.width, 200u) << "no readable screenshot at " << screenshot;
        ASSERT_GT(image.height, 200u);
        EXPECT_GT(DrawnShare(image), 0.2) << "the point cloud was not drawn";
        if (relative == std::string("ORBIS-FIELDView.exe")) {
            ::CreateDirectoryA(SCREENSHOT_DIR, nullptr);
            EXPECT_TRUE(::CopyFileA(screenshot.c_str(), SCREENSHOT_DIR "\\demo-viewer.png", FALSE));
        }
        ::DeleteFileA(screenshot.c_str());
    }
}

TEST(DemoViewer, EndsWhenItsWindowIsClosed)
{
    ASSERT_FALSE(MutexExists()) << "another viewer is running";
    ViewerProcess viewer(DEMO_PACKAGE_ROOT "\\ORBIS-FIELDView.exe");
    ASSERT_TRUE(viewer.Started());
    const HWND window = viewer.WaitForWindow();
    ASSERT_NE(window, nullptr);
    ::PostMessageA(window, WM_CLOSE, 0, 0);
    ASSERT_TRUE(viewer.Ended());
    EXPECT_EQ(viewer.ExitCode(), 0u);
    EXPECT_FALSE(MutexExists());
}

} // namespace
