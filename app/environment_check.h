#pragma once
// The machine against the viewer's needs, before anything is extracted: the data profile the check
// reads, pulled out of the package alone, and the check itself.
#include "envcheck/opengl_probe.h"
#include "framework/cstring.h"
#include "framework/wnd.h"

#include <functional>
#include <memory>

struct PackageDirectory;

// The data profile, extracted alone before the environment check reads it.

// Extracts the profile entry of the package below destination (which ends in a backslash) and returns the
// path where the profile belongs, whether or not it could be extracted: the check decides what a missing
// profile means.
CString ExtractProfile(const CString& packagePath, const CString& destination,
    std::shared_ptr<const PackageDirectory> directory = nullptr);

// The machine against the viewer's needs, before anything is extracted.

// Runs every probe without a window (OpenGL for testWindow, the hidden progress dialog, through the
// probe started earlier, whose one answer serves both runs of the probes); when one of them finds
// something, shows the check dialog. profilePath is asked for only for the 32-bit viewer, once the probes
// before the data limits' have run: the profile may still be being extracted until then. True when the run
// may go on: all passed, or the user pressed Start.
bool PassesEnvironmentCheck(
    bool useWin32Viewer, const std::function<CString()>& profilePath, CWnd* testWindow, OpenGLProbe& openGL);
