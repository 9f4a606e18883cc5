#pragma once
// A package read on a thread of its own while this thread shows on the console how far it has come.
#include "package_check.h"
#include "progress_line.h"

// ReadPackage of the package's data; `verb` says what the line calls the reading ("checked", "tested").
PackageReport ReadPackageWatched(
    const char* path, const char* password, ProgressLine& line, const char* verb);
