/*
 * Turns one extraction failure into a short text report and keeps it in a single file.
 * WriteFailureLog settles the path and opens the file before it takes the time and has
 * FailureLogText build the lines. Names and system messages pass through UTF-16 into UTF-8, so the
 * report has one encoding whatever the ANSI code page.
 */
#include "launch/failure_log.h"

#include "base/mbcs.h"
#include "base/system_error.h"
#include "base/unique_handle.h"
#include "names/entry_names.h"
#include "zipformat/package_failure.h"

#include <shlobj.h>

#include <cstdio>

namespace {

constexpr wchar_t kLogFolderName[] = L"OFViewOpen";
constexpr wchar_t kLogFileName[] = L"failure.log";

std::string Utf8FromAnsi(const char* text) { return fw::Utf8FromWide(fw::WideFromAnsi(text)); }

std::string SystemErrorText(long code)
{
    const std::wstring text = fw::SystemErrorText(static_cast<DWORD>(code));
    return text.empty() ? "no text" : fw::Utf8FromWide(text);
}

// The source decides what the code means: a system error, a ZIP error or a NameProblem. With no
// source the result is empty, and FailureLogText leaves the line out.
std::string ErrorLine(const ExtractionFailure& failure)
{
    const std::string code = std::to_string(failure.code);
    switch (failure.source) {
    case ErrorSource::Win32:
        return "error: Win32 " + code + " " + SystemErrorText(failure.code);
    case ErrorSource::Zip:
        return "error: zip " + code + " " + ZipErrorText(failure.code);
    case ErrorSource::Name:
        return std::string("error: name ") + NameProblemText(static_cast<NameProblem>(failure.code));
    case ErrorSource::None:
        break;
    }
    return {};
}

std::string DateLine(const SYSTEMTIME& when)
{
    // The line has 38 characters with a four-digit year, so it fits; snprintf would cut a longer
    // one.
    char text[64];
    std::snprintf(text, sizeof text, "date: %04u-%02u-%02u %02u:%02u:%02u (local time)", when.wYear,
        when.wMonth, when.wDay, when.wHour, when.wMinute, when.wSecond);
    return text;
}

} // namespace

std::string FailureLogText(const ExtractionFailure& failure, const SYSTEMTIME& when)
{
    std::string text = "OFViewOpen failure report\r\n";
    text += DateLine(when) + "\r\n";
    text += std::string("version: ") + OFVIEW_VERSION_TEXT + "\r\n";
    text += std::string("step: ") + failure.step.Words() + "\r\n";
    // The wide path is preferred to the ANSI entry name, and when both are empty there is no entry
    // line.
    if (!failure.path.empty())
        text += "entry: " + fw::Utf8FromWide(failure.path) + "\r\n";
    else if (!failure.entry.IsEmpty())
        text += "entry: " + Utf8FromAnsi(failure.entry) + "\r\n";
    if (!failure.clashesWith.IsEmpty())
        text += "same name as: " + Utf8FromAnsi(failure.clashesWith) + "\r\n";
    const std::string error = ErrorLine(failure);
    if (!error.empty())
        text += error + "\r\n";
    return text;
}

std::wstring FailureLogPath()
{
    wchar_t folder[MAX_PATH] = {};
    if (FAILED(::SHGetFolderPathW(nullptr, CSIDL_LOCAL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, folder)))
        return {};
    return fw::JoinPath(fw::JoinPath(folder, kLogFolderName), kLogFileName);
}

void WriteFailureLog(const ExtractionFailure& failure)
{
    const std::wstring path = FailureLogPath();
    if (path.empty())
        return;
    // The folder must exist before CreateFileW can make the file. The result goes unchecked
    // because the folder usually exists already; a real failure shows when the file cannot be
    // opened.
    const std::wstring folder = path.substr(0, path.find_last_of(L'\\'));
    ::CreateDirectoryW(folder.c_str(), nullptr);
    // CREATE_ALWAYS empties an older report, and the share mode of 0 keeps others from opening the
    // file until the handle closes.
    const fw::UniqueFileHandle file(::CreateFileW(
        path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file)
        return;
    SYSTEMTIME now {};
    ::GetLocalTime(&now);
    const std::string text = FailureLogText(failure, now);
    DWORD written = 0;
    ::WriteFile(file.Get(), text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

// Deletes the file but leaves its folder; a log that was never written is no error.
void RemoveFailureLog()
{
    const std::wstring path = FailureLogPath();
    if (!path.empty())
        ::DeleteFileW(path.c_str());
}
