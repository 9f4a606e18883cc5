#include "extraction/background_extraction.h"
#include "extraction/environment_check.h"
#include "tests/support/file_bytes.h"
#include "tests/support/scratch_folder.h"

#include "archive/zip_io.h"
#include "engine/extraction_steps.h"
#include "base/files.h"
#include "package_password.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <shlwapi.h>

namespace {

// A package under the launcher's password (or another) with the given entries, each holding its own name.
CString MakePackage(ScratchFolder& scratch, std::initializer_list<const char*> entries,
    const char* password = kPackagePassword)
{
    const CString package = scratch.Path() + "OFView.qpk";
    skZipIO writer;
    writer.SetPassword(password);
    EXPECT_TRUE(writer.OpenZip(package));
    for (const char* entry : entries) {
        const CString source = scratch.AddFile("source", entry);
        CFile file;
        EXPECT_TRUE(file.Open(source, CFile::modeRead));
        EXPECT_TRUE(writer.AddStream(&file, entry));
        file.Close();
        ::DeleteFileA(source);
    }
    writer.CloseZip();
    return package;
}

TEST(ExtractProfile, ExtractsOnlyTheProfile)
{
    ScratchFolder scratch;
    const CString package
        = MakePackage(scratch, { "ORBIS-FIELDView.exe", "DataF\\profile.ini", "DataF\\points.bin" });
    const CString destination = scratch.AddFolder("out") + "\\";

    const ExtractedProfile profile = ExtractProfile(package, destination);
    EXPECT_EQ(profile.path, destination + "DataF\\profile.ini");
    EXPECT_TRUE(profile.whole);
    EXPECT_TRUE(::PathFileExistsA(profile.path));
    EXPECT_FALSE(::PathFileExistsA(destination + "DataF\\points.bin"));
    EXPECT_FALSE(::PathFileExistsA(destination + "ORBIS-FIELDView.exe"));
}

// The check decides what a missing profile means: the path is given all the same, and nothing that is not
// the whole profile is left there for the check to read.
TEST(ExtractProfile, GivesThePathWhenThereIsNoProfile)
{
    const struct {
        const char* name;
        std::initializer_list<const char*> entries;
        const char* password;
    } cases[] = {
        { "no profile in the package", { "ORBIS-FIELDView.exe" }, kPackagePassword },
        { "no package", {}, nullptr },
        { "a profile that cannot be decrypted", { "DataF\\profile.ini" }, "another password" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder scratch;
        const CString destination = scratch.AddFolder("out") + "\\";
        const CString package
            = c.password ? MakePackage(scratch, c.entries, c.password) : scratch.Path() + "missing.qpk";
        const ExtractedProfile profile = ExtractProfile(package, destination);
        EXPECT_EQ(profile.path, destination + "DataF\\profile.ini");
        EXPECT_FALSE(profile.whole);
        EXPECT_FALSE(::PathFileExistsA(profile.path));
    }
}

// On its own thread the directory is walked first: a package that cannot become a Windows tree gets
// nothing written, its data profile included, however early the profile lies in it.
TEST(BackgroundExtraction, ExtractsNothingWhenThePackageMakesNoTree)
{
    ScratchFolder scratch;
    const CString package = MakePackage(scratch, { "DataF\\profile.ini", "data\\AUX" });
    const CString destination = scratch.AddFolder("out") + "\\";
    volatile LONG cancel = 0;
    BackgroundExtraction extraction(package, destination, true, &cancel, kPackagePassword);
    EXPECT_TRUE(extraction.ProfilePath().IsEmpty());
    EXPECT_EQ(extraction.FollowBehindProgress(nullptr), ExtractionEnd::NotWhole);
    EXPECT_EQ(extraction.Failure().step, ExtractionStep::CheckName);
    EXPECT_STREQ(extraction.Failure().entry, "data\\AUX");
    EXPECT_TRUE(::PathIsDirectoryEmptyA(destination)) << "something was written";
}

// The whole package is extracted without anyone following it, the profile first; the profile is written
// once, while the check may read it: the extraction creates every file new, and a second writing of it
// would fail the package.
TEST(BackgroundExtraction, ExtractsEverythingBeforeAnyoneFollowsItAndTheProfileOnce)
{
    for (const bool withProfile : { true, false }) {
        SCOPED_TRACE(withProfile ? "the 32-bit viewer's profile first" : "no profile first");
        ScratchFolder scratch;
        const char* const names[] = { "ORBIS-FIELDView.exe", "data\\points.bin", "DataF\\profile.ini" };
        const CString package = MakePackage(scratch, { names[0], names[1], names[2] });
        const CString destination = scratch.AddFolder("out") + "\\";
        volatile LONG cancel = 0;
        BackgroundExtraction extraction(package, destination, withProfile, &cancel, kPackagePassword);
        EXPECT_EQ(extraction.ProfilePath(), withProfile ? destination + "DataF\\profile.ini" : CString());
        ASSERT_TRUE(extraction.WaitForEnd(INFINITE));
        for (const char* name : names)
            EXPECT_EQ(ReadBytes(destination + name), name) << name;

        EXPECT_EQ(extraction.FollowBehindProgress(nullptr), ExtractionEnd::Whole)
            << extraction.Failure().step.Words() << " " << extraction.Failure().entry;
    }
}

} // namespace
