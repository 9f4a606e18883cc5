#pragma once
// The Windows version Wine reports to one program, by the program's file name: a per-program setting of
// the prefix, which every later test in it shares. A new process reads it when it starts.
#include <string>

namespace uidriver {

// version: Wine's name of it ("win8", "win10", "win2008", ...). Whether it took.
bool SetWineVersionFor(const std::string& exeName, const std::string& version);
// Back to the prefix's own version; whether it took.
bool ResetWineVersionFor(const std::string& exeName);

} // namespace uidriver
