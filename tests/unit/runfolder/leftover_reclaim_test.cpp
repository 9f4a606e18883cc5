// The reclaim's memory of the folders users chose: a chosen folder is looked at again by every later run
// for as long as an ended run's folder stays in it, and forgotten once none does, or once it is no longer
// a plain folder of its own (a link now leads elsewhere: nothing behind it is touched).
#include "launch/launch_names.h"
#include "runfolder/leftover_reclaim.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/unix_link.h"

#include "base/unique_handle.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <shlwapi.h>

#include <string>

namespace {

bool Exists(const CString& path) { return ::PathFileExistsA(path) != FALSE; }

bool IsRemembered(const CString& folder)
{
    const CStringArray remembered = RememberedChosenFolders();
    for (int i = 0; i < remembered.GetSize(); ++i)
        if (remembered[i].CompareNoCase(folder) == 0)
            return true;
    return false;
}

// An ended run's folder in folder: its marker closed, a decrypted file beside it.
CString PlantEndedRun(ScratchFolder& scratch, const std::string& folder)
{
    const std::string run = folder + "\\" + kChosenExtractionFolderName;
    scratch.AddFolder(run.c_str());
    scratch.AddFile((run + "\\" + kRunMarkerName).c_str(), "");
    return scratch.AddFile((run + "\\extracted.bin").c_str(), "decrypted");
}

void Reclaim(const CString& temporaryFolder) { ReclaimLeftovers(temporaryFolder).Wait(); }

TEST(ReclaimLeftovers, RemembersAChosenFolderWhileAnEndedRunsFolderStaysThere)
{
    ScratchFolder scratch;
    const CString temporary = scratch.AddFolder("temp");
    const CString chosen = scratch.AddFolder("chosen");
    const CString extracted = PlantEndedRun(scratch, "chosen");
    RememberChosenFolder(chosen);
    {
        // Held past the deletion's patience, as a helper the viewer left running holds it.
        const fw::UniqueFileHandle held(::CreateFileA(
            extracted, GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        ASSERT_TRUE(held);
        Reclaim(temporary);
        EXPECT_TRUE(Exists(extracted));
        EXPECT_TRUE(IsRemembered(chosen)) << "forgotten while an ended run's folder stays in it";
    }
    Reclaim(temporary);
    EXPECT_FALSE(Exists(chosen + "\\" + kChosenExtractionFolderName));
    EXPECT_TRUE(Exists(chosen));
    EXPECT_FALSE(IsRemembered(chosen));
}

TEST(ReclaimLeftovers, ForgetsAChosenFolderThatBecameALinkAndTouchesNothingBehindIt)
{
    if (!RunningUnderWine())
        GTEST_SKIP() << "links are made with the host's ln under Wine";
    ScratchFolder scratch;
    const CString temporary = scratch.AddFolder("temp");
    // The user's folder holds what looks like an ended run's, a copy from a backup, say.
    scratch.AddFolder("users");
    const CString usersFile = PlantEndedRun(scratch, "users");
    const CString chosen = scratch.Path() + "chosen";
    ASSERT_TRUE(MakeUnixSymlink(scratch["users"], chosen));
    RememberChosenFolder(chosen);

    Reclaim(temporary);
    EXPECT_TRUE(Exists(usersFile)) << "the reclaim went through the link";
    EXPECT_FALSE(IsRemembered(chosen));
    EXPECT_TRUE(RemoveUnixSymlink(chosen));
}

} // namespace
