#pragma once
// The data profile shipped in the package: four counts that describe the viewer's data set.
#include <cstdint>

struct DataProfileCounts {
    std::int64_t allCount = 0;            // points of the point cloud ("PCTree", "AllCount")
    std::int64_t tinCount = 0;            // triangulated networks ("Surface", "TinCount")
    std::int64_t meshCount = 0;           // meshes ("Doryo", "MeshCount")
    std::int64_t orthoImageDataCount = 0; // ortho images ("OrthoImage", "OrthoImageDataCount")
};

// The counts of the INI file at `path`; all zero when the path is empty, missing or a folder. A
// missing key or an empty value counts 0.
DataProfileCounts ReadDataProfile(const char* path);

// A profile value as a signed decimal: leading white space and one sign allowed, reading stops at the
// first other character, and values beyond 64 bits stay at the nearest limit.
std::int64_t ParseProfileCount(const char* text);
