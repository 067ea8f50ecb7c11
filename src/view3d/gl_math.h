#pragma once

// The small linear algebra of the 3D view, free of OpenGL and the toolkit:
// 4 x 4 float matrices stored column by column (OpenGL's layout) acting on
// column vectors, so that Multiply(a, b) applies b first. Angles are in
// radians. The renderer only loads what these functions return; picking
// and the tests use the same functions.

namespace gl_math {

struct Vec3 {
    float x = 0, y = 0, z = 0;
};

struct Mat4 {
    float m[16];  // element (row r, column c) is m[c * 4 + r]

    float& at(int row, int column) { return m[column * 4 + row]; }
    float at(int row, int column) const { return m[column * 4 + row]; }
};

// 4 x atan(1), as the game computes it everywhere.
float Pi();

Mat4 Zero();
Mat4 Identity();
Mat4 Translation(float x, float y, float z);
inline Mat4 Translation(const Vec3& v) { return Translation(v.x, v.y, v.z); }
// diag(k, k, k, 1)
Mat4 Scale(float k);
Mat4 Multiply(const Mat4& a, const Mat4& b);

// The rotation of the quaternion built from three angles a, b, c (half
// angles ha, hb, hc):
//   x = cos ha sin hb cos hc + sin ha cos hb sin hc
//   y = sin ha cos hb cos hc - cos ha sin hb sin hc
//   z = cos ha cos hb sin hc - sin ha sin hb cos hc
//   w = cos ha cos hb cos hc + sin ha sin hb sin hc
struct Quaternion {
    float x, y, z, w;
};
Quaternion QuaternionFromAngles(float a, float b, float c);
Mat4 RotationMatrix(const Quaternion& q);
inline Mat4 Rotation(float a, float b, float c) { return RotationMatrix(QuaternionFromAngles(a, b, c)); }

float Determinant(const Mat4& a);
// Adjugate over determinant; the zero matrix when |det| < 1e-9, so that a
// degenerate matrix never yields infinities.
Mat4 Inverse(const Mat4& a);

// The full matrix applied to (p, 1), divided by the resulting w. A w of 0
// (a point at infinity) gives the undivided coordinates.
Vec3 TransformPoint(const Mat4& a, const Vec3& p);

Vec3 Sub(const Vec3& a, const Vec3& b);
Vec3 Cross(const Vec3& a, const Vec3& b);
float Dot(const Vec3& a, const Vec3& b);

// Whether the line through m and o crosses the triangle (a, b, c) from its
// front (counter-clockwise side); where along the line is not checked.
bool LineHitsTriangle(const Vec3& m, const Vec3& o, const Vec3& a, const Vec3& b, const Vec3& c);

}  // namespace gl_math
