#pragma once
// The little linear algebra a viewer needs: 3-vectors and column-major 4x4 matrices as OpenGL takes them.
#include <array>

struct Vec3 {
    float x = 0, y = 0, z = 0;
};

inline Vec3 operator+(Vec3 a, Vec3 b) { return { a.x + b.x, a.y + b.y, a.z + b.z }; }
inline Vec3 operator-(Vec3 a, Vec3 b) { return { a.x - b.x, a.y - b.y, a.z - b.z }; }
inline Vec3 operator*(Vec3 a, float s) { return { a.x * s, a.y * s, a.z * s }; }
Vec3 Cross(Vec3 a, Vec3 b);
float Dot(Vec3 a, Vec3 b);
Vec3 Normalized(Vec3 v);

using Mat4 = std::array<float, 16>;

Mat4 operator*(const Mat4& a, const Mat4& b);
Mat4 Perspective(float verticalFieldOfView, float aspect, float nearPlane, float farPlane);
Mat4 LookAt(Vec3 eye, Vec3 target, Vec3 up);
