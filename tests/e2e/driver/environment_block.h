#pragma once
#include <string>
#include <utility>
#include <vector>

namespace uidriver {

// The caller's environment with the given variables added or replaced (names compare without case),
// as the NUL-separated, double-NUL-terminated block CreateProcessA takes.
std::string MakeEnvironmentBlock(const std::vector<std::pair<std::string, std::string>>& changes);

} // namespace uidriver
