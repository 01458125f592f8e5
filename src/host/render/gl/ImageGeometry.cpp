// Image fills: a shorter rectangle for the straight fills, a fan from the centre for radial.
#include "host/render/gl/ImageGeometry.h"

#include <array>
#include <cmath>

namespace host::gl {

Rect imageDrawRect(const ImageShape& s) {
    Rect r = s.rect;
    if (!s.preserveAspect || !(s.spriteAspect > 0) || !(r.width > 0) || !(r.height > 0)) return r;
    const float aspect = r.width / r.height;
    if (aspect > s.spriteAspect) {
        const float w = r.height * s.spriteAspect;
        r.x += (r.width - w) / 2, r.width = w;
    } else {
        const float h = r.width / s.spriteAspect;
        r.y += (r.height - h) / 2, r.height = h;
    }
    return r;
}

namespace {

ImageVertex at(const Rect& r, Vector2 p) {
    const float u = r.width != 0 ? (p.x - r.x) / r.width : 0;
    const float v = r.height != 0 ? (p.y - r.y) / r.height : 0;
    return {p, {u, 1 - v}};
}

void rectangle(const Rect& whole, const Rect& part, std::vector<ImageVertex>& out) {
    const ImageVertex a = at(whole, {part.x, part.y});
    const ImageVertex b = at(whole, {part.x + part.width, part.y});
    const ImageVertex c = at(whole, {part.x + part.width, part.y + part.height});
    const ImageVertex d = at(whole, {part.x, part.y + part.height});
    out.insert(out.end(), {a, b, c, a, c, d});
}

// The point of the rectangle's border in direction `angle` (radians from straight up,
// clockwise) from its centre.
Vector2 borderPoint(const Rect& r, float angle, bool clockwise) {
    const float hw = r.width / 2, hh = r.height / 2;
    float dx = std::sin(angle), dy = std::cos(angle);
    if (!clockwise) dx = -dx;
    const float tx = std::fabs(dx) > 1e-6f ? hw / std::fabs(dx) : 1e30f;
    const float ty = std::fabs(dy) > 1e-6f ? hh / std::fabs(dy) : 1e30f;
    const float t = std::min(tx, ty);
    return {r.x + hw + dx * t, r.y + hh + dy * t};
}

void radial(const Rect& r, float fill, bool clockwise, std::vector<ImageVertex>& out) {
    const float end = fill * 2 * kPi;
    // Corners, as angles clockwise from up: the fan must turn at each one it passes.
    const float c = std::atan2(r.width, r.height);
    const float corners[4] = {c, kPi - c, kPi + c, 2 * kPi - c};
    const ImageVertex centre = at(r, {r.x + r.width / 2, r.y + r.height / 2});
    float prev = 0;
    ImageVertex last = at(r, borderPoint(r, 0, clockwise));
    auto step = [&](float a) {
        const ImageVertex next = at(r, borderPoint(r, a, clockwise));
        if (a > prev) out.insert(out.end(), {centre, last, next});
        last = next, prev = a;
    };
    for (float corner : corners)
        if (corner < end) step(corner);
    step(end);
}

// A fan from the centre around the border, each corner a quarter circle of `radius` (at most
// half the shorter side), so the texture maps as on the plain rectangle.
void roundedRectangle(const Rect& r, float radius, std::vector<ImageVertex>& out) {
    radius = std::min(radius, std::min(r.width, r.height) / 2);
    constexpr int kSteps = 6;  // per quarter circle: smooth at button sizes
    const ImageVertex centre = at(r, {r.x + r.width / 2, r.y + r.height / 2});
    const Vector2 corners[4] = {{r.x + r.width - radius, r.y + r.height - radius},
                                {r.x + radius, r.y + r.height - radius},
                                {r.x + radius, r.y + radius},
                                {r.x + r.width - radius, r.y + radius}};
    // On the stack: the HUD's rounded panels are laid out again every frame.
    std::array<ImageVertex, 4 * (kSteps + 1)> border;
    for (int c = 0; c < 4; ++c)
        for (int i = 0; i <= kSteps; ++i) {
            const float a = (c + float(i) / kSteps) * kPi / 2;
            border[std::size_t(c * (kSteps + 1) + i)] =
                at(r, {corners[c].x + radius * std::cos(a), corners[c].y + radius * std::sin(a)});
        }
    for (std::size_t i = 0; i < border.size(); ++i)
        out.insert(out.end(), {centre, border[i], border[(i + 1) % border.size()]});
}

}  // namespace

void imageTriangles(const ImageShape& s, std::vector<ImageVertex>& out) {
    const Rect r = imageDrawRect(s);
    if (!(r.width > 0) || !(r.height > 0)) return;
    if (s.type != ImageType::Filled) {
        if (s.cornerRadius > 0) return roundedRectangle(r, s.cornerRadius, out);
        return rectangle(r, r, out);
    }
    const float fill = std::isnan(s.fill) ? 0.0f : clamp01(s.fill);
    if (fill <= 0) return;
    switch (s.method) {
        case FillMethod::Horizontal:
            return rectangle(r, {r.x, r.y, r.width * fill, r.height}, out);
        case FillMethod::Vertical:
            return rectangle(r, {r.x, r.y, r.width, r.height * fill}, out);
        case FillMethod::Radial360:
            return radial(r, fill, s.clockwise, out);
    }
}

}  // namespace host::gl
