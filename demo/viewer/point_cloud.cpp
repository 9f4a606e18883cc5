/*
 * Turns the bytes of a point file into vertices and a bounding sphere. LoadPointCloud reads the
 * whole file into memory and hands it to ParsePointCloud, which checks the magic and the exact
 * size before it decodes a record. Bound runs last, over points already known to be finite, and
 * derives centre and radius from their box. A failure comes back as false with a reason, to which
 * the loader appends the path.
 */
#include "point_cloud.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

namespace {

constexpr char kMagic[4] = { 'O', 'F', 'P', 'C' };
constexpr std::size_t kHeaderSize = 8;
constexpr std::size_t kRecordSize = 15;

std::uint32_t ReadUint32(const unsigned char* p)
{
    // The top byte is widened before the shift: as an int, a value of 128 or more shifted by 24
    // would reach the sign bit.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

float ReadFloat(const unsigned char* p)
{
    const std::uint32_t bits = ReadUint32(p);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

void Bound(PointCloud& cloud)
{
    Vec3 low { 1e30f, 1e30f, 1e30f };
    Vec3 high { -1e30f, -1e30f, -1e30f };
    for (const CloudVertex& v : cloud.points) {
        low = { std::min(low.x, v.x), std::min(low.y, v.y), std::min(low.z, v.z) };
        high = { std::max(high.x, v.x), std::max(high.y, v.y), std::max(high.z, v.z) };
    }
    // Without points the start values are still inverted, so a zero box replaces them; the centre
    // is then the origin and the radius 1.
    if (cloud.points.empty())
        low = high = {};
    cloud.centre = (low + high) * 0.5f;
    const Vec3 half = (high - low) * 0.5f;
    // Half the box diagonal: half sides of 3, 4 and 0 give 5. The floor of 1 keeps a single point
    // from having a sphere of radius zero.
    cloud.radius = std::max(std::sqrt(Dot(half, half)), 1.0f);
}

} // namespace

bool ParsePointCloud(const std::string& bytes, PointCloud& cloud, std::string& error)
{
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    if (bytes.size() < kHeaderSize || std::memcmp(data, kMagic, sizeof kMagic) != 0) {
        error = "not a point file";
        return false;
    }
    const std::uint64_t count = ReadUint32(data + 4);
    // The 64-bit count keeps the product from wrapping; two points need exactly 38 bytes. Checking
    // before the resize means that a false count cannot demand a huge allocation.
    if (bytes.size() != kHeaderSize + count * kRecordSize) {
        error = "the point file's size does not match its point count";
        return false;
    }
    cloud.points.resize(count);
    const unsigned char* record = data + kHeaderSize;
    for (CloudVertex& v : cloud.points) {
        v = { ReadFloat(record), ReadFloat(record + 4), ReadFloat(record + 8), record[12], record[13],
            record[14], 0 };
        // One NaN or infinity would spoil the bounds. The points decoded so far are dropped, while
        // centre and radius keep their former values.
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) {
            error = "the point file holds a coordinate that is not a number";
            cloud.points.clear();
            return false;
        }
        record += kRecordSize;
    }
    Bound(cloud);
    return true;
}

bool LoadPointCloud(const std::string& path, PointCloud& cloud, std::string& error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open " + path;
        return false;
    }
    const std::string bytes { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
    if (!ParsePointCloud(bytes, cloud, error)) {
        error += ": " + path;
        return false;
    }
    return true;
}
