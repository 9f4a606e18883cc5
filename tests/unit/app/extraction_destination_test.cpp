#include "app/extraction_destination.h"

#include "tests/runner/skip_reasons.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <limits>

namespace {

constexpr std::uint64_t kAll = std::numeric_limits<std::uint64_t>::max();

bool DriveIsMapped(const char* root) { return ::GetDriveTypeA(root) != DRIVE_NO_ROOT_DIR; }

CString WindowsFolder()
{
    char folder[MAX_PATH];
    const UINT length = ::GetWindowsDirectoryA(folder, MAX_PATH);
    return CString(folder, static_cast<int>(length));
}

// Drive letters that the test drives fixture maps, with the types Wine's drive settings give them.
TEST(HasRoomForExtraction, DriveTypes)
{
    ASSERT_TRUE(DriveIsMapped(REMOVABLE_DRIVE) && DriveIsMapped(NETWORK_DRIVE) && DriveIsMapped(CDROM_DRIVE))
        << "the test drives are not set up";
    const CString windows = WindowsFolder();
    struct Case {
        CString folder;
        std::uint64_t required;
        bool room;
    };
    const Case cases[] = {
        { "C:\\", 2, true },
        // Not a drive root: the platform has no file-system answer for it, which lets it pass.
        { windows, 2, true },
        { windows + "\\", 2, true },
        { windows, kAll, false },
        { "C:\\no such folder\\", 2, false },
        { REMOVABLE_DRIVE, 2, false },
        { NETWORK_DRIVE, 2, false },
        // Its file system, CDFS, would refuse it too; the drive type already does.
        { CDROM_DRIVE, 2, false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(HasRoomForExtraction(c.folder, c.required), c.room)
            << c.folder.GetString() << " " << c.required;
}

TEST(HasRoomForExtraction, FreeSpaceExactlyEnoughPasses)
{
    if (!DriveIsMapped(SMALL_DRIVE))
        GTEST_SKIP() << kNeedsRoot << "the small drive is a tmpfs, which only root can mount";
    ULARGE_INTEGER free {};
    ASSERT_TRUE(::GetDiskFreeSpaceExA(SMALL_DRIVE, &free, nullptr, nullptr));
    ASSERT_EQ(free.QuadPart, SMALL_DRIVE_BYTES) << "the small drive is not empty";
    struct Case {
        std::uint64_t required;
        bool room;
    };
    const Case cases[] = {
        { SMALL_DRIVE_BYTES - 1, true },
        { SMALL_DRIVE_BYTES, true },
        { SMALL_DRIVE_BYTES + 1, false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(HasRoomForExtraction(SMALL_DRIVE, c.required), c.room) << c.required;
}

} // namespace
