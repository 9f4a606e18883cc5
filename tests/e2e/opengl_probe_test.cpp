// The OpenGL probe in a process of its own, seen from outside the launcher: drivers that fail inside the
// first context (a stand-in opengl32.dll in the system folder for the case), the launcher's modules
// while the viewer runs, and the probe's switch given by a program other than the launcher.
#include "check_dialog.h"
#include "disk.h"
#include "launcher_dialog.h"
#include "messages.h"
#include "poll.h"
#include "process.h"
#include "text_encoding.h"
#include "viewer_package.h"
#include "window_find.h"

#include "envcheck/opengl_answer.h"
#include "envcheck/opengl_probe.h"
#include "tests/runner/skip_reasons.h"

#include <windows.h>

#include <psapi.h>
#include <tlhelp32.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace {

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// The variable's value, or what the build gives: the i686 suite names the 32-bit programs.
std::string NamedOr(const char* variable, const char* built)
{
    const char* named = std::getenv(variable);
    return named && *named ? named : built;
}

// The processes of the launcher's name: the launcher and any probe it started.
int LauncherProcesses()
{
    const fw::UniqueFileHandle snapshot(::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    PROCESSENTRY32 entry {};
    entry.dwSize = sizeof entry;
    int count = 0;
    for (BOOL more = ::Process32First(snapshot.Get(), &entry); more;
         more = ::Process32Next(snapshot.Get(), &entry))
        count += Lower(entry.szExeFile) == "ofviewopen.exe";
    return count;
}

// The file names of the modules a process has loaded, in lower case, of its own bitness whatever ours.
std::set<std::string> Modules(DWORD id)
{
    const fw::UniqueKernelHandle process(
        ::OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, id));
    std::vector<HMODULE> modules(1024);
    DWORD needed = 0;
    std::set<std::string> names;
    if (!process
        || !::K32EnumProcessModulesEx(process.Get(), modules.data(),
            static_cast<DWORD>(modules.size() * sizeof(HMODULE)), &needed, LIST_MODULES_ALL))
        return names;
    modules.resize(std::min<std::size_t>(modules.size(), needed / sizeof(HMODULE)));
    for (const HMODULE module : modules) {
        char name[MAX_PATH] = {};
        if (::K32GetModuleBaseNameA(process.Get(), module, name, MAX_PATH))
            names.insert(Lower(name));
    }
    return names;
}

// A variable of this process, which the launcher and its probe inherit, for as long as the object lives.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const char* value)
        : name_(name)
    {
        ::SetEnvironmentVariableA(name, value);
    }
    ~ScopedVariable() { ::SetEnvironmentVariableA(name_, nullptr); }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* name_;
};

// The stand-in driver in place of the system's opengl32.dll, where the launcher loads it from, for as
// long as the object lives. Wine takes it only when the run prefers native opengl32 (WINEDLLOVERRIDES).
class SwappedDriver {
public:
    SwappedDriver()
        : path_(SystemFolder() + "\\opengl32.dll")
        , original_(uidriver::ReadWholeFile(path_))
    {
        uidriver::CopyFileTo(NamedOr("OFVIEW_FAKE_OPENGL_DLL", FAKE_OPENGL_DLL), path_);
    }
    ~SwappedDriver()
    {
        if (original_)
            uidriver::WriteWholeFile(path_, *original_);
    }
    SwappedDriver(const SwappedDriver&) = delete;
    SwappedDriver& operator=(const SwappedDriver&) = delete;

    static bool Possible()
    {
        const char* overrides = std::getenv("WINEDLLOVERRIDES");
        return overrides && std::string(overrides).find("opengl32=n") != std::string::npos;
    }

private:
    // A 32-bit launcher on 64-bit Windows loads its system DLLs from the WOW64 folder.
    static std::string SystemFolder()
    {
        char folder[MAX_PATH] = {};
        const bool wow64Launcher = std::getenv("OFVIEW_LAUNCHER_EXE") && sizeof(void*) == 8;
        if (wow64Launcher)
            ::GetSystemWow64DirectoryA(folder, MAX_PATH);
        else
            ::GetSystemDirectoryA(folder, MAX_PATH);
        return folder;
    }

    std::string path_;
    std::optional<std::string> original_;
};

struct DriverFaultCase {
    const char* name;
    // What the stand-in driver does in wglCreateContext (tests/fixtures/fake_opengl).
    const char* fault;
};

const DriverFaultCase kDriverFaults[] = {
    { "crash", "crash" },
    { "hang", "hang" },
    { "no_context", "no-context" },
    // The probe's pipe gets a plausible version text before the probe's own answer.
    { "nonsense", "nonsense" },
};

class DriverFault : public testing::TestWithParam<DriverFaultCase> { };

