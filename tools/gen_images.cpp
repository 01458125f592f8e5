// Draws the images the game needs (steering wheel, pads, arrows, lock and life icons, radar, and
// the town's materials: road, pavement, grass, facades, roofs, trees) as PNG files, so that a fresh
// checkout has every texture without any art being shipped.
//
//   gen_images OUTPUT_DIR NAME...    writes OUTPUT_DIR/NAME.png for each NAME
//   gen_images --list                 prints the names it can draw
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "host/render/Image.h"

namespace {

struct P {
    float x, y;
};
P operator-(P a, P b) {
    return {a.x - b.x, a.y - b.y};
}
P operator+(P a, P b) {
    return {a.x + b.x, a.y + b.y};
}
P operator*(P a, float s) {
    return {a.x * s, a.y * s};
}
float dot(P a, P b) {
    return a.x * b.x + a.y * b.y;
}
float len(P a) {
    return std::sqrt(dot(a, a));
}

struct Rgba {
    float r, g, b, a;
};

// Signed distances (negative inside), in pixels.
using Shape = std::function<float(P)>;

Shape circle(P c, float r) {
    return [=](P p) { return len(p - c) - r; };
}
Shape ring(P c, float r, float halfWidth) {
    return [=](P p) { return std::fabs(len(p - c) - r) - halfWidth; };
}
Shape roundedBox(P c, P half, float radius) {
    return [=](P p) {
        P d{std::fabs(p.x - c.x) - half.x + radius, std::fabs(p.y - c.y) - half.y + radius};
        P outside{std::max(d.x, 0.0f), std::max(d.y, 0.0f)};
        return len(outside) + std::min(std::max(d.x, d.y), 0.0f) - radius;
    };
}
Shape segment(P a, P b, float halfWidth) {
    return [=](P p) {
        P pa = p - a, ba = b - a;
        float h = std::clamp(dot(pa, ba) / dot(ba, ba), 0.0f, 1.0f);
        return len(pa - ba * h) - halfWidth;
    };
}
Shape polygon(std::vector<P> v) {
    return [v](P p) {
        float d = dot(p - v[0], p - v[0]);
        float s = 1;
        for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
            P e = v[j] - v[i], w = p - v[i];
            P b = w - e * std::clamp(dot(w, e) / dot(e, e), 0.0f, 1.0f);
            d = std::min(d, dot(b, b));
            bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
            if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
        }
        return s * std::sqrt(d);
    };
}
Shape unite(Shape a, Shape b) {
    return [=](P p) { return std::min(a(p), b(p)); };
}
Shape cut(Shape a, Shape b) {
    return [=](P p) { return std::max(a(p), -b(p)); };
}
Shape grow(Shape a, float by) {
    return [=](P p) { return a(p) - by; };
}

class Painter {
  public:
    explicit Painter(int w, int h) : image(w, h) {}

    // Paints `shape` over what is there, anti-aliased with 4 x 4 samples a pixel.
    void fill(const Shape& shape, Rgba c) {
        fill(shape, [c](P) { return c; });
    }
    void fill(const Shape& shape, const std::function<Rgba(P)>& colour) {
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) {
                P centre{x + 0.5f, y + 0.5f};
                if (shape(centre) > 2.0f) continue;  // well outside: no sample can land
                int inside = 0;
                for (int sy = 0; sy < 4; ++sy)
                    for (int sx = 0; sx < 4; ++sx)
                        if (shape({x + (sx + 0.5f) / 4, y + (sy + 0.5f) / 4}) <= 0) ++inside;
                if (inside) blend(x, y, colour(centre), inside / 16.0f);
            }
        }
    }

    host::Bitmap image;

  private:
    void blend(int x, int y, Rgba c, float coverage) {
        std::uint8_t* px = image.pixel(x, y);
        float sa = c.a * coverage, da = px[3] / 255.0f;
        float oa = sa + da * (1 - sa);
        auto mix = [&](float s, std::uint8_t d) {
            return oa > 0 ? (s * sa + d / 255.0f * da * (1 - sa)) / oa : 0.0f;
        };
        float r = mix(c.r, px[0]), g = mix(c.g, px[1]), b = mix(c.b, px[2]);
        auto byte = [](float v) {
            return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
        };
        px[0] = byte(r), px[1] = byte(g), px[2] = byte(b), px[3] = byte(oa);
    }
};

