#pragma once

namespace fw {

// Makes the window classes that the dialog templates name available: the common controls the
// dialogs use and the framework's own button. The first call does the work; later calls do nothing.
void RegisterControlClasses();

} // namespace fw
