// Column-major 4 x 4 matrices for the draw lists: object-to-world from a transform, products,
// and the normal matrix. No GL here, so tests and the frame builder can use it.
#pragma once

#include <array>

#include "host/core/Math.h"

namespace host::gl {

using Mat4 = std::array<float, 16>;
using Mat3 = std::array<float, 9>;

inline Mat4 identity4() {
    return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
}

inline Mat4 multiply(const Mat4& a, const Mat4& b) {
    Mat4 r{};
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += a[k * 4 + row] * b[c * 4 + k];
            r[c * 4 + row] = s;
        }
    return r;
}

// Translation, then rotation, then scale, as a transform places its children.
inline Mat4 fromTrs(Vector3 t, Quaternion q, Vector3 s) {
    const float x = q.x, y = q.y, z = q.z, w = q.w;
    const float r00 = 1 - 2 * (y * y + z * z), r01 = 2 * (x * y - z * w), r02 = 2 * (x * z + y * w);
    const float r10 = 2 * (x * y + z * w), r11 = 1 - 2 * (x * x + z * z), r12 = 2 * (y * z - x * w);
    const float r20 = 2 * (x * z - y * w), r21 = 2 * (y * z + x * w), r22 = 1 - 2 * (x * x + y * y);
    return {r00 * s.x, r10 * s.x, r20 * s.x, 0, r01 * s.y, r11 * s.y, r21 * s.y, 0,
            r02 * s.z, r12 * s.z, r22 * s.z, 0, t.x,       t.y,       t.z,       1};
}

inline Vector3 transformPoint(const Mat4& m, Vector3 p) {
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12],
            m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

// The inverse transpose of the upper 3 x 3, so that normals stay square to scaled surfaces.
// A squashed matrix (a scale of 0) gives the plain upper 3 x 3.
inline Mat3 normalMatrix(const Mat4& m) {
    const float a = m[0], b = m[4], c = m[8];
    const float d = m[1], e = m[5], f = m[9];
    const float g = m[2], h = m[6], i = m[10];
    // Cofactors C(row, column) of the rows (a b c), (d e f), (g h i).
    const float c00 = e * i - f * h, c01 = -(d * i - f * g), c02 = d * h - e * g;
    const float c10 = -(b * i - c * h), c11 = a * i - c * g, c12 = -(a * h - b * g);
    const float c20 = b * f - c * e, c21 = -(a * f - c * d), c22 = a * e - b * d;
    const float det = a * c00 + b * c01 + c * c02;
    if (std::fabs(det) < 1e-12f) return {a, d, g, b, e, h, c, f, i};
    const float s = 1 / det;
    // The inverse transpose is the cofactor matrix over the determinant; stored by columns.
    return {c00 * s, c10 * s, c20 * s, c01 * s, c11 * s, c21 * s, c02 * s, c12 * s, c22 * s};
}

}  // namespace host::gl