const Rgba kOutline{0.08f, 0.08f, 0.1f, 1};
const Rgba kWhite{1, 1, 1, 1};

// A vertical blend from `top` to `bottom` over the height `h`.
std::function<Rgba(P)> shade(Rgba top, Rgba bottom, float h) {
    return [=](P p) {
        float t = std::clamp(p.y / h, 0.0f, 1.0f);
        return Rgba{top.r + (bottom.r - top.r) * t, top.g + (bottom.g - top.g) * t,
                    top.b + (bottom.b - top.b) * t, top.a + (bottom.a - top.a) * t};
    };
}

host::Bitmap steering() {
    Painter p(256, 256);
    const P c{128, 128};
    Shape spokes = unite(segment(c, {22, 150}, 11), segment(c, {234, 150}, 11));
    spokes = unite(spokes, segment(c, {128, 236}, 11));
    Shape wheel = unite(unite(ring(c, 108, 17), spokes), circle(c, 30));
    p.fill(grow(wheel, 3), kOutline);
    p.fill(wheel, shade({0.36f, 0.37f, 0.4f, 1}, {0.14f, 0.14f, 0.16f, 1}, 256));
    p.fill(ring(c, 114, 3), {0.55f, 0.56f, 0.6f, 1});                   // rim highlight
    p.fill(roundedBox({128, 20}, {9, 15}, 4), {0.9f, 0.15f, 0.1f, 1});  // top mark: shows the turn
    p.fill(circle(c, 14), {0.75f, 0.75f, 0.78f, 1});
    return p.image;
}

host::Bitmap pad(int w, int h, Rgba top, Rgba bottom) {
    Painter p(w, h);
    P half{w * 0.5f - 4, h * 0.5f - 4};
    P c{w * 0.5f, h * 0.5f};
    p.fill(roundedBox(c, half, 18), kOutline);
    p.fill(roundedBox(c, {half.x - 5, half.y - 5}, 14), shade(top, bottom, static_cast<float>(h)));
    // Treads across the pad.
    for (float y = 24; y < h - 20; y += 20)
        p.fill(roundedBox({c.x, y}, {half.x - 18, 3}, 3), {0, 0, 0, 0.35f});
    return p.image;
}

// An arrow pointing right, turned by quarter turns (0 right, 1 down, 2 left, 3 up).
host::Bitmap arrow(int quarterTurns, Rgba colour) {
    Painter p(128, 128);
    std::vector<P> right{{18, 48}, {66, 48}, {66, 22}, {112, 64}, {66, 106}, {66, 80}, {18, 80}};
    std::vector<P> turned;
    for (P v : right) {
        P d = v - P{64, 64};
        for (int i = 0; i < quarterTurns; ++i) d = {-d.y, d.x};
        turned.push_back(d + P{64, 64});
    }
    Shape s = polygon(turned);
    p.fill(grow(s, 5), kOutline);
    p.fill(s, colour);
    return p.image;
}

host::Bitmap lock() {
    Painter p(128, 128);
    Shape shackle = cut(ring({64, 52}, 28, 8), roundedBox({64, 84}, {60, 20}, 0));
    shackle = unite(shackle, unite(segment({36, 52}, {36, 70}, 8), segment({92, 52}, {92, 70}, 8)));
    Shape body = roundedBox({64, 88}, {42, 32}, 8);
    p.fill(grow(unite(shackle, body), 4), kOutline);
    p.fill(shackle, {0.72f, 0.74f, 0.78f, 1});
    p.fill(body, shade({0.98f, 0.8f, 0.25f, 1}, {0.8f, 0.55f, 0.1f, 1}, 128));
    p.fill(unite(circle({64, 82}, 8), segment({64, 84}, {64, 102}, 4)), kOutline);  // keyhole
    return p.image;
}

