#pragma once
// How a test says why it skips; the test runner judges a skip by the start of its message.

// The test does not apply to this run by design (another language, another variant of the run): the
// run passes.
inline constexpr char kNotInThisRun[] = "not in this run: ";
// The test needs the host's root, which the run may lack: reported as skipped; a fault when the run is root.
inline constexpr char kNeedsRoot[] = "needs root: ";
// Any other skip is reported as skipped, and is a fault where every test must run (OFVIEW_FAIL_ON_SKIP=1).
