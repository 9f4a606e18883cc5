#pragma once
// The built launcher's resources, read as data: the bytes of one resource in one language.
#include "base/unique_handle.h"

#include <windows.h>

#include <vector>

class ExeResources {
public:
    ExeResources();

    HMODULE Module() const { return module_.Get(); }

    // The bytes of the resource of a numbered type (RT_DIALOG, ...), or empty if the executable has no such
    // resource in that language.
    std::vector<BYTE> Find(LPCSTR type, WORD id, WORD language) const;

private:
    fw::UniqueModule module_;
};

// Path of the built OFViewOpen.exe as this program sees it.
const char* ExePath();
