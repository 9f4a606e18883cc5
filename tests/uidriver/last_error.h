#pragma once
#include <string>

namespace uidriver {

// GetLastError() as a number and the system's text, for failure messages.
std::string LastErrorText();

} // namespace uidriver
