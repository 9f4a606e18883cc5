/*
 * Tests how the data profile gets out of a package, both by calling ExtractProfile directly and
 * through PackagePreparation, which works on its own thread. Each test builds a small encrypted
 * package in a scratch folder with MakePackage, extracts into an empty "out" folder, and then
 * checks which paths exist there. Destinations carry a trailing backslash because the expected
 * paths are formed by plain concatenation.
 */
#include "app/environment_check.h"
#include "app/package_preparation.h"
#include "tests/support/scratch_folder.h"

#include "archive/zip_io.h"
#include "framework/files.h"
#include "package_password.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <shlwapi.h>

namespace {

// A package under the launcher's password with the given entries, each holding its own name.
CString MakePackage(ScratchFolder& scratch, std::initializer_list<const char*> entries)
{
    const CString package = scratch.Path() + "OFView.qpk";
    skZipIO writer;
    writer.SetPassword(kPackagePassword);
    EXPECT_TRUE(writer.OpenZip(package));
    for (const char* entry : entries) {
        // The same "source" file serves every entry in turn. AddFile refuses a name that already
        // exists, so the file has to be closed and deleted before the next round, or the second
        // entry would throw.
        const CString source = scratch.AddFile("source", entry);
        CFile file;
        EXPECT_TRUE(file.Open(source, CFile::modeRead));
        EXPECT_TRUE(writer.AddStream(&file, entry));
        file.Close();
        ::DeleteFileA(source);
    }
    // The archive is finished here, before the path is handed to code that opens it for reading.
    writer.CloseZip();
    return package;
}

TEST(ExtractProfile, ExtractsOnlyTheProfile)
{
    ScratchFolder scratch;
    // The profile sits between two other entries, so extracting just the first or the last one
    // would fail the test.
    const CString package
        = MakePackage(scratch, { "ORBIS-FIELDView.exe", "DataF\\profile.ini", "DataF\\points.bin" });
    const CString destination = scratch.AddFolder("out") + "\\";

    const CString profile = ExtractProfile(package, destination);
    EXPECT_EQ(profile, destination + "DataF\\profile.ini");
    EXPECT_TRUE(::PathFileExistsA(profile));
    EXPECT_FALSE(::PathFileExistsA(destination + "DataF\\points.bin"));
    EXPECT_FALSE(::PathFileExistsA(destination + "ORBIS-FIELDView.exe"));
}

// The check decides what a missing profile means: the path is given all the same.
TEST(ExtractProfile, GivesThePathWhenThereIsNoProfile)
{
    ScratchFolder scratch;
    const CString destination = scratch.AddFolder("out") + "\\";
    const CString withoutProfile = MakePackage(scratch, { "ORBIS-FIELDView.exe" });
    // The second path names a package that was never made: one that cannot be opened gives the
    // same answer as one without a profile.
    for (const CString& package : { withoutProfile, scratch.Path() + "missing.qpk" }) {
        const CString profile = ExtractProfile(package, destination);
        EXPECT_EQ(profile, destination + "DataF\\profile.ini");
        EXPECT_FALSE(::PathFileExistsA(profile));
    }
}

// On its own thread the directory is walked first: a package that cannot become a Windows tree gets
// nothing written, its data profile included, however early the profile lies in it.
TEST(PackagePreparation, ExtractsTheProfileOnlyWhenThePackageMakesATree)
{
    for (const bool tree : { true, false }) {
        SCOPED_TRACE(tree ? "a tree" : "a device name");
        ScratchFolder scratch;
        // Both packages start with a valid profile and differ in their second entry only. AUX is a
        // reserved device name in Windows, so "data\AUX" cannot become an ordinary file.
        const CString package
            = MakePackage(scratch, { "DataF\\profile.ini", tree ? "data\\points.bin" : "data\\AUX" });
        const CString destination = scratch.AddFolder("out") + "\\";
        PackagePreparation preparation(package, destination, true);
        // Wait comes before any look at the result or the disk, since the work runs on another
        // thread.
        const PreparedPackage& prepared = preparation.Wait();
        if (tree) {
            // The count covers both entries of the directory, though just the profile is written
            // at this stage.
            EXPECT_EQ(prepared.entryCount, 2);
            EXPECT_EQ(prepared.profilePath, destination + "DataF\\profile.ini");
            EXPECT_TRUE(::PathFileExistsA(prepared.profilePath));
            EXPECT_FALSE(::PathFileExistsA(destination + "data"));
        } else {
            // The valid profile entry is not counted either: one bad name brings the count to 0
            // and leaves the profile path empty.
            EXPECT_EQ(prepared.entryCount, 0);
            EXPECT_EQ(prepared.directoryFailure.step, ExtractionStep::CheckName);
            EXPECT_STREQ(prepared.directoryFailure.entry, "data\\AUX");
            EXPECT_TRUE(prepared.profilePath.IsEmpty());
            EXPECT_TRUE(::PathIsDirectoryEmptyA(destination)) << "something was written";
        }
    }
}

} // namespace
