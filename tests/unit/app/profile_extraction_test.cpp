#include "app/environment_check.h"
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
    for (const CString& package : { withoutProfile, scratch.Path() + "missing.qpk" }) {
        const CString profile = ExtractProfile(package, destination);
        EXPECT_EQ(profile, destination + "DataF\\profile.ini");
        EXPECT_FALSE(::PathFileExistsA(profile));
    }
}

} // namespace
