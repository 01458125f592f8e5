// The frame as a whole, and the GUI pass and test ads in screen space.
#include "host/render/gl/FrameBuilder.h"

#include <algorithm>

#include "host/core/Scene.h"
#include "host/input/Input.h"
#include "host/platform/Platform.h"
#include "host/render/Gui.h"
#include "host/render/font/Font.h"

namespace host::gl {

// Fills a DrawList for one frame and draws the parts that need only screen space: GUI draws, test
// ads and the message overlay. build clears the previous frame's lists, settles the screen size,
// then adds the world, the UI, the GUI, the ads and the overlay in that order. The last three
// append to the same screen vertices and batches through a BatchWriter, so the call order decides
// what lies on top. The screen size must be set before them because they place things by it; the
// target size stands in when the input reports none. Text goes through the shared glyphs_ buffer,
// which is emptied before each layout.
void FrameBuilder::build(const Scene* scene, int targetWidth, int targetHeight, DrawList& out) {
    out.clear();
    uiOrder_.clear();
    targetWidth_ = targetWidth, targetHeight_ = targetHeight;
    out.targetWidth = targetWidth, out.targetHeight = targetHeight;
    const int sw = input().screenWidth(), sh = input().screenHeight();
    out.screenWidth = float(sw > 0 ? sw : targetWidth);
    out.screenHeight = float(sh > 0 ? sh : targetHeight);
    if (scene) {
        buildWorld(*scene, out);
        buildUi(*scene, out);
    }
    buildGui(out);
    buildAds(out);
    buildOverlay(out);
}

void FrameBuilder::buildOverlay(DrawList& out) {
    if (overlay_.empty()) return;
    BatchWriter w(out.screenVertices, out.screenBatches);
    const float sw = out.screenWidth, sh = out.screenHeight;
    const float size = std::max(12.0f, sh / 40.0f), line = size * 1.3f;
    const float height = line * float(overlay_.size()) + size;
    box({0, sh - height, sw, height}, {0.35f, 0.05f, 0.05f, 0.85f}, w);
    const font::Font& f = font::Font::standard();
    font::TextStyle style;
    style.size = size;
    style.anchor = {0, 0.5f};
    style.align = 0;
    std::uint8_t rgba[4];
    toBytes(Color::white(), rgba);
    for (std::size_t i = 0; i < overlay_.size(); ++i) {
        // y points up, so each further message sits one line lower. The first starts half an em
        // below the top edge, which splits the extra em of the band's height between top and
        // bottom.
        const Rect area{size * 0.5f, sh - size * 0.5f - line * float(i + 1), sw - size, line};
        glyphs_.clear();
        layout_.layout(f, overlay_[i], style, area, glyphs_);
        w.begin(f.atlas());
        for (const font::GlyphQuad& q : glyphs_) {
            auto v = [&](float x, float y, float u, float tv) {
                return QuadVertex{x, y, 0, u, tv, rgba[0], rgba[1], rgba[2], rgba[3]};
            };
            // Texture v runs opposite to y: the bottom corners take v1 and the top ones v0,
            // otherwise glyphs would appear upside down.
            w.quad(v(q.x0, q.y0, q.u0, q.v1), v(q.x1, q.y0, q.u1, q.v1), v(q.x1, q.y1, q.u1, q.v0),
                   v(q.x0, q.y1, q.u0, q.v0));
        }
    }
}

void FrameBuilder::buildGui(DrawList& out) {
    const std::vector<GuiDraw>& draws = gui().draws();
    // Highest depth first (underneath); the order of the calls among equal depths.
    guiOrder_.clear();
    // Indices are sorted so that the draws themselves stay untouched. std::sort does not keep the
    // order of equal elements, so the comparison falls back on the index.
    for (std::uint32_t i = 0; i < draws.size(); ++i) guiOrder_.push_back(i);
    std::sort(guiOrder_.begin(), guiOrder_.end(), [&](std::uint32_t a, std::uint32_t b) {
        if (draws[a].depth != draws[b].depth) return draws[a].depth > draws[b].depth;
        return a < b;
    });
    BatchWriter w(out.screenVertices, out.screenBatches);
    const float h = out.screenHeight;
    for (std::uint32_t i : guiOrder_) {
        const GuiDraw& d = draws[i];
        std::uint8_t rgba[4];
        toBytes(d.color, rgba);
        // GUI corners run top-left, top-right, bottom-right, bottom-left with y down.
        const auto& c = d.corners;
        auto v = [&](int k, float u, float tv) {
            // Flips y from top-down to bottom-up: with a screen height of 720, a corner at y = 10
            // lands at 710.
            return QuadVertex{c[k].x, h - c[k].y, 0, u, tv, rgba[0], rgba[1], rgba[2], rgba[3]};
        };
        w.begin(d.texture);
        // Goes round from the bottom-left corner, number 3, so the quad's corners come in the same
        // order as in box and label. The image's top row, v = 0, goes to the two top corners.
        w.quad(v(3, 0, 1), v(2, 1, 1), v(1, 1, 0), v(0, 0, 0));
    }
}

void FrameBuilder::box(Rect r, Color color, BatchWriter& w) {
    std::uint8_t rgba[4];
    toBytes(color, rgba);
    auto v = [&](float x, float y) {
        return QuadVertex{x, y, 0, 0, 0, rgba[0], rgba[1], rgba[2], rgba[3]};
    };
    // A null texture means plain colour, so the zero texture coordinates above have no effect.
    w.begin(nullptr);
    w.quad(v(r.x, r.y), v(r.x + r.width, r.y), v(r.x + r.width, r.y + r.height),
           v(r.x, r.y + r.height));
}

void FrameBuilder::label(std::string_view text, float size, Rect area, Color color,
                         BatchWriter& w) {
    const font::Font& f = font::Font::standard();
    font::TextStyle style;
    style.size = size;
    style.anchor = {0.5f, 0.5f};
    style.align = 0.5f;
    // layout appends, so quads left from the previous text would be drawn again without this.
    glyphs_.clear();
    layout_.layout(f, text, style, area, glyphs_);
    std::uint8_t rgba[4];
    toBytes(color, rgba);
    w.begin(f.atlas());
    for (const font::GlyphQuad& q : glyphs_) {
        auto v = [&](float x, float y, float u, float tv) {
            return QuadVertex{x, y, 0, u, tv, rgba[0], rgba[1], rgba[2], rgba[3]};
        };
        w.quad(v(q.x0, q.y0, q.u0, q.v1), v(q.x1, q.y0, q.u1, q.v1), v(q.x1, q.y1, q.u1, q.v0),
               v(q.x0, q.y1, q.u0, q.v0));
    }
}

// Test ads: a dark box where the network's view would be, saying what it stands for.
void FrameBuilder::buildAds(DrawList& out) {
    const bool interstitial = platform().interstitialShowing();
    const std::vector<AdPlaceholder> banners = platform().visibleBanners();
    if (banners.empty() && !interstitial) return;
    BatchWriter w(out.screenVertices, out.screenBatches);
    const float sw = out.screenWidth, sh = out.screenHeight;
    // Density-independent pixels as a phone of this height would show them.
    const float dp = std::max(1.0f, sh / 480.0f);
    for (const AdPlaceholder& b : banners) {
        const AdDimensions d = adDimensions(b.size);
        // An ad larger than the screen is cut to it, which keeps the positions below from going
        // negative.
        const float bw = std::min(sw, float(d.width) * dp), bh = std::min(sh, float(d.height) * dp);
        // Starts centred on both axes. Top and Bottom change only y, the corners change both, and
        // Center keeps this as it is.
        float x = (sw - bw) / 2, y = (sh - bh) / 2;
        switch (b.position) {
            case AdPosition::Top:
                y = sh - bh;
                break;
            case AdPosition::Bottom:
                y = 0;
                break;
            case AdPosition::TopLeft:
                x = 0, y = sh - bh;
                break;
            case AdPosition::TopRight:
                x = sw - bw, y = sh - bh;
                break;
            case AdPosition::BottomLeft:
                x = 0, y = 0;
                break;
            case AdPosition::BottomRight:
                x = sw - bw, y = 0;
                break;
            case AdPosition::Center:
                break;
        }
        box({x, y, bw, bh}, {0.55f, 0.55f, 0.6f, 1}, w);
        // The second box is inset by 2 units on each side, leaving the lighter one visible as a
        // border.
        box({x + 2, y + 2, bw - 4, bh - 4}, {0.12f, 0.12f, 0.16f, 1}, w);
        // The text is limited by the banner's height as well as by the scale: a box 100 high at a
        // scale of 2 gets min(45, 36) = 36.
        label("Test ad", std::min(bh * 0.45f, 18 * dp), {x, y, bw, bh}, Color::white(), w);
    }
    // Added after the banners so that it covers them; its alpha of 0.96 lets a trace of the screen
    // show through.
    if (interstitial) {
        box({0, 0, sw, sh}, {0.08f, 0.08f, 0.1f, 0.96f}, w);
        label("Test interstitial ad", 28 * dp, {0, 0, sw, sh}, Color::white(), w);
    }
}

}  // namespace host::gl
