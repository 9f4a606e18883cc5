// The Windows kinds the classifier gives for each system the name table knows, and the verdicts.
#include "envcheck/os_version.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Feeds the classifier hand-made pairs of version records, checks the verdict for each kind number
// and runs GetRtlVersion on the real system. Two records are needed because GetVersionExA may
// report 6.2 on later Windows, while RtlGetVersion gives the real version. Service pack and
// product type are taken from the exact record. The kind number links the parts: the classifier
// yields it, and the verdict depends on it.
constexpr BYTE kWorkstation = VER_NT_WORKSTATION;
constexpr BYTE kServer = VER_NT_SERVER;
// Classified like any other server: 5.2 with service pack 3 gives kind 21 here, as pack 2 does for
// kServer.
constexpr BYTE kDomainController = VER_NT_DOMAIN_CONTROLLER;
// Windows numbers its product types from 1 to 3, so zero cannot come from a successful query.
constexpr BYTE kFailedQuery = 0;

struct VersionCase {
    DWORD platform;
    DWORD basicMajor, basicMinor; // GetVersionExA
    DWORD exactMajor, exactMinor; // RtlGetVersion
    WORD servicePack;
    BYTE productType;
    int kind;
};

// A service pack above the highest named one keeps that one's kind: 5.1 with pack 9 gives 10, as
// pack 3 does. Version 6.2 is the exception, where pack 1 already gives an unknown kind, 30 for a
// workstation and 29 for a server. For 6.3 the pack makes no difference.
const VersionCase kCases[] = {
    // not NT, or NT before 2000
    { VER_PLATFORM_WIN32_WINDOWS, 4, 10, 4, 10, 0, kWorkstation, 0 },
    { VER_PLATFORM_WIN32_NT, 4, 0, 4, 0, 6, kWorkstation, 0 },
    { VER_PLATFORM_WIN32_WINDOWS, 10, 0, 10, 0, 0, kWorkstation, 0 },
    // workstations
    { VER_PLATFORM_WIN32_NT, 5, 0, 5, 0, 4, kWorkstation, 1 },
    { VER_PLATFORM_WIN32_NT, 5, 1, 5, 1, 0, kWorkstation, 7 },
    { VER_PLATFORM_WIN32_NT, 5, 1, 5, 1, 1, kWorkstation, 8 },
    { VER_PLATFORM_WIN32_NT, 5, 1, 5, 1, 2, kWorkstation, 9 },
    { VER_PLATFORM_WIN32_NT, 5, 1, 5, 1, 3, kWorkstation, 10 },
    { VER_PLATFORM_WIN32_NT, 5, 1, 5, 1, 9, kWorkstation, 10 },
    { VER_PLATFORM_WIN32_NT, 5, 2, 5, 2, 0, kWorkstation, 30 }, // XP x64 reports 5.2 as a workstation
    { VER_PLATFORM_WIN32_NT, 6, 0, 6, 0, 0, kWorkstation, 11 },
    { VER_PLATFORM_WIN32_NT, 6, 0, 6, 0, 1, kWorkstation, 12 },
    { VER_PLATFORM_WIN32_NT, 6, 0, 6, 0, 2, kWorkstation, 13 },
    { VER_PLATFORM_WIN32_NT, 6, 0, 6, 0, 5, kWorkstation, 13 },
    { VER_PLATFORM_WIN32_NT, 6, 1, 6, 1, 0, kWorkstation, 14 },
    { VER_PLATFORM_WIN32_NT, 6, 1, 6, 1, 1, kWorkstation, 15 },
    { VER_PLATFORM_WIN32_NT, 6, 1, 6, 1, 2, kWorkstation, 15 },
    { VER_PLATFORM_WIN32_NT, 6, 2, 6, 2, 0, kWorkstation, 16 },
    { VER_PLATFORM_WIN32_NT, 6, 2, 6, 2, 1, kWorkstation, 30 },
    { VER_PLATFORM_WIN32_NT, 6, 2, 6, 3, 0, kWorkstation, 17 }, // the basic query stops at 6.2
    { VER_PLATFORM_WIN32_NT, 6, 2, 6, 3, 1, kWorkstation, 17 },
    { VER_PLATFORM_WIN32_NT, 6, 2, 6, 4, 0, kWorkstation, 30 },
    { VER_PLATFORM_WIN32_NT, 6, 2, 10, 0, 0, kWorkstation, 18 },
    { VER_PLATFORM_WIN32_NT, 6, 2, 10, 1, 0, kWorkstation, 30 },
    { VER_PLATFORM_WIN32_NT, 6, 2, 11, 0, 0, kWorkstation, 30 },
    // servers, the basic query reporting 5.0
    { VER_PLATFORM_WIN32_NT, 5, 0, 5, 0, 0, kServer, 2 },
    { VER_PLATFORM_WIN32_NT, 5, 0, 5, 0, 1, kServer, 3 },
    { VER_PLATFORM_WIN32_NT, 5, 0, 5, 0, 2, kDomainController, 4 },
    { VER_PLATFORM_WIN32_NT, 5, 0, 5, 0, 3, kServer, 5 },
    { VER_PLATFORM_WIN32_NT, 5, 0, 5, 0, 4, kServer, 6 },
    { VER_PLATFORM_WIN32_NT, 5, 0, 5, 0, 7, kServer, 6 },
    // other servers
    { VER_PLATFORM_WIN32_NT, 5, 2, 5, 2, 0, kServer, 19 },
    { VER_PLATFORM_WIN32_NT, 5, 2, 5, 2, 1, kServer, 20 },
    { VER_PLATFORM_WIN32_NT, 5, 2, 5, 2, 2, kServer, 21 },
    { VER_PLATFORM_WIN32_NT, 5, 2, 5, 2, 3, kDomainController, 21 },
    { VER_PLATFORM_WIN32_NT, 5, 1, 5, 1, 0, kServer, 29 },
    { VER_PLATFORM_WIN32_NT, 6, 0, 6, 0, 0, kServer, 22 },
    { VER_PLATFORM_WIN32_NT, 6, 0, 6, 0, 1, kServer, 23 },
    { VER_PLATFORM_WIN32_NT, 6, 0, 6, 0, 2, kServer, 24 },
    { VER_PLATFORM_WIN32_NT, 6, 0, 6, 0, 3, kServer, 24 },
    { VER_PLATFORM_WIN32_NT, 6, 1, 6, 1, 0, kServer, 25 },
    { VER_PLATFORM_WIN32_NT, 6, 1, 6, 1, 1, kServer, 26 },
    { VER_PLATFORM_WIN32_NT, 6, 1, 6, 1, 2, kDomainController, 26 },
    { VER_PLATFORM_WIN32_NT, 6, 2, 6, 2, 0, kServer, 27 },
    { VER_PLATFORM_WIN32_NT, 6, 2, 6, 2, 1, kServer, 29 },
    { VER_PLATFORM_WIN32_NT, 6, 2, 6, 3, 0, kServer, 28 },
    { VER_PLATFORM_WIN32_NT, 6, 2, 6, 3, 2, kServer, 28 },
    { VER_PLATFORM_WIN32_NT, 6, 2, 6, 4, 0, kServer, 29 },
    { VER_PLATFORM_WIN32_NT, 6, 2, 10, 0, 0, kServer, 29 },
    // the exact query failed: its record is zero, a product type that counts as a server
    { VER_PLATFORM_WIN32_NT, 6, 1, 0, 0, 0, kFailedQuery, 29 },
    { VER_PLATFORM_WIN32_NT, 5, 0, 0, 0, 0, kFailedQuery, 2 },
    // the basic query's 5.0 decides for a server, even when the exact one says otherwise
    { VER_PLATFORM_WIN32_NT, 5, 0, 6, 1, 3, kServer, 26 },
    { VER_PLATFORM_WIN32_NT, 5, 0, 6, 5, 3, kServer, 5 },
    { VER_PLATFORM_WIN32_NT, 5, 0, 10, 0, 0, kWorkstation, 1 },
};

