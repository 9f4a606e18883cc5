/*
 * Builds the text shown when the viewer does not start, from a catalogue string with two
 * insertions: a line with the system's reason, present only for the error codes listed here, and
 * the path of the failure log. The reason line brings its own line break, so leaving it out drops
 * the break too.
 */
#include "viewer/viewer_start_message.h"

#include "launch/failure_log.h"
#include "base/mbcs.h"
#include "base/resources.h"
#include "base/system_error.h"
#include "res/resource.h"

#include <optional>

namespace {

// ERROR_ACCESS_DISABLED_NO_SAFER_UI_BY_POLICY, which MinGW-w64's headers lack.
constexpr DWORD kAccessDisabledNoSaferUiByPolicy = 786;

const DWORD kActionableErrors[] = {
    ERROR_ACCESS_DISABLED_BY_POLICY,
    kAccessDisabledNoSaferUiByPolicy,
    ERROR_FILE_NOT_FOUND,
    ERROR_PATH_NOT_FOUND,
    ERROR_BAD_EXE_FORMAT,
    ERROR_BAD_FORMAT,
    ERROR_EXE_MACHINE_TYPE_MISMATCH,
};

// The reason's own line, or nothing. The system's texts name the program as "%1".
CString ReasonLine(DWORD error, const char* program)
{
    if (!IsActionableStartError(error))
        return CString();
    const std::wstring reason = fw::SystemErrorText(error);
    if (reason.empty())
        return CString();
    const CString line = fw::ToAnsi(reason).text;
    const int insert = line.Find("%1");
    if (insert < 0)
        return line + "\n";
    // Just the first marker is replaced, and its two characters are skipped: for "%1 is blocked",
    // insert is 0, Left gives nothing and Mid(2) gives " is blocked".
    return line.Left(insert) + program + line.Mid(insert + 2) + "\n";
}

CString LogPathText()
{
    const std::wstring path = FailureLogPath();
    const std::optional<CString> spelling = fw::AnsiPath(path);
    // Without an answer from AnsiPath the plain conversion is shown, so the message still names a
    // place.
    return spelling ? *spelling : fw::ToAnsi(path).text;
}

} // namespace

bool IsActionableStartError(DWORD error)
{
    for (const DWORD actionable : kActionableErrors)
        if (error == actionable)
            return true;
    return false;
}

CString ViewerStartFailedMessage(DWORD error, const char* program)
{
    CString message;
    message.Format(LoadResourceString(IDS_VIEWER_START_FAILED), ReasonLine(error, program).GetString(),
        LogPathText().GetString());
    return message;
}
