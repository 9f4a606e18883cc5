// What the writer puts in the records: Zip64 only where an entry or an offset needs it, "/" between the
// folders of an entry name, and which side a failure came from.
#include "archive/zip_io.h"
#include "tests/runner/skip_reasons.h"
#include "zipformat/zip64_sizes.h"

#include "tests/support/file_bytes.h"
#include "tests/support/scratch_folder.h"
#include "zip_layout.h"

#include <unzip.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr std::uint64_t kLimit = 0xFFFFFFFFu;

struct SizeCase {
    std::uint64_t size;
    bool deflated;
    bool needsZip64;
};

class Zip64Need : public ::testing::TestWithParam<SizeCase> { };

TEST_P(Zip64Need, OnlyWhenASizeMayReachTheLimit)
{
    EXPECT_EQ(EntryNeedsZip64(GetParam().size, GetParam().deflated), GetParam().needsZip64)
        << GetParam().size;
}

// Stored: the data and the 12-byte encryption header. Deflated: zlib's worst case, about 1.3 MB over 4 GiB.
INSTANTIATE_TEST_SUITE_P(Sizes, Zip64Need,
    ::testing::Values(SizeCase { 0, false, false }, SizeCase { 0, true, false },
        SizeCase { kLimit - 13, false, false }, SizeCase { kLimit - 12, false, true },
        SizeCase { kLimit - (2u << 20), true, false }, SizeCase { kLimit - (1u << 20), true, true },
        SizeCase { kLimit + 1, false, true }, SizeCase { kLimit + 1, true, true }));

std::uint32_t Field16(const std::string& bytes, std::size_t at) { return ReadField32(bytes, at) & 0xFFFF; }

std::string Pattern(std::size_t size, unsigned seed)
{
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * seed + i / 251) & 0xFF);
    return bytes;
}

class ClassicRecords : public ::testing::TestWithParam<int> { };