// The last rows show which record wins when they disagree. A workstation with a basic 5.0 is kind
// 1 even if the exact version is 10.0. A server with a basic 5.0 and an exact 6.1 is still kind
// 26; an exact 6.5 has no kind, so the 5.0 counts, and the exact record's pack 3 makes it 5.
TEST(ClassifyOSVersion, GivesTheKindOfEverySystemInTheNameTable)
{
    for (const VersionCase& c : kCases) {
        OSVERSIONINFOA basic {};
        basic.dwOSVersionInfoSize = sizeof basic;
        basic.dwPlatformId = c.platform;
        basic.dwMajorVersion = c.basicMajor;
        basic.dwMinorVersion = c.basicMinor;
        OSVERSIONINFOEXA exact {};
        exact.dwOSVersionInfoSize = sizeof exact;
        // A failed query leaves the platform at zero as well, so those rows get a record without
        // one.
        exact.dwPlatformId = c.productType == kFailedQuery ? 0 : c.platform;
        exact.dwMajorVersion = c.exactMajor;
        exact.dwMinorVersion = c.exactMinor;
        exact.wServicePackMajor = c.servicePack;
        exact.wProductType = c.productType;
        EXPECT_EQ(static_cast<int>(ClassifyOSVersion(basic, exact)), c.kind)
            << "basic " << c.basicMajor << "." << c.basicMinor << ", exact " << c.exactMajor << "."
            << c.exactMinor << " SP" << c.servicePack << " product type " << int(c.productType);
    }
}