host::Bitmap life() {
    Painter p(64, 64);
    Shape heart = unite(unite(circle({22, 24}, 14), circle({42, 24}, 14)),
                        polygon({{9.5f, 31}, {54.5f, 31}, {32, 56}}));
    p.fill(grow(heart, 3), kOutline);
    p.fill(heart, shade({1, 0.35f, 0.35f, 1}, {0.7f, 0.05f, 0.08f, 1}, 64));
    p.fill(circle({20, 21}, 4), {1, 1, 1, 0.6f});
    return p.image;
}

// A round badge with a white letter P: the handbrake (parking brake), not an arrow that could
// read as reverse.
host::Bitmap handbrake() {
    Painter p(128, 128);
    const P c{64, 64};
    p.fill(circle(c, 58), kOutline);
    p.fill(circle(c, 53), shade({1, 0.85f, 0.3f, 1}, {0.85f, 0.6f, 0.1f, 1}, 128));
    Shape bowl = cut(ring({64, 50}, 16, 8), roundedBox({40, 50}, {14, 30}, 0));
    Shape letter =
        unite(segment({50, 32}, {50, 98}, 8),
              unite(bowl, unite(segment({50, 34}, {64, 34}, 8), segment({50, 66}, {64, 66}, 8))));
    p.fill(grow(letter, 3), kOutline);
    p.fill(letter, kWhite);
    return p.image;
}

// The fire button: a red disc with a white crosshair.
host::Bitmap fire() {
    Painter p(128, 128);
    const P c{64, 64};
    p.fill(circle(c, 58), kOutline);
    p.fill(circle(c, 53), shade({1, 0.35f, 0.3f, 1}, {0.65f, 0.08f, 0.06f, 1}, 128));
    Shape cross = unite(ring(c, 26, 4), circle(c, 6));
    for (P end : {P{64, 18}, P{64, 110}, P{18, 64}, P{110, 64}})
        cross = unite(cross, segment(end, end + (c - end) * 0.55f, 4));
    p.fill(grow(cross, 2), kOutline);
    p.fill(cross, kWhite);
    return p.image;
}

// A pad's busy face: an hourglass, while a dig is under way and taps are not taken.
host::Bitmap busy() {
    Painter p(128, 128);
    Shape glass =
        unite(polygon({{34, 22}, {94, 22}, {64, 64}}), polygon({{64, 64}, {94, 106}, {34, 106}}));
    Shape frame = unite(segment({28, 18}, {100, 18}, 5), segment({28, 110}, {100, 110}, 5));
    p.fill(grow(unite(glass, frame), 4), kOutline);
    p.fill(glass, {0.95f, 0.8f, 0.45f, 1});
    p.fill(polygon({{50, 92}, {78, 92}, {88, 104}, {40, 104}}), {0.8f, 0.55f, 0.15f, 1});  // sand
    p.fill(frame, {0.55f, 0.35f, 0.2f, 1});
    return p.image;
}

// The camera-switch button: a camera, its lens blue for the follow view and green once the
// view from inside is on.
host::Bitmap cameraIcon(Rgba lens) {
    Painter p(128, 128);
    Shape body = unite(roundedBox({64, 72}, {50, 32}, 10), roundedBox({44, 36}, {16, 8}, 4));
    p.fill(grow(body, 4), kOutline);
    p.fill(body, shade({0.92f, 0.93f, 0.95f, 1}, {0.6f, 0.62f, 0.66f, 1}, 128));
    p.fill(circle({64, 72}, 22), kOutline);
    p.fill(circle({64, 72}, 16), lens);
    p.fill(circle({58, 66}, 5), {1, 1, 1, 0.7f});
    return p.image;
}

