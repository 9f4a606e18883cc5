#pragma once
// The machine against the viewer's needs, before the viewer is started: the data profile the check
// reads, pulled out of the package first, and the check itself.
#include "envcheck/opengl_probe.h"
#include "base/cstring.h"
#include "framework/wnd.h"

#include <functional>
#include <memory>

struct PackageDirectory;

// The data profile, extracted first: the environment check reads it.

struct ExtractedProfile {
    // Where the profile belongs, whether or not it could be extracted: the check decides what a missing
    // profile means.
    CString path;
    // False: nothing of it is left there either.
    bool whole = false;
};

// Extracts the profile entry of the package below destination (which ends in a backslash).
ExtractedProfile ExtractProfile(const CString& packagePath, const CString& destination,
    std::shared_ptr<const PackageDirectory> directory = nullptr);

// The machine against the viewer's needs.

// Runs every probe without a window (OpenGL for testWindow, the hidden progress dialog, through the
// probe started earlier, whose one answer serves both runs of the probes); when one of them finds
// something, shows the check dialog. profilePath is asked for only for the 32-bit viewer, once the probes
// before the data limits' have run: the profile may still be being extracted until then. True when the run
// may go on: all passed, or the user pressed Start.
[[nodiscard]] bool PassesEnvironmentCheck(
    bool useWin32Viewer, const std::function<CString()>& profilePath, CWnd* testWindow, OpenGLProbe& openGL);
