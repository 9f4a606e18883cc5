#pragma once
// The environment check's findings as plain data: the report's rows with their marks, the explanations
// for the message list and the worst verdict. The probes write it; the check dialog draws it.
#include "envcheck/opengl_answer.h"
#include "base/cstring.h"

#include <windows.h>

#include <cstdint>
#include <optional>
#include <vector>

// The verdict of one environment probe.
enum CheckResult {
    CHECK_OK = 0, // requirement met
    CHECK_WARNING = 1, // problem found; the viewer may still be started
    CHECK_BLOCKED = 2, // problem found that forbids starting
};

// Marks a report row carries as its item data; the report draws marked rows in their colour.
enum RowMark {
    ROW_WARNING = 98, // orange
    ROW_ERROR = 99, // red
};

// Byte counts as people read them: "1023 B", "1.5 KB", "16.0 EB".
// Steps of 1024 with one decimal rounded to the nearest tenth; the tenths may round up to the next
// whole number of the same unit ("1024.0 KB").
CString FormatByteSize(std::uint64_t bytes);

struct CheckRow {
    CString title;
    CString information;
    // 0, ROW_WARNING or ROW_ERROR.
    int mark = 0;
};

struct CheckReport {
    std::vector<CheckRow> rows;
    // Explanations, each of one or more lines separated by line feeds.
    CStringArray messages;
    CheckResult verdict = CHECK_OK;
};

// Each probe appends its rows and messages to the report, raises its verdict to its own if worse, and
// returns its own verdict.

// The Windows kind and bitness.
CheckResult ProbeOS(CheckReport& report);
// The free space of the Windows drive; never finds a problem.
CheckResult ProbeDisk(CheckReport& report);
// OpenGL 3.0 or later, from what the OpenGL probe found (nothing: no context could be made).
CheckResult ProbeOpenGL(const std::optional<OpenGLInfo>& answer, CheckReport& report);
// Only for the 32-bit viewer: the data set the profile (null or empty: none) describes, and free memory.
CheckResult ProbeDataLimits(bool win32Viewer, const char* profilePath, CheckReport& report);
