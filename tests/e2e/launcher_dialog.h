#pragma once
// What the end-to-end tests know of the launcher's progress dialog, how long a whole run may take, and
// the marker of a live run.
#include "poll.h"

#include "res/resource.h"

inline constexpr int kProgressBarId = IDC_PROGRESS;
inline constexpr int kCancelButtonId = IDC_BUTTON_CANCEL;
inline constexpr uidriver::Timeout kRunTimeout { 60000 };
// The file a run makes first in its extraction folder and holds while it runs.
inline constexpr char kRunMarkerName[] = "OFViewOpen.run";
