// Times one whole run of the real launcher beside a package of the test viewer, phase by phase: from its
// start to the progress dialog shown (and how much of that the extraction already ran beside the check),
// the rest of the extraction until the dialog hides, the viewer's start,
// the hand-over of the foreground once the viewer's window shows, the launcher's processor share while the
// viewer loads, and the clean-up after the viewer ends. The test viewer reports its own moments on the
// performance counter, one clock for every process. Prints one line of seconds (share: fraction of a core).
// With --minimal, times a minimal window program's start to its window instead.
#include "bench/bench_clock.h"
#include "bench/process_cpu.h"
#include "launch/launch_names.h"
#include "base/unique_handle.h"
#include "res/resource.h"

#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

// Fine enough for phases of a tenth of a second and more; rare enough to leave the cores to the launcher.
constexpr DWORD kPollMs = 5;
constexpr double kPhaseLimitSeconds = 900;
// The processor share is taken inside the viewer's loading, clear of its start and of its window.
constexpr double kLoadingMarginSeconds = 0.25;
constexpr char kViewerWindowClass[] = "OFViewTestViewer";

struct Failure {
    std::string what;
};

// Polls until probe gives a value; fails when the launcher ended first or the time is up.
template <typename Probe> auto PollFor(HANDLE launcher, const char* what, Probe probe)
{
    const double start = bench::Now();
    for (;;) {
        if (auto value = probe())
            return *value;
        if (::WaitForSingleObject(launcher, kPollMs) != WAIT_TIMEOUT)
            throw Failure { std::string("the launcher ended before ") + what };
        if (bench::Now() - start > kPhaseLimitSeconds)
            throw Failure { std::string("no ") + what + " in time" };
    }
}

struct DialogSearch {
    DWORD process;
    HWND progress;
    bool otherDialog;
};

BOOL CALLBACK FindLauncherDialog(HWND window, LPARAM param)
{
    auto& search = *reinterpret_cast<DialogSearch*>(param);
    DWORD owner = 0;
    char className[16] = "";
    ::GetWindowThreadProcessId(window, &owner);
    if (owner != search.process || !::IsWindowVisible(window) || !::GetClassNameA(window, className, 16)
        || std::string(className) != "#32770")
        return TRUE;
    if (::GetDlgItem(window, IDC_PROGRESS))
        search.progress = window;
    else
        search.otherDialog = true;
    return search.progress ? FALSE : TRUE;
}

std::optional<HWND> VisibleProgressDialog(DWORD launcher)
{
    DialogSearch search { launcher, nullptr, false };
    ::EnumWindows(FindLauncherDialog, reinterpret_cast<LPARAM>(&search));
    if (search.otherDialog)
        throw Failure {
            "the launcher showed another dialog (its check dialog or a message): the bench needs a "
            "machine that passes the checks"
        };
    return search.progress ? std::optional<HWND>(search.progress) : std::nullopt;
}