host::Bitmap radarBackground() {
    Painter p(256, 256);
    const P c{128, 128};
    p.fill(circle(c, 126), {0.02f, 0.18f, 0.08f, 0.85f});
    for (float r : {40.0f, 80.0f, 120.0f}) p.fill(ring(c, r, 1.2f), {0.3f, 0.9f, 0.4f, 0.8f});
    p.fill(segment({128, 6}, {128, 250}, 1), {0.3f, 0.9f, 0.4f, 0.6f});
    p.fill(segment({6, 128}, {250, 128}, 1), {0.3f, 0.9f, 0.4f, 0.6f});
    p.fill(ring(c, 125, 2), {0.5f, 1, 0.6f, 1});
    return p.image;
}

host::Bitmap radarPlayer() {
    Painter p(32, 32);
    Shape s = polygon({{16, 3}, {28, 28}, {16, 22}, {4, 28}});
    p.fill(grow(s, 1.5f), kOutline);
    p.fill(s, {1, 0.9f, 0.2f, 1});
    return p.image;
}

host::Bitmap radarMarker() {
    Painter p(16, 16);
    p.fill(circle({8, 8}, 7), kOutline);
    p.fill(circle({8, 8}, 5.5f), {1, 0.2f, 0.15f, 1});
    return p.image;
}

// ---- The town's materials. Each tiles seamlessly (what leaves the right edge comes back at the
// left), is a power of two on a side for every GL's mip-maps, and is mostly light: the mesh's
// colour tints it, so one facade serves buildings of every colour.

// Value noise in [0, 1] on a lattice of `cells` across a `size`-pixel image, wrapping round.
float noise(float x, float y, int cells, int size, unsigned seed) {
    auto hash = [seed](int i, int j) {
        unsigned h = unsigned(i) * 374761393u + unsigned(j) * 668265263u + seed * 2246822519u;
        h = (h ^ (h >> 13)) * 1274126177u;
        return float((h ^ (h >> 16)) & 0xffffu) / 65535.0f;
    };
    const float fx = x * cells / size, fy = y * cells / size;
    const int ix = int(std::floor(fx)), iy = int(std::floor(fy));
    const float tx = fx - ix, ty = fy - iy;
    const float sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
    auto at = [&](int i, int j) {
        return hash(((i % cells) + cells) % cells, ((j % cells) + cells) % cells);
    };
    const float a = at(ix, iy) + (at(ix + 1, iy) - at(ix, iy)) * sx;
    const float b = at(ix, iy + 1) + (at(ix + 1, iy + 1) - at(ix, iy + 1)) * sx;
    return a + (b - a) * sy;
}

// A few octaves of noise: grain that has both blotches and speckle.
float grain(float x, float y, int size, unsigned seed) {
    return 0.5f * noise(x, y, 4, size, seed) + 0.3f * noise(x, y, 16, size, seed + 1) +
           0.2f * noise(x, y, 64, size, seed + 2);
}

Rgba scaled(Rgba c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}

// Every pixel of a `size` x `size` image: `colour` of its centre.
host::Bitmap surface(int size, const std::function<Rgba(P)>& colour) {
    Painter p(size, size);
    p.fill([](P) { return -1.0f; }, colour);
    return p.image;
}

const Rgba kAsphalt{0.26f, 0.26f, 0.27f, 1};
const Rgba kPaint{0.93f, 0.93f, 0.9f, 1};

host::Bitmap asphalt() {
    return surface(256,
                   [](P q) { return scaled(kAsphalt, 0.8f + 0.4f * grain(q.x, q.y, 256, 7)); });
}

// A road 14 m across and 12 m of its length (u across, v along): lines a quarter metre wide, one
// near either side and a dashed centre line, a 4 m dash in every 12 m.
host::Bitmap road() {
    Painter p(256, 512);
    p.fill([](P) { return -1.0f; },
           [](P q) { return scaled(kAsphalt, 0.8f + 0.4f * grain(q.x, q.y * 0.5f, 256, 7)); });
    const float perMetre = 256 / 14.0f;
    const float edge = 0.45f * perMetre, line = 0.125f * perMetre;
    p.fill(roundedBox({edge, 256}, {line, 300}, 0), kPaint);
    p.fill(roundedBox({256 - edge, 256}, {line, 300}, 0), kPaint);
    p.fill(roundedBox({128, 256}, {line, 2 * 512 / 12.0f}, 0), kPaint);
    return p.image;
}

