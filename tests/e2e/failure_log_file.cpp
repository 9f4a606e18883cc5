/*
 * Locates, reads, plants, deletes and checks the launcher's failure log on disk. Every function
 * resolves the path anew through FailureLogPath and keeps no state, so the file itself is what
 * they share. A test plants or forgets the log before the launcher runs, then checks it
 * afterwards.
 */
#include "failure_log_file.h"

#include "disk.h"

#include <package_password.h>

#include <gtest/gtest.h>

#include <algorithm>

#include <windows.h>

#include <shlobj.h>

std::string FailureLogPath()
{
    char folder[MAX_PATH] = {};
    if (FAILED(::SHGetFolderPathA(nullptr, CSIDL_LOCAL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, folder)))
        return {};
    return std::string(folder) + "\\OFViewOpen\\failure.log";
}

std::optional<std::map<std::string, std::string>> ReadFailureLog()
{
    const auto text = uidriver::ReadWholeFile(FailureLogPath());
    if (!text)
        return std::nullopt;
    std::map<std::string, std::string> lines;
    std::size_t start = 0;
    while (start < text->size()) {
        std::size_t end = text->find("\r\n", start);
        if (end == std::string::npos)
            end = text->size();
        const std::string line = text->substr(start, end - start);
        const std::size_t colon = line.find(": ");
        if (colon != std::string::npos)
            lines[line.substr(0, colon)] = line.substr(colon + 2);
        // Steps over the CRLF; after an unterminated last line this passes the size and ends the
        // loop.
        start = end + 2;
    }
    return lines;
}

void ForgetFailureLog() { ::DeleteFileA(FailureLogPath().c_str()); }

namespace {

// Has no date or version line, so ExpectLogged fails if a run leaves it in place.
constexpr char kPlantedLog[] = "OFViewOpen failure report\r\nstep: an earlier run's\r\n";

} // namespace

void PlantFailureLog()
{
    const std::string path = FailureLogPath();
    uidriver::MakeFolders(uidriver::ParentFolder(path));
    uidriver::WriteWholeFile(path, kPlantedLog);
}

// A missing log compares unequal to the text, giving false.
bool PlantedFailureLogKept() { return uidriver::ReadWholeFile(FailureLogPath()) == std::string(kPlantedLog); }

namespace {

void ExpectLine(const std::map<std::string, std::string>& log, const std::string& key,
    const std::optional<std::string>& start)
{
    if (!start)
        return;
    const auto line = log.find(key);
    if (start->empty()) {
        // The message is evaluated only on failure, when the iterator points at a real line.
        EXPECT_EQ(line, log.end()) << "a " << key << " line: " << line->second;
        return;
    }
    ASSERT_NE(line, log.end()) << "no " << key << " line";
    // Compares a prefix: "Win32 2 " accepts "Win32 2 (text)" but not "Win32 20 (text)".
    EXPECT_EQ(line->second.substr(0, start->size()), *start) << key;
}

} // namespace

void ExpectLogged(const LoggedReason& reason)
{
    const auto text = uidriver::ReadWholeFile(FailureLogPath());
    const auto log = ReadFailureLog();
    ASSERT_TRUE(text && log) << "no failure log at " << FailureLogPath();
    SCOPED_TRACE("the log:\n" + *text);
    // Searches the raw text, since ReadFailureLog drops lines without ": ".
    EXPECT_EQ(text->find(kPackagePassword), std::string::npos) << "the log holds the password";
    EXPECT_EQ(log->count("date"), 1u);
    EXPECT_EQ(log->count("version"), 1u);
    const auto step = log->find("step");
    ASSERT_NE(step, log->end()) << "no step line";
    EXPECT_NE(std::find(reason.steps.begin(), reason.steps.end(), step->second), reason.steps.end())
        << "step: " << step->second;
    ExpectLine(*log, "entry", reason.entry);
    ExpectLine(*log, "error", reason.error);
    ExpectLine(*log, "same name as", reason.sameNameAs);
}
