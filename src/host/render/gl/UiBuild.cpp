// The UI canvases: canvases by sorting order, each drawn down its object tree (parents under
// children, later siblings over earlier ones), as UiSystem orders them for taps. Scrolling
// areas clip what lies inside them to their window; buttons darken while pressed and fade
// while not interactable; a scrollbar's handle is drawn over its track.
#include <algorithm>

#include "host/core/Object.h"
#include "host/core/Scene.h"
#include "host/render/font/Font.h"
#include "host/render/gl/FrameBuilder.h"
#include "host/ui/Button.h"
#include "host/ui/Canvas.h"
#include "host/ui/Image.h"
#include "host/ui/RectTransform.h"
#include "host/ui/ScrollRect.h"
#include "host/ui/Scrollbar.h"
#include "host/ui/Text.h"

namespace host::gl {

namespace {

// Takes the first live component of the requested type, derived types included, so a disabled one
// listed earlier doesn't hide a live one after it. Gives null when there is none.
template <class T>
const T* liveOn(const Object& o) {
    for (const auto& c : o.components())
        if (const auto* t = dynamic_cast<const T*>(c.get()); t && t->isActiveAndEnabled()) return t;
    return nullptr;
}

// The upright box around the four screen corners. For a rotated rectangle it is larger than the
// rectangle itself, so a rotated scroll area clips to this wider box.
Rect screenBox(const UiPlacement& p) {
    const auto c = screenCornersOf(p);
    float x0 = c[0].x, x1 = x0, y0 = c[0].y, y1 = y0;
    for (const Vector2& v : c) {
        x0 = std::min(x0, v.x), x1 = std::max(x1, v.x);
        y0 = std::min(y0, v.y), y1 = std::max(y1, v.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// Boxes that don't overlap give a zero size, never a negative one: spans 0..10 and 20..30 give x0
// = 20, x1 = 10 and width 0.
Rect intersect(Rect a, Rect b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.width, b.x + b.width);
    const float y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

constexpr Color kPressedTint{0.78f, 0.78f, 0.78f, 1};
constexpr Color kDisabledTint{0.78f, 0.78f, 0.78f, 0.5f};
constexpr Color kHandleColor{0.86f, 0.86f, 0.88f, 1};

}  // namespace

void FrameBuilder::buildUi(const Scene& scene, DrawList& out) {
    canvases_.clear();
    std::uint32_t index = 0;
    for (const Component* c : scene.componentsInOrder()) {
        // Counts every component, not only canvases, so the number is the canvas's place in scene
        // order.
        ++index;
        const auto* canvas = dynamic_cast<const Canvas*>(c);
        if (canvas && canvas->isActiveAndEnabled() && !canvas->object().destroyed())
            canvases_.emplace_back(canvas, index);
    }
    // std::sort may reorder equal elements, so the scene index settles ties: with equal sorting
    // orders, index 3 is drawn before index 7.
    std::sort(canvases_.begin(), canvases_.end(), [](const auto& a, const auto& b) {
        if (a.first->sortingOrder != b.first->sortingOrder)
            return a.first->sortingOrder < b.first->sortingOrder;
        return a.second < b.second;
    });
    BatchWriter w(out.screenVertices, out.screenBatches);
    for (const auto& [canvas, i] : canvases_) visitUi(canvas->object(), true, false, {}, w);
    w.setClip(false);
}

void FrameBuilder::visitUi(const Object& o, bool root, bool clip, Rect clipRect, BatchWriter& w) {
    // The object's own flag is enough during the descent, because the walk stops at an inactive
    // parent and never reaches its children.
    if (o.destroyed() || !o.activeSelf()) return;
    if (!root && o.getComponent<Canvas>()) return;  // drawn in its own canvas's turn
    const UiPlacement p = placementOf(o);
    // Set again for each object, since a scroll area visited just before may have left its
    // narrower clip in the writer.
    w.setClip(clip, clipRect);
    Color tint = Color::white();
    // Not interactable wins over pressed. The tint reaches the graphics on this object only;
    // children start again from white.
    if (const Button* b = liveOn<Button>(o))
        tint = !b->isInteractable() ? kDisabledTint : b->isPressed() ? kPressedTint : tint;
    for (const auto& c : o.components()) {
        const auto* g = dynamic_cast<const Graphic*>(c.get());
        if (!g || !g->isActiveAndEnabled()) continue;
        // Recorded in drawing order before the placement check, so graphics that end up drawing
        // nothing are listed too.
        uiOrder_.push_back(g);
        if (!p.canvas) continue;
        if (const auto* image = dynamic_cast<const Image*>(g))
            drawImage(*image, p, tint, w);
        else if (const auto* text = dynamic_cast<const Text*>(g))
            drawText(*text, p, tint, w);
    }
    if (const Scrollbar* bar = liveOn<Scrollbar>(o); bar && p.canvas)
        drawScrollbarHandle(*bar, p, w);
    // Set after this object's own graphics, so the window limits only its descendants. Nested
    // areas can only shrink the clip, and as it is passed by value, siblings keep the outer one.
    if (p.canvas && liveOn<ScrollRect>(o)) {
        const Rect window = screenBox(p);
        clipRect = clip ? intersect(clipRect, window) : window;
        clip = true;
    }
    for (const Transform* child : o.transform().children())
        visitUi(child->object(), false, clip, clipRect, w);
}

void FrameBuilder::drawImage(const Image& image, const UiPlacement& p, Color tint, BatchWriter& w) {
    ImageShape s;
    s.rect = p.localRect();
    s.type = image.type;
    s.method = image.fillMethod;
    s.clockwise = image.fillClockwise;
    s.fill = image.fillAmount();
    s.preserveAspect = image.preserveAspect;
    s.cornerRadius = image.cornerRadius;
    if (image.sprite) s.spriteAspect = image.sprite->pixelWidth() / image.sprite->pixelHeight();
    imageVertices_.clear();
    imageTriangles(s, imageVertices_);
    // Leaves before a batch is begun when the shape has no triangles.
    if (imageVertices_.empty()) return;
    std::uint8_t rgba[4];
    toBytes(tinted(image.color, tint), rgba);
    w.begin(image.sprite ? image.sprite->texture : TextureRef());
    // The shape is built in local units and moved to the screen here, so rotation and scale act on
    // the finished outline.
    for (const ImageVertex& v : imageVertices_) {
        const Vector2 at = p.toScreen.apply(v.p);
        w.vertex({at.x, at.y, 0}, v.uv.x, v.uv.y, rgba);
    }
}

void FrameBuilder::drawText(const Text& text, const UiPlacement& p, Color tint, BatchWriter& w) {
    if (text.text.empty() || text.fontSize <= 0) return;
    const font::Font& f = font::Font::standard();
    const Rect r = p.localRect();
    font::TextStyle style;
    style.size = float(text.fontSize);
    style.lineSpacing = text.lineSpacing;
    style.anchor = anchorFraction(text.alignment);
    // The anchor's horizontal fraction also aligns the lines: 0 is left, 0.5 centre, 1 right.
    style.align = style.anchor.x;
    style.wrapWidth = std::max(r.width, 0.0f);
    glyphs_.clear();
    layout_.layout(f, text.text, style, r, glyphs_);
    std::uint8_t rgba[4];
    toBytes(tinted(text.color, tint), rgba);
    w.begin(f.atlas());
    for (const font::GlyphQuad& q : glyphs_) {
        auto v = [&](float x, float y, float u, float tv) {
            const Vector2 at = p.toScreen.apply({x, y});
            return QuadVertex{at.x, at.y, 0, u, tv, rgba[0], rgba[1], rgba[2], rgba[3]};
        };
        // The lower edge takes v1 and the upper edge v0; swapping them would turn the glyphs
        // upside down.
        w.quad(v(q.x0, q.y0, q.u0, q.v1), v(q.x1, q.y0, q.u1, q.v1), v(q.x1, q.y1, q.u1, q.v0),
               v(q.x0, q.y1, q.u0, q.v0));
    }
}

void FrameBuilder::drawScrollbarHandle(const Scrollbar& bar, const UiPlacement& p, BatchWriter& w) {
    const Rect r = p.localRect();
    const bool horizontal = bar.direction == ScrollbarDirection::LeftToRight ||
                            bar.direction == ScrollbarDirection::RightToLeft;
    const bool reversed = bar.direction == ScrollbarDirection::RightToLeft ||
                          bar.direction == ScrollbarDirection::TopToBottom;
    // The value moves the handle through the part of the track it leaves free: value 0.25 with
    // size 0.2 covers 0.2 to 0.4, and value 1 ends exactly at 1.
    float from = bar.value() * (1 - bar.size()), to = from + bar.size();
    // Mirrors the span for reversed bars, 0.2..0.4 becoming 0.6..0.8. The exchange hands back the
    // old end while storing the new one, so both results use the original values.
    if (reversed) from = 1 - std::exchange(to, 1 - from);
    Rect h = r;
    // Taken from the track's thickness on both sides: a horizontal track 20 high gives an inset of
    // 3 and a handle 14 high.
    const float inset = 0.15f * (horizontal ? r.height : r.width);
    if (horizontal) {
        h = {r.x + r.width * from, r.y + inset, r.width * (to - from), r.height - 2 * inset};
    } else {
        h = {r.x + inset, r.y + r.height * from, r.width - 2 * inset, r.height * (to - from)};
    }
    // Written as negated comparisons so that NaN sizes are rejected along with zero and negative
    // ones.
    if (!(h.width > 0) || !(h.height > 0)) return;
    Color c = kHandleColor;
    if (!bar.isInteractable())
        c = tinted(c, kDisabledTint);
    else if (bar.isDragging())
        c = tinted(c, kPressedTint);
    std::uint8_t rgba[4];
    toBytes(c, rgba);
    auto v = [&](float x, float y) {
        const Vector2 at = p.toScreen.apply({x, y});
        return QuadVertex{at.x, at.y, 0, 0, 0, rgba[0], rgba[1], rgba[2], rgba[3]};
    };
    w.begin(nullptr);
    w.quad(v(h.x, h.y), v(h.x + h.width, h.y), v(h.x + h.width, h.y + h.height),
           v(h.x, h.y + h.height));
}

}  // namespace host::gl
