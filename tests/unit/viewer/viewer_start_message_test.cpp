// The message for a viewer that cannot be started, with the launcher's own catalogue.
#include "launch/failure_log.h"
#include "viewer/viewer_start_message.h"

#include "base/mbcs.h"
#include "base/system_error.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace {

constexpr DWORD kNoSaferUiByPolicy = 786;

struct ReasonCase {
    DWORD error;
    bool shown;
};

const ReasonCase kReasons[] = {
    { ERROR_ACCESS_DISABLED_BY_POLICY, true },
    { kNoSaferUiByPolicy, true },
    { ERROR_FILE_NOT_FOUND, true },
    { ERROR_PATH_NOT_FOUND, true },
    { ERROR_BAD_EXE_FORMAT, true },
    { ERROR_NOT_ENOUGH_MEMORY, false },
    { ERROR_INVALID_PARAMETER, false },
};

TEST(ViewerStartMessage, GivesTheSystemsReasonOnlyWhereTheUserCanActAndAlwaysTheLog)
{
    const CString log = fw::ToAnsi(FailureLogPath()).text;
    for (const ReasonCase& c : kReasons) {
        SCOPED_TRACE(c.error);
        EXPECT_EQ(IsActionableStartError(c.error), c.shown);
        const CString message = ViewerStartFailedMessage(c.error, "ORBIS-FIELDView.exe");
        // Wine has no text for some of the codes: there is then nothing to show.
        const CString reason = fw::ToAnsi(fw::SystemErrorText(c.error)).text;
        const int insert = reason.Find("%1");
        const CString firstWords = reason.Left(insert < 0 ? reason.GetLength() : insert);
        if (!firstWords.IsEmpty()) {
            EXPECT_EQ(message.Find(firstWords) >= 0, c.shown) << message.GetString();
        }
        EXPECT_LT(message.Find("%"), 0) << "an insert was left: " << message.GetString();
        EXPECT_EQ(message.Right(log.GetLength()), log);
    }
}

} // namespace
