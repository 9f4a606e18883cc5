#pragma once

// Asks the framework to host ActiveX controls in dialogs. The dialogs of this framework hold only the
// system's controls and the framework's own button, so there is nothing to switch on; the call stays so
// that an application's initialisation keeps its usual shape.
inline void AfxEnableControlContainer() {}
