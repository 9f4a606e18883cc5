#pragma once
// The producer's command line.
#include "base/cstring.h"

enum class Command { Pack, Test, List };

struct Options {
    Command command = Command::Pack;
    CString package; // the package to test or list
    CStringArray inputs;
    CString output = "OFView.qpk";
    int level = 6;
    bool recurse = true;
    bool reproducible = false; // or SOURCE_DATE_EPOCH in the environment
    CString passwordFile; // empty: the environment or the built-in password
    bool help = false;
};

// Parses argv[1..]; false with a message in `error` when the command line is not understood.
bool ParseOptions(int argc, char** argv, Options& options, CString& error);

const char* UsageText();