// The check dialog as for a context that cannot be made; the probe is ended by then, and Close ends the
// run with nothing left.
TEST_P(DriverFault, CountsAsNoContext)
{
    if (!SwappedDriver::Possible())
        GTEST_SKIP() << kNotInThisRun << "needs WINEDLLOVERRIDES with opengl32=n";
    ViewerPackageBench bench(ViewerPackageOptions {});
    const ScopedVariable fault("FAKE_OPENGL_FAULT", GetParam().fault);
    const SwappedDriver driver;
    const auto started = std::chrono::steady_clock::now();
    const auto launcher = bench.Start();
    const HWND dialog = WaitForCheckDialog(launcher.Id());
    ASSERT_NE(dialog, nullptr) << "no check dialog";
    // A driver that never returns holds the check up for the probe's limit, not longer: the probe is
    // ended then. The margin covers the launcher's own start.
    const uidriver::Timeout bound
        = uidriver::Scaled(uidriver::Timeout { OpenGLProbe::kTimeLimitMs } + uidriver::Timeout { 8000 });
    EXPECT_LT(std::chrono::steady_clock::now() - started, bound) << "the probe was not ended at its limit";
    const CheckDialogReport report = ReadCheckDialog(dialog);
    ASSERT_EQ(report.rows.size(), 5u);
    for (std::size_t row = 2; row < 5; ++row)
        EXPECT_EQ(report.rows[row][1], kAcquireFailed.Expected()) << "row " << row;
    EXPECT_EQ(report.marks[4], kRowError);
    EXPECT_EQ(report.lines, Expected({ &kGLInsufficient, &kGLAdapter, &kGLDriver }));
    EXPECT_FALSE(report.startVisible);
    EXPECT_EQ(LauncherProcesses(), 1) << "the probe still runs beside the check dialog";

    EXPECT_TRUE(uidriver::Click(uidriver::Child(dialog, IDCANCEL)));
    ASSERT_TRUE(launcher.Wait(kRunTimeout)) << "the launcher did not end after Close";
    EXPECT_FALSE(bench.ViewerReport().has_value());
    EXPECT_TRUE(bench.TemporaryContents().empty());
    EXPECT_EQ(LauncherProcesses(), 0);
}

INSTANTIATE_TEST_SUITE_P(Faults, DriverFault, testing::ValuesIn(kDriverFaults),
    [](const testing::TestParamInfo<DriverFaultCase>& info) { return std::string(info.param.name); });

// A launcher killed while its probe hangs in the driver takes the probe with it; the next run deletes
// what the killed one left.
TEST(OpenGLProbe, EndsWithAKilledLauncher)
{
    if (!SwappedDriver::Possible())
        GTEST_SKIP() << kNotInThisRun << "needs WINEDLLOVERRIDES with opengl32=n";
    ViewerPackageBench bench(ViewerPackageOptions {});
    const ScopedVariable fault("FAKE_OPENGL_FAULT", "hang");
    const SwappedDriver driver;
    const auto launcher = bench.Start();
    ASSERT_TRUE(uidriver::PollUntil([] { return LauncherProcesses() == 2; }, kRunTimeout)) << "no probe";
    ASSERT_TRUE(::TerminateProcess(launcher.Handle(), 1));
    ASSERT_TRUE(launcher.Wait(kRunTimeout));
    EXPECT_TRUE(uidriver::PollUntil([] { return LauncherProcesses() == 0; }, kRunTimeout))
        << "the probe outlived its launcher";
}

// While the viewer runs the launcher holds no graphics driver: the probe loaded it in its own process.
TEST(OpenGLProbe, TheLauncherNeverMapsTheDriver)
{
    ViewerPackageBench bench(ViewerPackageOptions {});
    const auto launcher = bench.Start();
    ASSERT_TRUE(uidriver::PollUntil([&] { return bench.ViewerReport().has_value(); }, kRunTimeout))
        << "no viewer";
    const std::set<std::string> modules = Modules(launcher.Id());
    std::string names;
    for (const std::string& name : modules)
        names += name + " ";
    EXPECT_TRUE(modules.count("ofviewopen.exe") && modules.count("user32.dll"))
        << "the list was not read: " << names;
    EXPECT_EQ(modules.count("opengl32.dll"), 0u);
    const HWND viewer = uidriver::WaitForWindow({ "OFViewTestViewer", "ORBIS-FIELDView" }, kRunTimeout);
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(uidriver::Post(viewer, WM_CLOSE));
    ASSERT_TRUE(launcher.Wait(kRunTimeout));
    EXPECT_TRUE(bench.TemporaryContents().empty());
}

// Handles a program that starts the probe could hand it: a pipe and a file, both inheritable.
struct HandedDown {
    HANDLE pipeRead = nullptr;
    HANDLE pipeWrite = nullptr;
    HANDLE file = nullptr;
};