// Zebra stripes: a copy is one metre across, half of it paint, and spans the crossing's depth.
host::Bitmap crossing() {
    Painter p(128, 128);
    p.fill([](P) { return -1.0f; },
           [](P q) { return scaled(kAsphalt, 0.8f + 0.4f * grain(q.x, q.y, 128, 9)); });
    p.fill(roundedBox({64, 64}, {32, 70}, 0), kPaint);
    return p.image;
}

// Square slabs, four to a copy, with darker joints.
host::Bitmap paving() {
    return surface(256, [](P q) {
        const int i = int(q.x) / 64, j = int(q.y) / 64;
        const float fx = std::fmod(q.x, 64.0f), fy = std::fmod(q.y, 64.0f);
        const bool joint = fx < 2.5f || fy < 2.5f;
        const float slab = 0.9f + 0.1f * noise(float(i), float(j), 4, 4, 11);
        const float k = joint ? 0.62f : slab * (0.88f + 0.14f * grain(q.x, q.y, 256, 12));
        return scaled({0.78f, 0.76f, 0.72f, 1}, k);
    });
}

// Kerb stones, one to a copy, a joint at the left.
host::Bitmap kerb() {
    return surface(128, [](P q) {
        const bool joint = q.x < 3;
        const float k = joint ? 0.55f : 0.85f + 0.15f * grain(q.x, q.y, 128, 13);
        return scaled({0.86f, 0.86f, 0.84f, 1}, k);
    });
}

// Near white with blotches and blades: the ground's green colour gives it its hue.
host::Bitmap grass() {
    return surface(256, [](P q) {
        const float g = grain(q.x, q.y, 256, 17);
        const float blade = noise(q.x, q.y, 128, 256, 19);
        return Rgba{0.8f + 0.25f * g - 0.1f * blade, 0.85f + 0.2f * g, 0.75f + 0.2f * g, 1};
    });
}

// Brown furrows running up the trunk.
host::Bitmap bark() {
    return surface(128, [](P q) {
        const float furrow = noise(q.x, q.y * 0.125f, 16, 128, 23);
        const float k = 0.55f + 0.45f * furrow + 0.1f * grain(q.x, q.y, 128, 24);
        return Rgba{0.55f * k, 0.42f * k, 0.3f * k, 1};
    });
}

// Clumps of leaves, light and dark: the crown's green tints them.
host::Bitmap leaves() {
    return surface(256, [](P q) {
        const float clump = noise(q.x, q.y, 16, 256, 29), leaf = noise(q.x, q.y, 64, 256, 31);
        const float k = 0.55f + 0.3f * clump + 0.25f * leaf;
        return Rgba{0.85f * k, k, 0.8f * k, 1};
    });
}

// A flat roof: gravel with a lighter parapet round the edge of each copy.
host::Bitmap roof() {
    return surface(256, [](P q) {
        const float k =
            0.7f + 0.3f * grain(q.x, q.y, 256, 37) + 0.1f * noise(q.x, q.y, 128, 256, 38);
        return scaled({0.62f, 0.6f, 0.58f, 1}, k);
    });
}

const Rgba kGlass{0.28f, 0.36f, 0.45f, 1};
const Rgba kFrame{0.95f, 0.95f, 0.93f, 1};

// A window with its frame, sill and a paler reflection across the top of the glass.
void window(Painter& p, P centre, P half) {
    p.fill(roundedBox(centre, {half.x + 4, half.y + 4}, 1), kFrame);
    p.fill(roundedBox(centre, half, 0), shade({0.45f, 0.55f, 0.65f, 1}, kGlass, centre.y + half.y));
    p.fill(roundedBox({centre.x, centre.y}, {2, half.y}, 0), kFrame);  // the mullion
    p.fill(roundedBox({centre.x, centre.y + half.y + 6}, {half.x + 7, 3}, 1),
           {0.7f, 0.7f, 0.68f, 1});
}

