// A 2D affine map (rotation, scale, shear, translation), for the GUI matrix and the UI layout.
#pragma once

#include <cmath>

#include "host/core/Math.h"

namespace host {

// x' = a x + c y + tx, y' = b x + d y + ty.
struct Affine2 {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    constexpr bool operator==(const Affine2&) const = default;

    Vector2 apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Vector2 applyVector(Vector2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    // (this * o) applies o first, then this.
    Affine2 operator*(const Affine2& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    float determinant() const { return a * d - b * c; }
    // False (and `out` untouched) when the map squashes the plane to a line.
    bool inverse(Affine2& out) const {
        float det = determinant();
        if (std::fabs(det) < 1e-12f) return false;
        float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        out = {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
        return true;
    }
    bool isIdentity() const { return *this == Affine2{}; }
    // The rotation part in degrees, -180 to 180; counter-clockwise with y up, clockwise with
    // y down (GUI coordinates).
    float angle() const { return std::atan2(b, a) * kRad2Deg; }

    static Affine2 translation(Vector2 t) { return {1, 0, 0, 1, t.x, t.y}; }
    static Affine2 scaling(Vector2 s) { return {s.x, 0, 0, s.y, 0, 0}; }
    static Affine2 rotation(float degrees) {
        float r = degrees * kDeg2Rad, cs = std::cos(r), sn = std::sin(r);
        return {cs, sn, -sn, cs, 0, 0};
    }
    static Affine2 rotationAbout(float degrees, Vector2 pivot) {
        return translation(pivot) * rotation(degrees) * translation(pivot * -1.0f);
    }
};

}  // namespace host
