#include "failure/extraction_failure.h"

#include <windows.h>

#include <cstring>
#include <ostream>

bool FailureStep::operator==(const FailureStep& other) const
{
    return std::strcmp(m_words, other.m_words) == 0;
}

std::ostream& operator<<(std::ostream& out, const FailureStep& step) { return out << step.Words(); }

bool Fail(ExtractionFailure& failure, FailureStep step, ErrorSource source, long code)
{
    failure.step = step;
    failure.source = source;
    failure.code = code;
    return false;
}

bool FailWithLastError(ExtractionFailure& failure, FailureStep step)
{
    return Fail(failure, step, ErrorSource::Win32, static_cast<long>(::GetLastError()));
}