std::string Value(HANDLE handle) { return std::to_string(reinterpret_cast<std::uintptr_t>(handle)); }

struct SwitchCase {
    const char* name;
    std::vector<std::string> (*args)(const HandedDown& handles);
    // The pipe is also the program's standard output.
    bool pipeIsStandardOutput;
    // Only the launcher's own way of starting the probe gets an answer.
    bool answers;
};

const SwitchCase kSwitchCases[] = {
    { "as_the_launcher_starts_it",
        [](const HandedDown& h) -> std::vector<std::string> {
            return { kOpenGLProbeSwitch, Value(h.pipeWrite) };
        },
        false, true },
    { "no_handle", [](const HandedDown&) -> std::vector<std::string> { return { kOpenGLProbeSwitch }; },
        false, false },
    { "not_a_number",
        [](const HandedDown&) -> std::vector<std::string> {
            return { kOpenGLProbeSwitch, "pipe" };
        },
        false, false },
    { "past_any_handle",
        [](const HandedDown&) -> std::vector<std::string> {
            return { kOpenGLProbeSwitch, "18446744073709551616" };
        },
        false, false },
    { "no_such_handle",
        [](const HandedDown&) -> std::vector<std::string> {
            return { kOpenGLProbeSwitch, "65532" };
        },
        false, false },
    { "a_file",
        [](const HandedDown& h) -> std::vector<std::string> {
            return { kOpenGLProbeSwitch, Value(h.file) };
        },
        false, false },
    { "its_standard_output",
        [](const HandedDown& h) -> std::vector<std::string> {
            return { kOpenGLProbeSwitch, Value(h.pipeWrite) };
        },
        true, false },
    { "more_arguments",
        [](const HandedDown& h) -> std::vector<std::string> {
            return { kOpenGLProbeSwitch, Value(h.pipeWrite), "-win32" };
        },
        false, false },
};

class ProbeSwitch : public testing::TestWithParam<SwitchCase> { };

std::string ReadEnded(HANDLE pipe)
{
    DWORD available = 0;
    if (!::PeekNamedPipe(pipe, nullptr, 0, nullptr, &available, nullptr) || available == 0)
        return {};
    std::string bytes(available, '\0');
    DWORD read = 0;
    ::ReadFile(pipe, bytes.data(), available, &read, nullptr);
    bytes.resize(read);
    return bytes;
}

// The launcher beside its package, started with the probe's switch: it does no run (no folder, no viewer,
// no window left), and answers nothing but the pipe its parent hands down as it does.
TEST_P(ProbeSwitch, IsOfNoUseToAnyoneElse)
{
    const SwitchCase& c = GetParam();
    ViewerPackageBench bench(ViewerPackageOptions {});
    SECURITY_ATTRIBUTES inheritable { sizeof inheritable, nullptr, TRUE };
    HandedDown handles;
    ASSERT_TRUE(::CreatePipe(&handles.pipeRead, &handles.pipeWrite, &inheritable, 0));
    const fw::UniqueKernelHandle pipeRead(handles.pipeRead);
    fw::UniqueKernelHandle pipeWrite(handles.pipeWrite);
    ::SetHandleInformation(handles.pipeRead, HANDLE_FLAG_INHERIT, 0);
    const std::string filePath = bench.WorkingFolder() + "\\handed-down.txt";
    const fw::UniqueFileHandle file(::CreateFileA(filePath.c_str(), GENERIC_WRITE, FILE_SHARE_READ,
        &inheritable, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(file.IsValid());
    handles.file = file.Get();

    uidriver::WideStartOptions options = bench.StartOptions(c.args(handles));
    options.inherited = { handles.pipeWrite, handles.file };
    if (c.pipeIsStandardOutput)
        options.standardOutput = handles.pipeWrite;
    const auto started = uidriver::Process::Start(options);
    ASSERT_TRUE(started.Wait(kRunTimeout)) << "it did not end";
    pipeWrite.Reset();

    const std::string answer = ReadEnded(pipeRead.Get());
    if (c.answers) {
        const auto info = DecodeOpenGLAnswer(answer);
        ASSERT_TRUE(info.has_value()) << answer.size() << " bytes";
        EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(info->version.GetString()[0])))
            << info->version.GetString();
    } else {
        EXPECT_EQ(answer, "");
    }
    EXPECT_EQ(uidriver::ReadWholeFile(filePath), std::string());
    EXPECT_TRUE(uidriver::FindWindows({ "", "", started.Id() }).empty());
    EXPECT_FALSE(bench.ViewerReport().has_value());
    EXPECT_TRUE(bench.TemporaryContents().empty());
}

INSTANTIATE_TEST_SUITE_P(Starts, ProbeSwitch, testing::ValuesIn(kSwitchCases),
    [](const testing::TestParamInfo<SwitchCase>& info) { return std::string(info.param.name); });

} // namespace
