/*
 * Vector products and the view and projection matrices for the camera, stored by column: element
 * (row, column) is at column * 4 + row.
 */
#include "matrix.h"

#include <cmath>

Vec3 Cross(Vec3 a, Vec3 b) { return { a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x }; }

float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

Vec3 Normalized(Vec3 v)
{
    const float length = std::sqrt(Dot(v, v));
    // A zero vector comes back unchanged rather than divided by zero.
    return length > 0 ? v * (1.0f / length) : v;
}

// The product applies b first, then a, so a projection goes on the left of a view.
Mat4 operator*(const Mat4& a, const Mat4& b)
{
    Mat4 r {};
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row)
            for (int k = 0; k < 4; ++k)
                r[column * 4 + row] += a[k * 4 + row] * b[column * 4 + k];
    return r;
}

// Depth maps to -1 at the near plane and 1 at the far one: with planes 1 and 3, m[10] is -2 and
// m[14] is -3, so z = -3 gives (6 - 3) / 3 = 1.
Mat4 Perspective(float verticalFieldOfView, float aspect, float nearPlane, float farPlane)
{
    const float f = 1.0f / std::tan(verticalFieldOfView / 2);
    Mat4 m {};
    m[0] = f / aspect;
    m[5] = f;
    m[10] = (farPlane + nearPlane) / (nearPlane - farPlane);
    m[11] = -1;
    m[14] = 2 * farPlane * nearPlane / (nearPlane - farPlane);
    return m;
}

Mat4 LookAt(Vec3 eye, Vec3 target, Vec3 up)
{
    const Vec3 forward = Normalized(target - eye);
    const Vec3 side = Normalized(Cross(forward, up));
    const Vec3 upward = Cross(side, forward);
    return { side.x, upward.x, -forward.x, 0, side.y, upward.y, -forward.y, 0, side.z, upward.z, -forward.z,
        0, -Dot(side, eye), -Dot(upward, eye), Dot(forward, eye), 1 };
}
