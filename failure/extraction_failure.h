#pragma once
// Why a run of the launcher, or an extraction, did not end as it should, in the words the failure log uses:
// the step, the entry or file at fault and the error the system or the zip library gave. Every step of the
// launcher and of the extraction that can fail answers with it: true when it went through, false with the
// failure filled in (an enum of its ends where a caller must tell more than two apart). Each folder names
// its own steps; none needs another's to report.
#include "base/cstring.h"

#include <windows.h>

#include <iosfwd>
#include <string>

// A step that can fail, in the words the failure log gives it; two steps are the same when their words are.
class FailureStep {
public:
    // No step in particular.
    constexpr FailureStep() = default;
    constexpr explicit FailureStep(const char* words)
        : m_words(words)
    {
    }

    // A short English phrase, for the failure log.
    constexpr const char* Words() const { return m_words; }

    bool operator==(const FailureStep& other) const;
    bool operator!=(const FailureStep& other) const { return !(*this == other); }

private:
    const char* m_words = "extract the package";
};

// Its words, for test messages.
std::ostream& operator<<(std::ostream& out, const FailureStep& step);

// Name: the code is a NameProblem.
enum class ErrorSource { None, Win32, Zip, Name };

struct ExtractionFailure {
    FailureStep step {};
    ErrorSource source = ErrorSource::None;
    long code = 0;
    // In the ANSI code page: the entry's name as the package records it (with "\" separators), or the file
    // the step could not handle; empty when nothing in particular is at fault.
    CString entry {};
    // The earlier entry whose name names the same file or folder as `entry`'s; empty when none does.
    CString clashesWith {};
    // The file or folder at fault as the file system names it (UTF-16), which no code page may spell; the
    // log gives it in place of `entry`. Empty when the step names none.
    std::wstring path {};
};

// A step the system refused, with the reason the call gave.
inline ExtractionFailure Win32Failure(FailureStep step, DWORD error)
{
    return { step, ErrorSource::Win32, static_cast<long>(error) };
}

// Records why `failure`'s step failed, keeping its entry; always false, for the step to return.
bool Fail(
    ExtractionFailure& failure, FailureStep step, ErrorSource source = ErrorSource::None, long code = 0);

// Fail, with the system's last error: called right after the call that failed.
bool FailWithLastError(ExtractionFailure& failure, FailureStep step);