// True once the extraction folder holds an entry besides the run's marker: the extraction has begun.
bool ExtractionBegun(const std::string& extractionFolder)
{
    WIN32_FIND_DATAA found {};
    const HANDLE search = ::FindFirstFileA((extractionFolder + "\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return false;
    bool begun = false;
    do {
        const std::string name = found.cFileName;
        begun = name != "." && name != ".." && name != kRunMarkerName;
    } while (!begun && ::FindNextFileA(search, &found));
    ::FindClose(search);
    return begun;
}

std::map<std::string, std::string> ReadReport(const std::string& path)
{
    std::map<std::string, std::string> report;
    std::ifstream file(path);
    for (std::string line; std::getline(file, line);) {
        const auto equals = line.find('=');
        if (equals != std::string::npos)
            report[line.substr(0, equals)] = line.substr(equals + 1);
    }
    return report;
}

// A moment the viewer reported, in seconds on the performance counter; nothing before it happened.
std::optional<double> ReportedMoment(const std::string& reportPath, const char* key)
{
    const auto report = ReadReport(reportPath);
    const auto value = report.find(key);
    if (value == report.end() || value->second == "0")
        return std::nullopt;
    return std::strtod(value->second.c_str(), nullptr) / 1e6;
}

void WaitUntil(double moment)
{
    const double now = bench::Now();
    if (moment > now)
        ::Sleep(static_cast<DWORD>((moment - now) * 1000));
}

struct Settings {
    std::string launcher;
    std::string temporaryFolder;
    std::string report;
    double viewerDelaySeconds;
};

struct Phases {
    double dialogShown;
    // Of dialogShown, the time the extraction ran beside the check (whose longest part is the OpenGL probe).
    double overlap;
    double extraction;
    double viewerStart;
    double viewerLoading;
    double foreground;
    double launchUpToViewer;
    double loadingShare;
    double cleanUp;
    // MB; -1 when the system does not tell.
    double peakWorkingSet;
    double workingSet;
};

// A process's working set and its peak so far, in MB; -1 when the system does not tell.
struct WorkingSet {
    double peak = -1;
    double now = -1;
};

// Read while the viewer runs: the extraction, the largest user of memory, is over, and what the launcher
// still holds it holds for as long as the viewer runs.
WorkingSet WorkingSetMegabytes(HANDLE process)
{
    PROCESS_MEMORY_COUNTERS counters {};
    counters.cb = sizeof counters;
    if (!::K32GetProcessMemoryInfo(process, &counters, sizeof counters))
        return {};
    return { static_cast<double>(counters.PeakWorkingSetSize) / (1 << 20),
        static_cast<double>(counters.WorkingSetSize) / (1 << 20) };
}

PROCESS_INFORMATION Start(const std::string& program)
{
    std::vector<char> commandLine(program.begin(), program.end());
    commandLine.push_back('\0');
    STARTUPINFOA startup {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION started {};
    if (!::CreateProcessA(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
            &startup, &started))
        throw Failure { "cannot start " + program };
    return started;
}

struct WindowSearch {
    DWORD process;
    HWND window;
};

BOOL CALLBACK FindVisibleWindow(HWND window, LPARAM param)
{
    auto& search = *reinterpret_cast<WindowSearch*>(param);
    DWORD owner = 0;
    ::GetWindowThreadProcessId(window, &owner);
    if (owner != search.process || !::IsWindowVisible(window))
        return TRUE;
    search.window = window;
    return FALSE;
}

// A minimal window program's start to its window shown, and its peak working set: what any program
// with a window costs under this system.
void TimeMinimalWindow(const std::string& program)
{
    const double start = bench::Now();
    const PROCESS_INFORMATION started = Start(program);
    const fw::UniqueKernelHandle process(started.hProcess);
    const fw::UniqueKernelHandle thread(started.hThread);
    const HWND window = PollFor(process.Get(), "minimal window", [&] {
        WindowSearch search { started.dwProcessId, nullptr };
        ::EnumWindows(FindVisibleWindow, reinterpret_cast<LPARAM>(&search));
        return search.window ? std::optional<HWND>(search.window) : std::nullopt;
    });
    const double shown = bench::Now();
    const WorkingSet memory = WorkingSetMegabytes(process.Get());
    ::PostMessageA(window, WM_CLOSE, 0, 0);
    ::WaitForSingleObject(process.Get(), INFINITE);
    std::printf("window_shown %.3f peak_working_set_mb %.1f working_set_mb %.1f\n", shown - start,
        memory.peak, memory.now);
}

Phases TimeOneRun(const Settings& settings)
{
    ::SetEnvironmentVariableA("TMP", settings.temporaryFolder.c_str());
    ::SetEnvironmentVariableA("TEMP", settings.temporaryFolder.c_str());
    ::SetEnvironmentVariableA("OFVIEW_TEST_VIEWER_REPORT", settings.report.c_str());
    ::DeleteFileA(settings.report.c_str());

    const double start = bench::Now();
    const PROCESS_INFORMATION started = Start(settings.launcher);
    const fw::UniqueKernelHandle launcher(started.hProcess);
    const fw::UniqueKernelHandle launcherThread(started.hThread);

    const std::string extractionFolder = settings.temporaryFolder + "\\" + kExtractionFolderName;
    std::optional<double> extractionBegan;
    const HWND dialog = PollFor(launcher.Get(), "progress dialog", [&] {
        if (!extractionBegan && ExtractionBegun(extractionFolder))
            extractionBegan = bench::Now();
        return VisibleProgressDialog(started.dwProcessId);
    });
    const double dialogShown = bench::Now();
    const bench::ProcessCpu launcherCpu(launcher.Get(), settings.launcher);
    PollFor(launcher.Get(), "end of the extraction",
        [&] { return ::IsWindowVisible(dialog) ? std::nullopt : std::optional<bool>(true); });
    const double extracted = bench::Now();

    const double viewerStarted
        = PollFor(launcher.Get(), "viewer", [&] { return ReportedMoment(settings.report, "started_us"); });
    const auto cpuBefore = launcherCpu.Seconds();
    const double sampledBefore = bench::Now();
    WaitUntil(viewerStarted + settings.viewerDelaySeconds - kLoadingMarginSeconds);
    const auto cpuAfter = launcherCpu.Seconds();
    const double sampledAfter = bench::Now();
    const double foreground = PollFor(launcher.Get(), "viewer window in front",
        [&] { return ReportedMoment(settings.report, "foreground_us"); });
    const auto shown = ReportedMoment(settings.report, "shown_us");
    const WorkingSet memory = WorkingSetMegabytes(launcher.Get());

    if (!shown)
        throw Failure { "the viewer reported no window" };
    const HWND viewerWindow = ::FindWindowA(kViewerWindowClass, nullptr);
    DWORD viewerId = 0;
    ::GetWindowThreadProcessId(viewerWindow, &viewerId);
    const fw::UniqueKernelHandle viewer(::OpenProcess(SYNCHRONIZE, FALSE, viewerId));
    if (!viewer)
        throw Failure { "the viewer's window is not there" };
    ::PostMessageA(viewerWindow, WM_CLOSE, 0, 0);
    ::WaitForSingleObject(viewer.Get(), INFINITE);
    const double viewerEnded = bench::Now();
    if (::WaitForSingleObject(launcher.Get(), static_cast<DWORD>(kPhaseLimitSeconds * 1000)) != WAIT_OBJECT_0)
        throw Failure { "the launcher did not end after the viewer" };
    const double ended = bench::Now();

    const bool sampled = cpuBefore && cpuAfter && sampledAfter > sampledBefore;
    const double overlap
        = extractionBegan ? std::max(0.0, std::min(dialogShown, extracted) - *extractionBegan) : 0;
    return Phases { dialogShown - start, overlap, extracted - dialogShown, viewerStarted - extracted,
        *shown - viewerStarted, foreground - *shown, viewerStarted - start + foreground - *shown,
        sampled ? (*cpuAfter - *cpuBefore) / (sampledAfter - sampledBefore) : -1, ended - viewerEnded,
        memory.peak, memory.now };
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 5 && !(argc == 3 && std::string(argv[1]) == "--minimal")) {
        std::fprintf(stderr,
            "usage: launch_bench <launcher beside its package> <temporary folder> "
            "<viewer report file> <viewer's loading time in ms>\n"
            "       launch_bench --minimal <minimal window program>\n");
        return 2;
    }
    try {
        if (argc == 3) {
            TimeMinimalWindow(argv[2]);
            return 0;
        }
        const Phases p = TimeOneRun({ argv[1], argv[2], argv[3], std::atof(argv[4]) / 1000 });
        std::printf(
            "dialog_shown %.3f overlap %.3f extraction %.3f viewer_start %.3f viewer_loading %.3f foreground "
            "%.3f "
            "launch %.3f loading_share %.4f clean_up %.3f peak_working_set_mb %.1f working_set_mb %.1f\n",
            p.dialogShown, p.overlap, p.extraction, p.viewerStart, p.viewerLoading, p.foreground,
            p.launchUpToViewer, p.loadingShare, p.cleanUp, p.peakWorkingSet, p.workingSet);
        return 0;
    } catch (const Failure& failure) {
        std::fprintf(stderr, "launch_bench: %s\n", failure.what.c_str());
        return 1;
    }
}
