#pragma once
// One run of the producer: the package under a temporary name, checked, then renamed into place.
#include "options.h"
#include "password_source.h"

// Exit codes of the producer.
enum ExitCode : int { kDone = 0, kFailed = 1, kBadCommandLine = 2, kInterrupted = 3 };

ExitCode BuildPackage(const Options& options, const PasswordChoice& password);
