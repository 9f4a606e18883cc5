#pragma once
// Which Windows the tests run on: the launcher takes the 32-bit viewer on 32-bit Windows whatever it is
// told, and names the system's bits in its check dialog.

namespace uidriver {

bool WindowsIs32Bit();

} // namespace uidriver
