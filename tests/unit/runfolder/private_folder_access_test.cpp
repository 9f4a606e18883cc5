/*
 * Reads back the access list that PrivateFolderAccess builds, first from its descriptor in memory,
 * then from a folder made with it and from a file created inside that folder. The folders are made
 * by CreateFreshFolder, which takes the attributes, returns the path it made or nothing, and
 * reports a failure through its error argument. The last test checks which name it picks when the
 * wanted one is taken.
 */
#include "launch/launch_paths.h"
#include "runfolder/private_folder_access.h"
#include "tests/support/folder_access.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/unix_link.h"

#include "tests/runner/skip_reasons.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

namespace {

constexpr BYTE kInheritedByAll = OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE;

TEST(PrivateFolderAccess, GrantsTheUserSystemAndAdministratorsOnlyAndInheritsNothing)
{
    PrivateFolderAccess access;
    ASSERT_NE(access.Attributes(), nullptr) << "error " << access.Error();
    EXPECT_EQ(access.Attributes()->nLength, sizeof(SECURITY_ATTRIBUTES));
    EXPECT_FALSE(access.Attributes()->bInheritHandle);
    const AccessReading reading = ReadDescriptor(access.Attributes()->lpSecurityDescriptor);
    ASSERT_TRUE(reading.read);
    EXPECT_TRUE(reading.protectedList);
    // The order counts: the loop below compares position by position, so the same members in
    // another sequence fail.
    const std::string members[] = { TokenUserSid(), kSystemSid, kAdministratorsSid };
    // This must stop the test, since with a fourth entry the loop would read past the end of
    // members.
    ASSERT_EQ(reading.entries.size(), std::size(members));
    for (std::size_t i = 0; i < reading.entries.size(); ++i) {
        const AccessEntry& entry = reading.entries[i];
        EXPECT_EQ(entry.sid, members[i]);
        EXPECT_EQ(entry.type, ACCESS_ALLOWED_ACE_TYPE) << entry.sid;
        EXPECT_EQ(entry.flags, kInheritedByAll) << entry.sid;
        EXPECT_EQ(entry.mask, static_cast<DWORD>(FILE_ALL_ACCESS)) << entry.sid;
    }
}

// Wine keeps no descriptor of its own: it turns the list into the host's owner/group/other bits and
// reports a list made from them. What it shows still tells a private folder from an inherited one.
TEST(PrivateFolderAccess, AFolderMadeWithItLetsNoOneElseIn)
{
    ScratchFolder scratch;
    PrivateFolderAccess access;
    ASSERT_NE(access.Attributes(), nullptr);
    DWORD error = ERROR_SUCCESS;
    // A failure becomes an empty path, and a numbered name such as private-2 differs too: either
    // way the next assertion ends the test.
    const CString folder = CreateFreshFolder(scratch["private"], access.Attributes(), error).value_or("");
    ASSERT_EQ(folder, scratch["private"]);
    EXPECT_EQ(WhyNotPrivate(folder), "");
}

TEST(PrivateFolderAccess, WhatIsMadeInTheFolderInheritsItsList)
{
    if (RunningUnderWine())
        GTEST_SKIP() << kNotInThisRun
                     << "Wine gives a file no inherited access list (it keeps the host's mode bits "
                        "instead): the inheritance is checked on Windows";
    ScratchFolder scratch;
    PrivateFolderAccess access;
    ASSERT_NE(access.Attributes(), nullptr);
    DWORD error = ERROR_SUCCESS;
    const CString folder = CreateFreshFolder(scratch["private"], access.Attributes(), error).value_or("");
    ASSERT_EQ(folder, scratch["private"]);
    const CString file = folder + "\\inside.txt";
    ::CloseHandle(::CreateFileA(file, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    const AccessReading inside = ReadAccess(file);
    ASSERT_TRUE(inside.read);
    EXPECT_EQ(Outsiders(inside), std::vector<std::string> {});
    // The system sets this flag on entries that came from the parent folder, which tells them from
    // a list the file was given directly.
    for (const AccessEntry& entry : inside.entries)
        EXPECT_TRUE(entry.flags & INHERITED_ACE) << entry.sid;
}

TEST(CreateFreshFolder, ATakenNameGivesTheNextAndAFailureSaysWhy)
{
    ScratchFolder scratch;
    PrivateFolderAccess access;
    scratch.AddFolder("taken");
    DWORD error = ERROR_SUCCESS;
    EXPECT_EQ(CreateFreshFolder(scratch["taken"], access.Attributes(), error), scratch["taken-2"]);
    scratch.AddFile("file", "x");
    // A plain file stands where the parent folder should be, so no other number at the end of the
    // name can help.
    EXPECT_EQ(CreateFreshFolder(scratch["file\\sub"], access.Attributes(), error), std::nullopt);
    EXPECT_NE(error, static_cast<DWORD>(ERROR_SUCCESS));
}

} // namespace