// Packages under 4 GiB stay as they were: version 2.0 records, no extra fields, no Zip64 end records.
TEST_P(ClassicRecords, PackagesUnder4GiBCarryNoZip64Record)
{
    ScratchFolder scratch;
    scratch.AddFolder("in");
    scratch.AddFolder("in\\empty");
    WriteBytes(scratch["in\\data.bin"], Pattern(300000, 7));
    WriteBytes(scratch["in\\small.txt"], "small");
    skZipIO zip;
    zip.SetCompression(GetParam(), true);
    zip.SetPassword("pw");
    CStringArray paths;
    paths.Add(scratch["in"]);
    ASSERT_TRUE(zip.Zip(scratch["p.zip"], paths));

    const std::string bytes = ReadBytes(scratch["p.zip"]);
    const ZipLayout layout = ReadZipLayout(bytes);
    ASSERT_EQ(layout.entries.size(), 3u);
    for (const ZipEntryLayout& entry : layout.entries) {
        EXPECT_EQ(Field16(bytes, entry.localHeader + 4), 20u) << entry.name;
        EXPECT_EQ(Field16(bytes, entry.localHeader + 28), 0u) << entry.name << ": local extra field";
        EXPECT_EQ(Field16(bytes, entry.centralRecord + 6), 20u) << entry.name;
        EXPECT_EQ(Field16(bytes, entry.centralRecord + 30), 0u) << entry.name << ": central extra field";
    }
    EXPECT_EQ(bytes.find("PK\x06\x06"), std::string::npos);
    EXPECT_EQ(bytes.find("PK\x06\x07"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Levels, ClassicRecords, ::testing::Values(0, 6));

// Names as stored, before any reader turns "/" into "\".
std::vector<std::string> StoredNames(const char* package)
{
    std::vector<std::string> names;
    unzFile reader = unzOpen64(package);
    for (int s = reader ? unzGoToFirstFile(reader) : UNZ_BADZIPFILE; s == UNZ_OK;
         s = unzGoToNextFile(reader)) {
        char name[300] = {};
        unz_file_info64 info {};
        if (unzGetCurrentFileInfo64(reader, &info, name, sizeof name - 1, nullptr, 0, nullptr, 0) == UNZ_OK)
            names.push_back(name);
    }
    if (reader)
        unzClose(reader);
    std::sort(names.begin(), names.end());
    return names;
}

struct NameCase {
    const char* description;
    std::vector<const char*> folders; // below the scratch folder, outermost first
    const char* file; // inside the last folder
    std::vector<std::string> stored;
    bool needsCodePage932;
};

class StoredEntryNames : public ::testing::TestWithParam<NameCase> { };

TEST_P(StoredEntryNames, FoldersAreSeparatedBySlashes)
{
    const NameCase& c = GetParam();
    if (c.needsCodePage932 && ::GetACP() != 932)
        GTEST_SKIP() << kNotInThisRun << "needs code page 932";
    ScratchFolder scratch;
    for (const char* folder : c.folders)
        scratch.AddFolder(folder);
    WriteBytes(scratch[c.file], "x");
    scratch.AddFolder("in\\void");
    skZipIO zip;
    CStringArray paths;
    paths.Add(scratch["in"]);
    ASSERT_TRUE(zip.Zip(scratch["p.zip"], paths));
    EXPECT_EQ(StoredNames(scratch["p.zip"]), c.stored) << c.description;
}

// "\x95\x5C" is one character in code page 932 whose trail byte equals "\": it stays as it is.
INSTANTIATE_TEST_SUITE_P(Trees, StoredEntryNames,
    ::testing::Values(NameCase { "nested folders", { "in", "in\\d", "in\\d\\e" }, "in\\d\\e\\deep.bin",
                          { "in/d/e/deep.bin", "in/void/" }, false },
        NameCase { "trail byte 0x5C", { "in", "in\\\x95\x5C" }, "in\\\x95\x5C\\x.txt",
            { "in/void/", "in/\x95\x5C/x.txt" }, true }));

// Offsets past 4 GiB: the archive starts 4 GiB into a sparse file, so every offset needs its Zip64 form.
TEST(Zip64Offsets, ArchiveBeyond4GiBReadsBackWhole)
{
    ScratchFolder scratch;
    const std::vector<std::string> contents = { Pattern(70000, 3), "second entry" };
    skZipIO zip;
    zip.SetPassword("pw");
    CFile archive;
    ASSERT_TRUE(archive.Open(scratch["far.zip"], CFile::modeCreate | CFile::modeReadWrite));
    ASSERT_EQ(archive.Seek(static_cast<LONGLONG>(kLimit) + 100, CFile::begin), kLimit + 100);
    ASSERT_TRUE(zip.OpenZipStream(&archive));
    for (std::size_t i = 0; i < contents.size(); ++i) {
        WriteBytes(scratch["source"], contents[i]);
        CFile source;
        ASSERT_TRUE(source.Open(scratch["source"], CFile::modeRead));
        ASSERT_TRUE(zip.AddStream(&source, ("entry" + std::to_string(i)).c_str()));
    }
    zip.CloseZip();
    ASSERT_GT(archive.GetLength(), kLimit);

    // The end records: Zip64 end of central directory, its locator, then the classic record.
    std::string tail(4096, '\0');
    archive.Seek(-static_cast<LONGLONG>(tail.size()), CFile::end);
    tail.resize(archive.Read(tail.data(), static_cast<unsigned>(tail.size())));
    EXPECT_NE(tail.find("PK\x06\x06"), std::string::npos);
    EXPECT_NE(tail.find("PK\x06\x07"), std::string::npos);

    ASSERT_EQ(archive.Seek(0, CFile::begin), 0u);
    ASSERT_TRUE(zip.OpenUnzipStream(&archive));
    for (std::size_t i = 0; i < contents.size(); ++i) {
        const CString out = scratch[("out" + std::to_string(i)).c_str()];
        {
            CFile target;
            ASSERT_TRUE(target.Open(out, CFile::modeCreate | CFile::modeWrite));
            EXPECT_TRUE(zip.ExtractEntryToStream(("entry" + std::to_string(i)).c_str(), &target)) << i;
        }
        EXPECT_EQ(ReadBytes(out), contents[i]) << i;
    }
    zip.CloseUnzip();
}

// A failure says whether the file to add or the archive could not be used.
TEST(WriteFailures, NameTheirSide)
{
    ScratchFolder scratch;
    WriteBytes(scratch["x.txt"], "x");
    skZipIO zip;
    ASSERT_TRUE(zip.OpenZip(scratch["p.zip"]));
    EXPECT_FALSE(zip.AddFile(scratch["missing.txt"]));
    EXPECT_EQ(zip.GetLastFailure().sourceError, static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(zip.GetLastFailure().archiveError, 0u);
    EXPECT_TRUE(zip.AddFile(scratch["x.txt"]));
    EXPECT_EQ(zip.GetLastFailure().sourceError, 0u) << "a success clears the last failure";
    zip.CloseZip();

    // An archive stream that cannot be written to.
    CFile readOnly;
    ASSERT_TRUE(readOnly.Open(scratch["p.zip"], CFile::modeRead));
    ASSERT_TRUE(zip.OpenZipStream(&readOnly));
    EXPECT_FALSE(zip.AddFile(scratch["x.txt"]));
    EXPECT_EQ(zip.GetLastFailure().sourceError, 0u);
    EXPECT_NE(zip.GetLastFailure().archiveError, 0u);
    zip.CloseZip();
}

} // namespace
