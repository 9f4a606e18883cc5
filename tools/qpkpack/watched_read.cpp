#include "watched_read.h"

#include "progress_meter.h"

#include <windows.h>

#include <exception>
#include <thread>

PackageReport ReadPackageWatched(const char* path, const char* password, ProgressLine& line, const char* verb)
{
    ReadProgress progress;
    PackageReport report;
    std::atomic<bool> finished { false };
    std::thread reading([&] {
        try {
            report = ReadPackage(
                path, password, ReadDepth::Data, [](const EntryReport&) {}, &progress);
        } catch (const std::exception&) {
            report.problem = "cannot be read: not enough memory";
        }
        finished = true;
    });
    ProgressMeter meter(line, verb, 0);
    while (!finished) {
        ::Sleep(100);
        meter.SetTotal(progress.total);
        meter.Show(progress.done, path);
    }
    reading.join();
    return report;
}
