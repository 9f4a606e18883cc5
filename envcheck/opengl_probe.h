#pragma once
// The OpenGL probe in a process of its own: this program started again with the probe switch
// (opengl_probe_switch.h). A driver that crashes or hangs in its first context takes that process down
// instead of the launcher, and the driver's libraries never load into the launcher, which holds its
// memory for as long as the viewer runs.
#include "envcheck/opengl_answer.h"
#include "base/unique_handle.h"

#include <windows.h>

#include <optional>

class OpenGLProbe {
public:
    // A first context takes a second or more on some drivers, and a scanner may hold a program's start
    // as long; under Wine the probe takes about 0.5 s, and several seconds for a 32-bit one under qemu.
    // A probe still running after this is taken for a driver that hangs.
    static constexpr DWORD kTimeLimitMs = 10000;

    // Starts the probe; it runs beside whatever this thread does next. When it cannot be started, its
    // answer is that no context could be made.
    OpenGLProbe();
    // Ends the probe if it still runs.
    ~OpenGLProbe();
    OpenGLProbe(const OpenGLProbe&) = delete;
    OpenGLProbe& operator=(const OpenGLProbe&) = delete;

    // The driver's texts, or nothing when the probe crashed, failed, answered what is no answer or ran
    // out of time (it is ended then). Waited for once, dispatching this thread's messages meanwhile.
    const std::optional<OpenGLInfo>& Answer();

private:
    void Start();
    // Ends the probe if it still runs and reads what it wrote.
    void Collect();

    fw::UniqueKernelHandle m_job;
    fw::UniqueKernelHandle m_process;
    fw::UniqueKernelHandle m_answerPipe;
    ULONGLONG m_startTick = 0;
    bool m_collected = false;
    std::optional<OpenGLInfo> m_answer;
};
