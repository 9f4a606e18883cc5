// The minizip we build must decrypt traditional PKWARE encryption written by Info-ZIP's "zip -P".
#include <unzip.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace {

// Opens the first entry of the fixture archive with a password, reads it to its end and returns
// the open result, the bytes and the close result together. The tests judge these three against
// the plain fixture's bytes.
std::string ReadFile(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

struct Entry {
    int openResult;
    std::string bytes;
    int closeResult;
};

Entry ReadOnlyEntry(const char* password)
{
    Entry e {};
    unzFile zip = unzOpen64(ZIP_FIXTURE);
    if (!zip)
        return { -1000, {}, -1000 };
    EXPECT_EQ(unzGoToFirstFile(zip), UNZ_OK);
    e.openResult = unzOpenCurrentFilePassword(zip, password);
    if (e.openResult == UNZ_OK) {
        char buffer[4096];
        int n;
        while ((n = unzReadCurrentFile(zip, buffer, sizeof buffer)) > 0)
            e.bytes.append(buffer, static_cast<std::size_t>(n));
        // minizip checks the CRC of an entry when it is closed after being read to the end, so
        // this result can reveal wrong bytes that the reads did not report.
        e.closeResult = unzCloseCurrentFile(zip);
    }
    unzClose(zip);
    return e;
}

TEST(MinizipDecryption, RightPasswordGivesTheOriginalBytes)
{
    const std::string expected = ReadFile(PLAIN_FIXTURE);
    ASSERT_FALSE(expected.empty());
    const Entry e = ReadOnlyEntry(ZIP_FIXTURE_PASSWORD);
    ASSERT_EQ(e.openResult, UNZ_OK) << "minizip was built without decryption (NOUNCRYPT)";
    EXPECT_EQ(e.bytes, expected);
    EXPECT_EQ(e.closeResult, UNZ_OK);
}

// A wrong password need not fail at the open, so the test rejects only the full success: opened,
// same bytes and a clean close.
TEST(MinizipDecryption, WrongPasswordNeverGivesTheOriginalBytes)
{
    const Entry e = ReadOnlyEntry("not-the-password");
    EXPECT_FALSE(e.openResult == UNZ_OK && e.bytes == ReadFile(PLAIN_FIXTURE) && e.closeResult == UNZ_OK);
}

} // namespace
