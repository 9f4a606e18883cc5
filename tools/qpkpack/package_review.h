#pragma once
// The producer's read-only commands on a finished package.
#include "package_build.h"

// Reads every entry as the launcher would and reports each problem; kFailed when there is any.
ExitCode TestPackage(const CString& package, const PasswordChoice& password);

// Prints each entry with its sizes; kFailed when the package cannot be read.
ExitCode ListPackage(const CString& package);
