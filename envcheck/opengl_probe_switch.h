#pragma once
// The program started as the OpenGL probe (opengl_probe.h): it makes the test context in a process
// that a driver may crash or hang, writes the driver's texts into the pipe its parent handed down, and
// ends. It does nothing else, whoever starts it and with whatever arguments.

// True when the first argument is the probe switch: the program is then the probe and nothing else.
bool IsOpenGLProbeStart(int argc, const char* const* argv);

// Runs the probe. The one other argument must be the decimal value of an inherited pipe handle that is
// none of the standard handles; otherwise nothing is tested and nothing written. No context, no answer:
// the launcher counts the silence.
void RunOpenGLProbe(int argc, const char* const* argv);
