/*
 * Gives the launcher's steps their fixed wording as compile-time constants, which a failure
 * carries to the log.
 */
#pragma once
// The failure words of the launcher's own steps.
#include "failure/extraction_failure.h"

// Serves as a scope for the constants and holds no data of its own. FailureLogText puts the words
// after "step: ", as in "step: find the package", so a new entry should be a bare verb phrase too.
struct LaunchStep {
    static constexpr FailureStep CheckRunningViewer { "check for a running viewer" };
    static constexpr FailureStep CheckRunningLauncher { "check for another launcher" };
    static constexpr FailureStep FindLauncherFolder { "find the launcher's folder" };
    static constexpr FailureStep FindPackage { "find the package" };
    static constexpr FailureStep MeasurePackage { "measure the package" };
    static constexpr FailureStep FindTemporaryFolder { "find the temporary folder" };
    static constexpr FailureStep MakeAccessList { "make the extraction folder's access list" };
    static constexpr FailureStep MakeExtractionFolder { "make the extraction folder" };
    static constexpr FailureStep StartViewer { "start the viewer" };
    static constexpr FailureStep WaitForViewer { "wait for the viewer" };
    static constexpr FailureStep DeleteExtractionFolder { "delete the extraction folder" };
    static constexpr FailureStep StartWorker { "start the extraction" };
};
