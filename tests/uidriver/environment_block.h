#pragma once
#include <string>
#include <utility>
#include <vector>

namespace uidriver {

// The caller's environment with the given variables added or replaced (names compare without case),
// as the NUL-separated, double-NUL-terminated block CreateProcessW takes with CREATE_UNICODE_ENVIRONMENT.
std::wstring MakeEnvironmentBlock(const std::vector<std::pair<std::wstring, std::wstring>>& changes);

} // namespace uidriver
