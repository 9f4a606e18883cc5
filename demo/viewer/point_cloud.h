#pragma once
// The point file the viewer shows, "DataF\points.bin":
//   bytes 0-3   "OFPC"
//   bytes 4-7   point count N, unsigned 32-bit little-endian
//   then N records of 15 bytes: x, y, z as 32-bit little-endian IEEE floats (metres, z up),
//   then red, green, blue as one byte each.
// Nothing follows the last record.
#include "matrix.h"

#include <cstdint>
#include <string>
#include <vector>

// One point as the GPU takes it: 16 bytes, colour padded to four bytes.
struct CloudVertex {
    float x, y, z;
    std::uint8_t r, g, b, pad;
};
static_assert(sizeof(CloudVertex) == 16);

struct PointCloud {
    std::vector<CloudVertex> points;
    Vec3 centre;
    float radius = 1; // of the bounding sphere around centre
};

// Reads a point file; false with a reason in error when it is missing or malformed.
bool LoadPointCloud(const std::string& path, PointCloud& cloud, std::string& error);
// Parses the bytes of a point file.
bool ParsePointCloud(const std::string& bytes, PointCloud& cloud, std::string& error);
