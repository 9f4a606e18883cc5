#pragma once
// The data profile, extracted alone before the environment check reads it.
#include "framework/cstring.h"

// Extracts the profile entry of the package below destination (which ends in a backslash) and returns the
// path where the profile belongs, whether or not it could be extracted: the check decides what a missing
// profile means.
CString ExtractProfile(const CString& packagePath, const CString& destination);
