#pragma once

// The verdict of one environment probe.
enum CheckResult {
    CHECK_OK = 0,      // requirement met
    CHECK_WARNING = 1, // problem found; the viewer may still be started
    CHECK_BLOCKED = 2, // problem found that forbids starting
};

// Marks a report row carries as its item data; the report draws marked rows in their colour.
enum RowMark {
    ROW_WARNING = 98, // orange
    ROW_ERROR = 99,   // red
};