TEST(OSKindVerdict, PassesOnlyTheSupportedSystems)
{
    // Runs one past the last named kind, to show that a number outside the table is blocked.
    for (int kind = 0; kind <= 31; ++kind) {
        // Blocked is the default, and that covers every server kind, 19 to 29. By the table above,
        // 15, 17 and 18 are 6.1 with a service pack, 6.3 and 10.0; the warnings 14 and 16 are 6.1
        // without a pack and 6.2.
        CheckResult expected = CHECK_BLOCKED;
        if (kind == 15 || kind == 17 || kind == 18)
            expected = CHECK_OK;
        else if (kind == 14 || kind == 16)
            expected = CHECK_WARNING;
        EXPECT_EQ(OSKindVerdict(static_cast<OSKind>(kind)), expected) << "kind " << kind;
    }
}

TEST(GetRtlVersion, AgreesWithTheBasicQueryOnThisSystem)
{
    // The bench's Wine reports Windows 7 SP1, the same through both queries.
    OSVERSIONINFOA basic {};
    // GetVersionExA fails unless the size is set first.
    basic.dwOSVersionInfoSize = sizeof basic;
    ASSERT_TRUE(::GetVersionExA(&basic));
    OSVERSIONINFOEXA exact {};
    // Filled with a pattern instead of zeros, so a field GetRtlVersion does not write cannot pass
    // as a plausible zero. It also shows that the caller need not set the size.
    std::memset(&exact, 0x5A, sizeof exact);
    ASSERT_TRUE(GetRtlVersion(exact));
    // The size of the ANSI record: five DWORDs, 128 characters, three WORDs and two bytes, 20 +
    // 128 + 6 + 2. The wide record that RtlGetVersion fills would be 284.
    EXPECT_EQ(exact.dwOSVersionInfoSize, 156u);
    // The two queries can be compared only on a system up to 6.2, as the basic one may stop there.
    EXPECT_EQ(exact.dwMajorVersion, basic.dwMajorVersion);
    EXPECT_EQ(exact.dwMinorVersion, basic.dwMinorVersion);
    EXPECT_EQ(exact.dwBuildNumber, basic.dwBuildNumber);
    EXPECT_EQ(exact.dwPlatformId, DWORD(VER_PLATFORM_WIN32_NT));
    // The system call delivers this text in wide characters, so equality also proves its
    // conversion.
    EXPECT_STREQ(exact.szCSDVersion, basic.szCSDVersion);
    // Zero would make the classifier treat this system as a server.
    EXPECT_NE(exact.wProductType, 0);
}

} // namespace
