#pragma once
// Cancel pressed where the progress bar says, however fast the extraction runs: the threads behind the
// progress dialog stand from the moment the bar is read until Cancel has been taken.
#include "poll.h"

#include <windows.h>

#include <functional>

// Waits until reached() holds while every thread of the launcher but the dialog's stands, does whileHeld
// (a look at the dialog, say), presses Cancel and lets the threads go once it was taken. False when the
// bar never got there or Cancel was not taken.
bool CancelWhereTheBarIs(DWORD launcher, HWND dialog, const std::function<bool()>& reached,
    const std::function<void()>& whileHeld = {});
