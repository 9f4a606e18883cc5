#pragma once
// The end of a run: its extraction folder deleted, marker last, while the launcher's windows keep
// answering.
#include "app/run_marker.h"
#include "archive/extraction_failure.h"
#include "framework/cstring.h"

// Deletes folder, the run's extraction folder, on a thread of its own (or on this one when none can be
// started) and dispatches this thread's messages until it is done. The marker goes last; the run's hold
// on it is let go once the rest has been tried. False when something stayed: `failure` then names the
// first file or folder that did, with the system's error for it.
bool CleanUpRunFolder(const CString& folder, RunMarker& marker, ExtractionFailure& failure);
