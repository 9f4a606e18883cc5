#pragma once

namespace fw {

// True when the program runs on 64-bit Windows: a 64-bit build always does; a 32-bit build asks
// whether it runs under WOW64.
bool IsRunningOnWow64();

} // namespace fw