// Rendered wall, light so that the building's colour shows through.
std::function<Rgba(P)> plaster(unsigned seed) {
    return [seed](P q) {
        return scaled({0.95f, 0.94f, 0.92f, 1}, 0.9f + 0.1f * grain(q.x, q.y, 256, seed));
    };
}

// One floor (3 m) of a 4 m bay of a house: two windows.
host::Bitmap facade() {
    Painter p(256, 256);
    p.fill([](P) { return -1.0f; }, plaster(41));
    window(p, {64, 110}, {34, 56});
    window(p, {192, 110}, {34, 56});
    p.fill(roundedBox({128, 252}, {130, 4}, 0), {0.75f, 0.74f, 0.72f, 1});  // floor band
    return p.image;
}

// One floor of flats, a 4 m bay: a wide window and a balcony with its rail.
host::Bitmap facadeFlats() {
    Painter p(256, 256);
    p.fill([](P) { return -1.0f; }, plaster(43));
    window(p, {128, 100}, {88, 52});
    p.fill(roundedBox({128, 206}, {120, 26}, 2), {0.8f, 0.8f, 0.78f, 1});  // balcony slab
    for (float x = 16; x < 250; x += 16)
        p.fill(roundedBox({x, 196}, {2, 18}, 0), {0.35f, 0.35f, 0.38f, 1});
    p.fill(roundedBox({128, 176}, {120, 3}, 1), {0.35f, 0.35f, 0.38f, 1});  // rail
    return p.image;
}

// An office floor: a band of glass between spandrels.
host::Bitmap facadeOffice() {
    Painter p(256, 256);
    p.fill([](P) { return -1.0f; }, plaster(47));
    p.fill(roundedBox({128, 112}, {130, 88}, 0), shade({0.55f, 0.65f, 0.75f, 1}, kGlass, 200));
    for (float x = 0; x <= 256; x += 64)
        p.fill(roundedBox({x, 112}, {3, 88}, 0), {0.6f, 0.62f, 0.65f, 1});
    return p.image;
}

// A street front 4 m high, a 4 m bay: a door beside a shop window under a fascia.
host::Bitmap shopfront() {
    Painter p(256, 256);
    p.fill([](P) { return -1.0f; }, plaster(53));
    p.fill(roundedBox({128, 40}, {128, 22}, 0), {0.7f, 0.25f, 0.2f, 1});  // fascia
    p.fill(roundedBox({150, 150}, {86, 70}, 2), kFrame);
    p.fill(roundedBox({150, 150}, {80, 64}, 0),
           shade({0.5f, 0.6f, 0.7f, 1}, kGlass, 220));  // window
    p.fill(roundedBox({34, 170}, {24, 86}, 2), kFrame);
    p.fill(roundedBox({34, 172}, {19, 82}, 0), {0.42f, 0.26f, 0.16f, 1});  // door
    p.fill(circle({48, 172}, 3), {0.85f, 0.75f, 0.3f, 1});                 // handle
    p.fill(roundedBox({128, 254}, {130, 4}, 0), {0.5f, 0.5f, 0.5f, 1});    // plinth
    return p.image;
}

// The ground floor of a house or flats, 4 m high: the front door with steps and a window.
host::Bitmap entrance() {
    Painter p(256, 256);
    p.fill([](P) { return -1.0f; }, plaster(59));
    window(p, {180, 130}, {38, 54});
    p.fill(roundedBox({64, 160}, {34, 92}, 3), kFrame);
    p.fill(roundedBox({64, 164}, {28, 86}, 0), {0.25f, 0.3f, 0.42f, 1});   // door
    p.fill(roundedBox({64, 110}, {20, 20}, 0), {0.45f, 0.55f, 0.65f, 1});  // its glass
    p.fill(circle({84, 168}, 3), {0.85f, 0.75f, 0.3f, 1});
    p.fill(roundedBox({128, 252}, {130, 5}, 0), {0.55f, 0.55f, 0.55f, 1});  // plinth
    return p.image;
}

