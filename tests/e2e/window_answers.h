#pragma once
// A program that sends a message to every top-level window (a settings change, DDE, an installer) waits
// for each to answer.
#include <windows.h>

#include <cstddef>

// Sends a message to every top-level window of the process, hidden ones included, and expects each to
// answer within a second (scaled); returns how many it asked.
std::size_t ExpectEveryWindowAnswers(DWORD processId);
