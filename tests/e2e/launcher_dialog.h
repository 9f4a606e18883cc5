#pragma once
// What the end-to-end tests know of the launcher's progress dialog, and how long a whole run may take.
#include "poll.h"

inline constexpr int kProgressBarId = 1000;
inline constexpr int kCancelButtonId = 1002;
inline constexpr uidriver::Timeout kRunTimeout{60000};
