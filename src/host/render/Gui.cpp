// The immediate-mode GUI pass and its recorded draw list.
#include "host/render/Gui.h"

#include <algorithm>

#include "host/core/Log.h"
#include "host/core/Registry.h"

namespace host {

Gui& gui() {
    static Gui g;
    return g;
}

HOST_PROCESS_STATE(gui().reset());

void Gui::reset() {
    *this = Gui();
}

void Gui::beginPass() {
    draws_.clear();
    beginBehaviour();
    ++passes_;
}

void Gui::beginBehaviour() {
    color_ = Color::white();
    depth_ = 0;
    matrix_ = Affine2{};
    lastPivot_ = {};
}

void Gui::rotateAroundPivot(float degrees, Vector2 pivot) {
    matrix_ = Affine2::rotationAbout(degrees, pivot) * matrix_;
    lastPivot_ = pivot;
}

// The point a rotation leaves where it is: solves (I - M) p = t. When the rotations of the pass
// cancel out there is no such point, and the last pivot given stands for it.
static Vector2 fixedPoint(const Affine2& m, Vector2 fallback) {
    Affine2 im{1 - m.a, -m.b, -m.c, 1 - m.d, 0, 0};
    Affine2 inv;
    if (std::fabs(m.angle()) < 1e-3f || !im.inverse(inv)) return fallback;
    return inv.applyVector({m.tx, m.ty});
}

void Gui::drawTexture(Rect rect, const TextureRef& texture) {
    if (!texture) {
        if (!reportedNullTexture_)
            hostLog("render", "GUI: a texture drawn without a texture set is left out");
        reportedNullTexture_ = true;
        return;
    }
    GuiDraw d;
    d.rect = rect;
    d.texture = texture;
    d.color = color_;
    d.depth = depth_;
    d.matrix = matrix_;
    d.angle = matrix_.angle();
    d.pivot = fixedPoint(matrix_, lastPivot_);
    const float l = rect.x, t = rect.y, r = rect.x + rect.width, b = rect.y + rect.height;
    d.corners = {matrix_.apply({l, t}), matrix_.apply({r, t}), matrix_.apply({r, b}),
                 matrix_.apply({l, b})};
    draws_.push_back(std::move(d));
}

std::vector<const GuiDraw*> Gui::paintOrder() const {
    std::vector<const GuiDraw*> out;
    for (const GuiDraw& d : draws_) out.push_back(&d);
    std::stable_sort(out.begin(), out.end(),
                     [](const GuiDraw* x, const GuiDraw* y) { return x->depth > y->depth; });
    return out;
}

}  // namespace host
