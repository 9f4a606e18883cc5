// Damaged archives: the outcomes the read side promises, and never a crash or a hang.
#include "archive/zip_io.h"

#include "archive_test_support.h"
#include "tests/support/file_bytes.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/test_names.h"
#include "zip_layout.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <set>
#include <string>

namespace {

const std::string kBigText(100000, 'a');

// Offsets inside the package written by MakePackage (no comment, no password).
struct Layout {
    std::size_t endRecord;
    std::size_t firstCentral;
    std::size_t secondCentral;
    std::size_t firstData;
};

Layout LayoutOf(const std::string& bytes)
{
    const ZipLayout zip = ReadZipLayout(bytes);
    return { zip.endRecord, zip.entries.at(0).centralRecord, zip.entries.at(1).centralRecord,
        zip.entries.at(0).data };
}

// a.txt (deflated), b.txt, c.txt, without encryption so that damage lands where the test puts it.
std::string MakePackage(const ScratchFolder& scratch)
{
    WriteBytes(scratch["a.txt"], kBigText);
    WriteBytes(scratch["b.txt"], "bee");
    WriteBytes(scratch["c.txt"], "sea");
    skZipIO zip;
    CStringArray paths;
    for (const char* name : { "a.txt", "b.txt", "c.txt" })
        paths.Add(scratch[name]);
    if (!zip.Zip(scratch["good.zip"], paths))
        return {};
    return ReadBytes(scratch["good.zip"]);
}

struct Damage {
    const char* what;
    std::function<void(std::string&, const Layout&)> apply;
    bool opens;
    int count;
    bool extractsA;
    const char* aOnDisk; // null: no file
    bool unzipsAll;
};

const Damage kDamages[] = {
    { "truncated", [](std::string& b, const Layout&) { b.resize(b.size() / 2); }, false, 0, false, nullptr,
        false },
    { "no end record", [](std::string& b, const Layout& l) { b[l.endRecord] = 'X'; }, false, 0, false,
        nullptr, false },
    { "central directory beyond the end record",
        [](std::string& b, const Layout& l) { b[l.endRecord + 13] = static_cast<char>(0x7F); }, false, 0,
        false, nullptr, false },
    { "bad local header", [](std::string& b, const Layout&) { b[0] = 'X'; }, true, 3, false, "", false },
    // Final block of the reserved type 3: inflate fails on the first byte.
    { "damaged deflate stream",
        [](std::string& b, const Layout& l) { b[l.firstData] = static_cast<char>(0xFF); }, true, 3, false, "",
        false },
    // Local and central records agree on the wrong CRC.
    { "CRC mismatch",
        [](std::string& b, const Layout& l) {
            b[14] ^= 0x55;
            b[l.firstCentral + 16] ^= 0x55;
        },
        true, 3, false, kBigText.c_str(), false },
    { "second central record unreadable", [](std::string& b, const Layout& l) { b[l.secondCentral] = 'X'; },
        true, 2, true, kBigText.c_str(), false },
};

class DamagedPackage : public ::testing::TestWithParam<Damage> { };

TEST_P(DamagedPackage, GivesTheExpectedOutcome)
{
    const Damage& d = GetParam();
    ScratchFolder scratch;
    std::string bytes = MakePackage(scratch);
    ASSERT_FALSE(bytes.empty());
    d.apply(bytes, LayoutOf(bytes));
    WriteBytes(scratch["bad.zip"], bytes);

    skZipIO zip;
    ASSERT_EQ(zip.OpenUnzip(scratch["bad.zip"]), d.opens);
    if (!d.opens) {
        EXPECT_FALSE(zip.Unzip(scratch["bad.zip"], scratch["all\\"]));
        EXPECT_FALSE(Exists(scratch["all"]));
        return;
    }
    EXPECT_EQ(zip.GetEntryCount(), d.count);
    EXPECT_EQ(zip.ExtractEntry("a.txt", scratch["one\\"]), d.extractsA);
    zip.CloseUnzip();
    if (d.aOnDisk)
        EXPECT_TRUE(ReadBytes(scratch["one\\a.txt"]) == d.aOnDisk) << "a.txt holds other bytes";
    else
        EXPECT_FALSE(Exists(scratch["one\\a.txt"]));
    EXPECT_EQ(zip.Unzip(scratch["bad.zip"], scratch["all\\"]), d.unzipsAll);
}

INSTANTIATE_TEST_SUITE_P(Damages, DamagedPackage, ::testing::ValuesIn(kDamages),
    [](const ::testing::TestParamInfo<Damage>& info) { return AlphanumericName(info.param.what); });

TEST(DamagedPackage, UnreadableCentralRecordEndsTheWalkAsAFailure)
{
    ScratchFolder scratch;
    std::string bytes = MakePackage(scratch);
    ASSERT_FALSE(bytes.empty());
    bytes[LayoutOf(bytes).secondCentral] = 'X';
    WriteBytes(scratch["bad.zip"], bytes);
    skZipIO zip;
    ASSERT_TRUE(zip.OpenUnzip(scratch["bad.zip"]));
    CStringArray names;
    EXPECT_FALSE(zip.GetEntryNames(names)) << "a partial list is no success";
    ASSERT_EQ(names.GetSize(), 1);
    EXPECT_EQ(names[0], "a.txt");
    zip.CloseUnzip();
    EXPECT_FALSE(zip.Unzip(scratch["bad.zip"], scratch["all\\"]));
    EXPECT_FALSE(Exists(scratch["all"])) << "the directory is read whole before anything is written";
}

// The contents of the files below folder, whatever their names.
std::multiset<std::string> FileContentsBelow(const CString& folder)
{
    std::multiset<std::string> contents;
    for (const std::string& path : archive_test::ListTree(folder))
        if (path.back() != '\\')
            contents.insert(ReadBytes(folder + path.c_str()));
    return contents;
}

// Every single damaged byte and every truncation of a small encrypted package: a result, never a crash; and
// a package that still unzips wrote the data unchanged (a damaged name may give a file another name).
TEST(DamagedPackage, AnyDamagedByteOrLengthEndsWithAResult)
{
    ScratchFolder scratch;
    const std::string text = "some text to be deflated, some text to be deflated";
    const std::multiset<std::string> contents = { text, "" };
    WriteBytes(scratch["x.txt"], text);
    WriteBytes(scratch["y.txt"], "");
    skZipIO writer;
    writer.SetPassword("pw");
    CStringArray paths;
    paths.Add(scratch["x.txt"]);
    paths.Add(scratch["y.txt"]);
    ASSERT_TRUE(writer.Zip(scratch["small.zip"], paths));
    const std::string good = ReadBytes(scratch["small.zip"]);

    skZipIO reader;
    reader.SetPassword("pw");
    // minizip reads missing bytes at the very end as zeros: the end record's offset field and comment length
    // may be cut without harm.
    const std::size_t mustFailBelow = good.size() - 22 + 16;
    int variant = 0;
    const auto unzips = [&](const std::string& bytes, const char* what, std::size_t at) {
        WriteBytes(scratch["bad.zip"], bytes);
        const CString out = scratch[("out" + std::to_string(variant++) + "\\").c_str()];
        if (!reader.Unzip(scratch["bad.zip"], out))
            return false;
        EXPECT_EQ(FileContentsBelow(out), contents) << what << " at " << at;
        return true;
    };
    ASSERT_TRUE(unzips(good, "undamaged", 0));
    int opened = 0;
    for (std::size_t i = 0; i < good.size(); ++i) {
        std::string flipped = good;
        flipped[i] = static_cast<char>(~flipped[i]);
        opened += unzips(flipped, "flipped", i) ? 1 : 0;
        EXPECT_TRUE(!unzips(good.substr(0, i), "truncated", i) || i >= mustFailBelow)
            << "truncated to " << i << " of " << good.size();
    }
    EXPECT_LT(opened, static_cast<int>(good.size()));
}

} // namespace
