#pragma once
// A camera that circles a target point with z up: left drag turns it, right drag moves the target in
// the view plane, the wheel changes the distance.
#include "matrix.h"

class OrbitCamera {
public:
    // Looks at the centre of a cloud of the given radius from a raised three-quarter view.
    void Frame(Vec3 centre, float radius);

    void Orbit(int dxPixels, int dyPixels);
    void Pan(int dxPixels, int dyPixels, int viewportHeight);
    void Zoom(int wheelDelta);

    Mat4 ViewProjection(int width, int height) const;
    // Screen pixels per world unit at distance 1, for sizing points by distance.
    static float PixelsPerUnitAtDistanceOne(int viewportHeight);

private:
    Vec3 Eye() const;

    Vec3 target_;
    float radius_ = 1;
    float distance_ = 3;
    float yaw_ = 0;
    float pitch_ = 0;
};
