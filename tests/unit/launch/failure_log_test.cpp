/*
 * Checks the text of the failure report and the file it is kept in. Most tests build a failure,
 * turn it into text with a fixed time, cut that text into lines and compare them: three heading
 * lines come first, then the step, and then the entry, a clashing name and the error where the
 * failure has them. The last test writes, reads and removes the real log file, so it replaces
 * whatever log is at that path and must not run beside another user of it.
 */
#include "launch/failure_log.h"
#include "launch/launch_steps.h"
#include "engine/extraction_steps.h"
#include "base/unique_handle.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

// The third value is the day of the week (0, Sunday), and the day of the month comes after it. The
// one-digit hour, minute and second make the report show its leading zeros: 6, 5, 4 must read
// 06:05:04.
const SYSTEMTIME kWhen { 2026, 12, 0, 13, 6, 5, 4, 0 };

// Each CR LF ends a line and does not merely separate two: "a\r\nb\r\n" gives "a" and "b", with
// start at 6, the text's size. A tail without CR LF is not returned, but the check after the loop
// reports it. Empty text gives no lines and passes.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end = text.find("\r\n"); end != std::string::npos; end = text.find("\r\n", start)) {
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    EXPECT_EQ(start, text.size()) << "the last line has no CR LF";
    return lines;
}

// The UTF-8 text in this run's ANSI code page; nothing when the code page cannot hold it.
std::optional<std::string> AnsiFromUtf8(const std::string& text)
{
    wchar_t wide[MAX_PATH] = {};
    char ansi[MAX_PATH] = {};
    BOOL lost = FALSE;
    // Text that does not fit in MAX_PATH characters, its end mark included, makes a conversion
    // return 0 and so gives nothing. Best-fit characters are turned off because a look-alike put
    // in for a missing character would otherwise pass unnoticed as a changed name.
    if (!::MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, wide, MAX_PATH)
        || !::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide, -1, ansi, MAX_PATH, nullptr, &lost)
        || lost)
        return std::nullopt;
    return std::string(ansi);
}

struct LogCase {
    const char* what;
    ExtractionFailure failure;
    // The lines after the date and version lines; a line ending in "*" is matched up to it.
    std::vector<std::string> lines;
};

const LogCase kCases[] = {
    { "step only", { LaunchStep::FindPackage }, { "step: find the package" } },
    { "entry and zip error", { ExtractionStep::ReadData, ErrorSource::Zip, -3, "Win32\\ORBIS-FIELDView.exe" },
        { "step: read the entry's data", "entry: Win32\\ORBIS-FIELDView.exe",
            "error: zip -3 data error (damaged, or encrypted with another password)" } },
    { "CRC", { ExtractionStep::CheckCrc, ErrorSource::Zip, -105, "a.bin" },
        { "step: match the entry's CRC-32", "entry: a.bin", "error: zip -105 CRC-32 mismatch" } },
    { "Win32 error with the system's text",
        { ExtractionStep::WriteData, ErrorSource::Win32, ERROR_DISK_FULL, "DataF\\big.dat" },
        { "step: write the entry's file", "entry: DataF\\big.dat", "error: Win32 112 *" } },
    { "refused name, no error", { ExtractionStep::CheckName, ErrorSource::None, 0, "..\\escaped" },
        { "step: accept the entry's name", "entry: ..\\escaped" } },
    { "two entries, one file",
        { ExtractionStep::ClashingName, ErrorSource::None, 0, "Data\\a.txt", "DATA\\A.TXT" },
        { "step: accept the entry's name beside the other entries'", "entry: Data\\a.txt",
            "same name as: DATA\\A.TXT" } },
    // A file the clean-up left is named as the file system names it, whatever the run's code page.
    { "file the clean-up left, named in Greek",
        { LaunchStep::DeleteExtractionFolder, ErrorSource::Win32, ERROR_SHARING_VIOLATION, "", "",
            L"C:\\Temp\\tempPath\\\u03a9\u03bc\u03ad\u03b3\u03b1.txt" },
        { "step: delete the extraction folder",
            "entry: C:\\Temp\\tempPath\\\xce\xa9\xce\xbc\xce\xad\xce\xb3\xce\xb1.txt",
            "error: Win32 32 *" } },
};

// The star stands for the system's own error text, which varies with the language of Windows. For
// "error: Win32 112 *" the line must begin with "error: Win32 112 " and go on with at least one
// more character. A failed size check leaves only this function, which is enough to keep the loop
// within both lists.
void ExpectLines(const std::vector<std::string>& actual, const std::vector<std::string>& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const std::string& want = expected[i];
        if (!want.empty() && want.back() == '*') {
            const std::string prefix = want.substr(0, want.size() - 1);
            EXPECT_EQ(actual[i].substr(0, prefix.size()), prefix);
            EXPECT_GT(actual[i].size(), prefix.size()) << "no text after " << prefix;
        } else {
            EXPECT_EQ(actual[i], want);
        }
    }
}

