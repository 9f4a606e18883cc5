/*
 * Keeps the camera as a target, a distance and two angles, and works out the eye position from
 * them whenever it is needed. Frame sets the scale through the cloud's radius, which then bounds
 * the zoom and places the far plane, so it belongs before the drags and draws.
 */
#include "orbit_camera.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kFieldOfView = 0.785398f; // 45 degrees
constexpr float kRadiansPerPixel = 0.008f;
constexpr float kWheelNotch = 120; // WHEEL_DELTA
constexpr float kMaxPitch = 1.55f; // just short of straight down, where "up" would be undefined

} // namespace

void OrbitCamera::Frame(Vec3 centre, float radius)
{
    target_ = centre;
    // The floor keeps the distance above zero for a cloud of a single point.
    radius_ = std::max(radius, 0.001f);
    distance_ = radius_ * 1.6f;
    yaw_ = -2.2f;
    pitch_ = 0.5f;
}

void OrbitCamera::Orbit(int dxPixels, int dyPixels)
{
    yaw_ -= dxPixels * kRadiansPerPixel;
    pitch_ = std::clamp(pitch_ + dyPixels * kRadiansPerPixel, -kMaxPitch, kMaxPitch);
}

void OrbitCamera::Pan(int dxPixels, int dyPixels, int viewportHeight)
{
    const Vec3 forward = Normalized(target_ - Eye());
    const Vec3 side = Normalized(Cross(forward, { 0, 0, 1 }));
    const Vec3 upward = Cross(side, forward);
    // World units one pixel covers at the target's depth: a 600 pixel high view gives about 724
    // pixels per unit at distance 1, so at distance 100 a pixel is about 0.138 units.
    const float unitsPerPixel = distance_ / PixelsPerUnitAtDistanceOne(std::max(viewportHeight, 1));
    target_ = target_ - side * (dxPixels * unitsPerPixel) + upward * (dyPixels * unitsPerPixel);
}

void OrbitCamera::Zoom(int wheelDelta)
{
    // The divisor is a float, so a delta of 60 counts as half a notch; each full positive notch
    // multiplies the distance by 0.85.
    const float notches = wheelDelta / kWheelNotch;
    distance_ = std::clamp(distance_ * std::pow(0.85f, notches), radius_ * 0.01f, radius_ * 20);
}

Mat4 OrbitCamera::ViewProjection(int width, int height) const
{
    const float aspect = static_cast<float>(std::max(width, 1)) / std::max(height, 1);
    const float nearPlane = distance_ * 0.01f;
    const float farPlane = distance_ + radius_ * 4;
    return Perspective(kFieldOfView, aspect, nearPlane, farPlane) * LookAt(Eye(), target_, { 0, 0, 1 });
}

float OrbitCamera::PixelsPerUnitAtDistanceOne(int viewportHeight)
{
    return viewportHeight / (2 * std::tan(kFieldOfView / 2));
}

Vec3 OrbitCamera::Eye() const
{
    const Vec3 direction { std::cos(pitch_) * std::cos(yaw_), std::cos(pitch_) * std::sin(yaw_),
        std::sin(pitch_) };
    return target_ + direction * distance_;
}