// Slats of painted wood, for benches and bus-stop seats.
host::Bitmap wood() {
    return surface(64, [](P q) {
        const float k = 0.75f + 0.25f * noise(q.x * 0.25f, q.y, 16, 64, 61);
        return Rgba{0.62f * k, 0.45f * k, 0.3f * k, 1};
    });
}

host::Bitmap whitePixel() {
    host::Bitmap b(1, 1);
    std::fill(b.rgba.begin(), b.rgba.end(), std::uint8_t{255});
    return b;
}

// Written beside the target and renamed, so that a failed write leaves no half image.
bool writePng(const std::filesystem::path& path, const host::Bitmap& image) {
    const std::vector<std::uint8_t> bytes = host::encodePng(image);
    const std::filesystem::path part = path.string() + ".part";
    {
        std::ofstream f(part, std::ios::binary | std::ios::trunc);
        if (bytes.empty() || !f.write(reinterpret_cast<const char*>(bytes.data()),
                                      static_cast<std::streamsize>(bytes.size())))
            return false;
    }
    std::error_code ec;
    std::filesystem::rename(part, path, ec);
    return !ec;
}

const std::map<std::string, std::function<host::Bitmap()>>& recipes() {
    static const std::map<std::string, std::function<host::Bitmap()>> r{
        {"steering", steering},
        {"gas_pad",
         [] {
             return pad(112, 176, {0.45f, 0.9f, 0.4f, 1}, {0.1f, 0.5f, 0.1f, 1});
         }},
        {"brake_pad",
         [] {
             return pad(144, 112, {0.95f, 0.4f, 0.35f, 1}, {0.6f, 0.08f, 0.05f, 1});
         }},
        {"gear_forward",
         [] {
             return arrow(3, {0.45f, 0.9f, 0.4f, 1});
         }},
        {"gear_reverse",
         [] {
             return arrow(1, {0.95f, 0.45f, 0.2f, 1});
         }},
        {"arrow_left", [] { return arrow(2, kWhite); }},
        {"arrow_right", [] { return arrow(0, kWhite); }},
        {"arrow_up", [] { return arrow(3, kWhite); }},
        {"arrow_down", [] { return arrow(1, kWhite); }},
        {"lock", lock},
        {"handbrake", handbrake},
        {"fire", fire},
        {"busy", busy},
        {"camera",
         [] {
             return cameraIcon({0.2f, 0.5f, 0.9f, 1});
         }},
        {"camera_inside",
         [] {
             return cameraIcon({0.3f, 0.85f, 0.35f, 1});
         }},
        {"life", life},
        {"radar_bg", radarBackground},
        {"radar_player", radarPlayer},
        {"radar_marker", radarMarker},
        {"white", whitePixel},
        {"asphalt", asphalt},
        {"road", road},
        {"crossing", crossing},
        {"paving", paving},
        {"kerb", kerb},
        {"grass", grass},
        {"bark", bark},
        {"leaves", leaves},
        {"roof", roof},
        {"facade", facade},
        {"facade_flats", facadeFlats},
        {"facade_office", facadeOffice},
        {"shopfront", shopfront},
        {"entrance", entrance},
        {"wood", wood},
    };
    return r;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::string(argv[1]) == "--list") {
        for (const auto& [name, draw] : recipes()) std::printf("%s\n", name.c_str());
        return 0;
    }
    if (argc < 3) {
        std::fprintf(stderr, "usage: gen_images OUTPUT_DIR NAME... | --list\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "gen_images: cannot create %s: %s\n", dir.c_str(),
                     ec.message().c_str());
        return 1;
    }
    int status = 0;
    for (int i = 2; i < argc; ++i) {
        auto it = recipes().find(argv[i]);
        if (it == recipes().end()) {
            std::fprintf(stderr, "gen_images: no drawing for '%s' (see --list)\n", argv[i]);
            status = 1;
            continue;
        }
        const std::filesystem::path file = dir / (it->first + ".png");
        if (!writePng(file, it->second())) {
            std::fprintf(stderr, "gen_images: cannot write %s\n", file.c_str());
            status = 1;
        }
    }
    return status;
}
