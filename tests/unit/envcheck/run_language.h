#pragma once
// The user-interface language of the test run, and texts written in UTF-8 as the program sees them.
#include <string>

bool IsJapaneseRun();

// The UTF-8 text in the thread's ANSI code page.
std::string Ansi(const char* utf8);

// Makes the test program's own resources (the launcher's, linked in) the ones the framework reads.
void UseOwnResources();