TEST(FailureLog, SaysWhenWhichVersionWhatStepWhichEntryAndWhichError)
{
    for (const LogCase& c : kCases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::string> lines = Lines(FailureLogText(c.failure, kWhen));
        // Ends the test before lines[0] to lines[2] and begin() + 3 could reach past the end.
        ASSERT_GE(lines.size(), 3u);
        EXPECT_EQ(lines[0], "OFViewOpen failure report");
        EXPECT_EQ(lines[1], "date: 2026-12-13 06:05:04 (local time)");
        // Only the form is checked, four numbers with dots between them, so a new version number
        // does not break the test.
        EXPECT_TRUE(std::regex_match(lines[2], std::regex("version: [0-9]+\\.[0-9]+\\.[0-9]+\\.[0-9]+")))
            << lines[2];
        ExpectLines({ lines.begin() + 3, lines.end() }, c.lines);
    }
}

// Entry names are in the ANSI code page; the log is UTF-8 whatever the code page.
TEST(FailureLog, WritesEntryNamesInUtf8)
{
    for (const char* utf8 : { "表示\\ソフト.txt", "café\\naïve.txt" }) {
        // A name this run's code page cannot hold is passed over, so which of the two names are
        // tested depends on the system's settings.
        const auto ansi = AnsiFromUtf8(utf8);
        if (!ansi)
            continue;
        SCOPED_TRACE(utf8);
        const std::vector<std::string> lines = Lines(
            FailureLogText({ ExtractionStep::CheckName, ErrorSource::None, 0, ansi->c_str() }, kWhen));
        // Three heading lines, the step and the entry; an error source of None adds no line, and
        // the index below relies on that.
        ASSERT_EQ(lines.size(), 5u);
        EXPECT_EQ(lines[4], std::string("entry: ") + utf8);
    }
}

// Steps are told apart by their words: two steps with the same words would be one in the log.
TEST(FailureLog, GivesEveryExtractionStepATextOfItsOwn)
{
    // The list is kept by hand: a step added to either enumeration is checked only once it is
    // added here too.
    const FailureStep steps[] = { ExtractionStep::None, LaunchStep::CheckRunningViewer,
        LaunchStep::CheckRunningLauncher, LaunchStep::FindLauncherFolder, LaunchStep::FindPackage,
        LaunchStep::MeasurePackage, LaunchStep::FindTemporaryFolder, LaunchStep::MakeAccessList,
        LaunchStep::MakeExtractionFolder, LaunchStep::StartViewer, LaunchStep::WaitForViewer,
        LaunchStep::DeleteExtractionFolder, LaunchStep::StartWorker, ExtractionStep::OpenPackage,
        ExtractionStep::ReadDirectory, ExtractionStep::ReadRecord, ExtractionStep::CheckName,
        ExtractionStep::ClashingName, ExtractionStep::MakeFolders, ExtractionStep::MakeFile,
        ExtractionStep::OpenData, ExtractionStep::ReadData, ExtractionStep::ShortData,
        ExtractionStep::CheckCrc, ExtractionStep::WriteData };
    std::set<std::string> texts;
    for (const FailureStep& step : steps)
        texts.insert(step.Words());
    // The set keeps equal texts once, so two steps sharing their words make it smaller than the
    // list.
    EXPECT_EQ(texts.size(), std::size(steps));
}

std::string WithoutDateLine(const std::string& text)
{
    const std::size_t start = text.find("\r\ndate: ");
    if (start == std::string::npos)
        return text;
    // The search starts after the CR LF that precedes the date, and so finds the one that ends the
    // date line. That second CR LF is kept to join the parts: "A\r\ndate: x\r\nB" becomes
    // "A\r\nB". Text without a date line comes back unchanged.
    return text.substr(0, start) + text.substr(text.find("\r\n", start + 2));
}

// No value means the file could not be opened; a read that fails gives an empty text instead.
std::optional<std::string> ReadLog()
{
    const fw::UniqueFileHandle file(::CreateFileW(FailureLogPath().c_str(), GENERIC_READ, FILE_SHARE_READ,
        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file)
        return std::nullopt;
    // Room for 64 KB, cut afterwards to the bytes read; anything beyond that would be left out.
    std::string text(64 * 1024, '\0');
    DWORD read = 0;
    ::ReadFile(file.Get(), &text[0], static_cast<DWORD>(text.size()), &read, nullptr);
    text.resize(read);
    return text;
}

// A log that replaced a longer one holds nothing of it.
TEST(FailureLog, ReplacesALongerLogWhole)
{
    const std::string longEntry(200, 'x');
    // The first log carries a 200-character entry and an error line, so leftovers of it would show
    // after the shorter text.
    WriteFailureLog({ ExtractionStep::WriteData, ErrorSource::Win32, ERROR_DISK_FULL, longEntry.c_str() });
    const ExtractionFailure shorter { LaunchStep::FindPackage };
    WriteFailureLog(shorter);
    const std::optional<std::string> written = ReadLog();
    // Removed before the checks, so that a failed one does not leave the log behind.
    RemoveFailureLog();
    ASSERT_TRUE(written) << "no log written";
    // WriteFailureLog is given no time, so its date cannot match kWhen and is taken out of both
    // texts.
    EXPECT_EQ(WithoutDateLine(*written), WithoutDateLine(FailureLogText(shorter, kWhen)));
}

} // namespace
