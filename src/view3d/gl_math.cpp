/*
 * Matrix, quaternion and vector arithmetic for column vectors, with matrices stored column by
 * column as OpenGL reads them. Angles become a quaternion, the quaternion becomes a matrix, and
 * Multiply chains matrices so that the right-hand one acts first. Inverse rests on the determinant
 * and cofactors, and the line test on the vector helpers. The functions return new values and
 * share no state.
 */
#include "view3d/gl_math.h"

#include <cmath>

namespace gl_math {

float Pi() { return 4.0f * std::atan(1.0f); }

Mat4 Zero() {
    Mat4 r;
    for (float& v : r.m) v = 0.0f;
    return r;
}

Mat4 Identity() {
    Mat4 r = Zero();
    r.m[0] = r.m[5] = r.m[10] = r.m[15] = 1.0f;
    return r;
}

Mat4 Translation(float x, float y, float z) {
    Mat4 r = Identity();
    r.m[12] = x;
    r.m[13] = y;
    r.m[14] = z;
    return r;
}

Mat4 Scale(float k) {
    Mat4 r = Identity();
    r.m[0] = r.m[5] = r.m[10] = k;
    return r;
}

// Multiply(Translation(1, 0, 0), Scale(2)) scales before it moves, so x = 3 becomes 7.
Mat4 Multiply(const Mat4& a, const Mat4& b) {
    Mat4 r;
    for (int c = 0; c < 4; ++c) {
        for (int row = 0; row < 4; ++row) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) sum += a.at(row, k) * b.at(k, c);
            r.at(row, c) = sum;
        }
    }
    return r;
}

// Angles are in radians. The product is a about y, times b about x, times c about z, so a point is
// turned by c first and by a last.
Quaternion QuaternionFromAngles(float a, float b, float c) {
    const float ha = a / 2, hb = b / 2, hc = c / 2;
    const float ca = std::cos(ha), sa = std::sin(ha);
    const float cb = std::cos(hb), sb = std::sin(hb);
    const float cc = std::cos(hc), sc = std::sin(hc);
    return Quaternion{ca * sb * cc + sa * cb * sc, sa * cb * cc - ca * sb * sc, ca * cb * sc - sa * sb * cc,
                      ca * cb * cc + sa * sb * sc};
}

Mat4 RotationMatrix(const Quaternion& q) {
    const float n = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
    // Dividing by the squared length spares the caller normalising: (0, 0, 2, 2) gives s = 0.25
    // and the same quarter turn about z as the unit quaternion. A zero quaternion gives the
    // identity.
    const float s = n > 0.0f ? 2.0f / n : 0.0f;
    const float x = q.x, y = q.y, z = q.z, w = q.w;
    const Mat4 r = {{1 - s * (y * y + z * z), s * (x * y + z * w), s * (x * z - y * w), 0,  //
                     s * (x * y - z * w), 1 - s * (x * x + z * z), s * (y * z + x * w), 0,  //
                     s * (x * z + y * w), s * (y * z - x * w), 1 - s * (x * x + y * y), 0,  //
                     0, 0, 0, 1}};
    return r;
}

namespace {

// The 3 x 3 minor without `row` and `column`.
float Minor(const Mat4& a, int row, int column) {
    float v[9];
    int k = 0;
    for (int c = 0; c < 4; ++c) {
        if (c == column) continue;
        for (int r = 0; r < 4; ++r) {
            if (r == row) continue;
            v[k++] = a.at(r, c);
        }
    }
    // v is column-major 3 x 3
    return v[0] * (v[4] * v[8] - v[7] * v[5]) - v[3] * (v[1] * v[8] - v[7] * v[2]) +
           v[6] * (v[1] * v[5] - v[4] * v[2]);
}

float Cofactor(const Mat4& a, int row, int column) {
    const float minor = Minor(a, row, column);
    return ((row + column) % 2 == 0) ? minor : -minor;
}

}  // namespace

float Determinant(const Mat4& a) {
    float det = 0.0f;
    for (int c = 0; c < 4; ++c) det += a.at(0, c) * Cofactor(a, 0, c);
    return det;
}

Mat4 Inverse(const Mat4& a) {
    const float det = Determinant(a);
    // Callers get the zero matrix for a determinant this small, not only for an exact 0:
    // Scale(0.0005f) has about 1.25e-10 and counts as singular.
    if (std::fabs(det) < 1e-9f) return Zero();
    Mat4 r;
    // The adjugate is the transposed cofactor matrix.
    for (int row = 0; row < 4; ++row)
        for (int c = 0; c < 4; ++c) r.at(row, c) = Cofactor(a, c, row) / det;
    return r;
}

Vec3 TransformPoint(const Mat4& a, const Vec3& p) {
    float out[4];
    for (int row = 0; row < 4; ++row)
        out[row] = a.at(row, 0) * p.x + a.at(row, 1) * p.y + a.at(row, 2) * p.z + a.at(row, 3);
    // With w = 0 there is nothing to divide by, so the undivided coordinates are returned.
    if (out[3] == 0.0f) return Vec3{out[0], out[1], out[2]};
    return Vec3{out[0] / out[3], out[1] / out[3], out[2] / out[3]};
}

Vec3 Sub(const Vec3& a, const Vec3& b) { return Vec3{a.x - b.x, a.y - b.y, a.z - b.z}; }

Vec3 Cross(const Vec3& a, const Vec3& b) {
    return Vec3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

float Dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// The Möller-Trumbore test for the line through m and o, without the distance along it, so hits
// behind m or beyond o count too. Swapping m and o changes which side of the triangle can be hit.
bool LineHitsTriangle(const Vec3& m, const Vec3& o, const Vec3& a, const Vec3& b, const Vec3& c) {
    const Vec3 r = Sub(o, m);
    const Vec3 e1 = Sub(b, a);
    const Vec3 e2 = Sub(c, a);
    const Vec3 p = Cross(r, e2);
    const float det = Dot(e1, p);
    // Drops lines parallel to the triangle and those that meet it from behind; a, b, c must run
    // counterclockwise as seen against the direction from m to o.
    if (det < 0.0001f) return false;
    const Vec3 t = Sub(m, a);
    // u and v stay multiplied by det, which saves a division, so the limit is det instead of 1.
    // For a = (0,0,0), b = (1,0,0), c = (0,1,0), m = (0.25,0.25,1), o = (0.25,0.25,0), det is 1
    // and u and v are 0.25: a hit. Points on an edge count as hits.
    const float u = Dot(t, p);
    if (u < 0.0f || u > det) return false;
    const Vec3 q = Cross(t, e1);
    const float v = Dot(r, q);
    return v >= 0.0f && u + v <= det;
}

}  // namespace gl_math
