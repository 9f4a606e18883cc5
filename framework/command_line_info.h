#pragma once
// CCommandLineInfo: receives the program's arguments one at a time from CWinApp::ParseCommandLine.
// This framework acts on no start-up command of its own; an application overrides ParseParam to read
// the switches it knows.
#include <windows.h>

class CCommandLineInfo {
public:
    CCommandLineInfo() = default;
    CCommandLineInfo(const CCommandLineInfo&) = delete;
    CCommandLineInfo& operator=(const CCommandLineInfo&) = delete;
    virtual ~CCommandLineInfo() = default;

    // pszParam: the argument without its leading "-" or "/"; bFlag: it had one; bLast: it is the last.
    virtual void ParseParam(const char* pszParam, BOOL bFlag, BOOL bLast) = 0;
};

namespace fw {

// Hands argv[1..argc) to info.ParseParam: a leading "-" or "/" is dropped once and sets bFlag.
void ParseArguments(CCommandLineInfo& info, int argc, const char* const* argv);

} // namespace fw
