#include "envcheck/opengl_probe_switch.h"

#include "envcheck/opengl_answer.h"
#include "envcheck/opengl_info.h"
#include "base/unique_handle.h"

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace {

// The handle named by a decimal number of digits alone; null for anything else.
HANDLE ParseHandle(const char* text)
{
    std::uintptr_t value = 0;
    if (*text == '\0')
        return nullptr;
    for (; *text != '\0'; ++text) {
        if (*text < '0' || *text > '9')
            return nullptr;
        const std::uintptr_t digit = static_cast<std::uintptr_t>(*text - '0');
        if (value > (UINTPTR_MAX - digit) / 10)
            return nullptr;
        value = value * 10 + digit;
    }
    return reinterpret_cast<HANDLE>(value);
}

// Only a pipe can come from the parent; a standard handle is whatever the starter's console or files are.
bool IsAnswerPipe(HANDLE pipe)
{
    if (!pipe)
        return false;
    for (const DWORD standard : { STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE })
        if (::GetStdHandle(standard) == pipe)
            return false;
    return ::GetFileType(pipe) == FILE_TYPE_PIPE;
}

// A write cut short leaves an answer the launcher refuses.
void WriteAll(HANDLE pipe, const std::string& bytes)
{
    std::size_t written = 0;
    while (written < bytes.size()) {
        DWORD chunk = 0;
        if (!::WriteFile(
                pipe, bytes.data() + written, static_cast<DWORD>(bytes.size() - written), &chunk, nullptr)
            || chunk == 0)
            return;
        written += chunk;
    }
}

// A driver that crashes ends the probe at once, with no crash dialog: the launcher counts the silence.
LONG WINAPI EndOnCrash(EXCEPTION_POINTERS*) { return EXCEPTION_EXECUTE_HANDLER; }

} // namespace

bool IsOpenGLProbeStart(int argc, const char* const* argv)
{
    return argc >= 2 && std::strcmp(argv[1], kOpenGLProbeSwitch) == 0;
}

void RunOpenGLProbe(int argc, const char* const* argv)
{
    ::SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
    ::SetUnhandledExceptionFilter(EndOnCrash);
    const HANDLE pipe = argc == 3 ? ParseHandle(argv[2]) : nullptr;
    if (!IsAnswerPipe(pipe))
        return;
    // Never shown: the context needs a window, and the launcher's windows live in another process.
    const fw::UniqueWindow window(
        ::CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr));
    OpenGLInfo info;
    if (GetOpenGLInfo(window.Get(), info.vendor, info.renderer, info.version))
        WriteAll(pipe, EncodeOpenGLAnswer(info));
}
