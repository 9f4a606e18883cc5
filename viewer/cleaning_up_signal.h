#pragma once
// The sign that this launcher only deletes what it extracted (or waits for what its viewer left running):
// a launcher started meanwhile waits for it to end instead of refusing to run.
#include "base/unique_handle.h"

[[nodiscard]] fw::UniqueKernelHandle AnnounceCleaningUp();
