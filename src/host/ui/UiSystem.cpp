// Draw order, hit-testing and pointer handling of a scene's UI.
#include "host/ui/UiSystem.h"

#include <algorithm>
#include <memory>

#include "host/core/Object.h"
#include "host/input/Input.h"
#include "host/ui/Button.h"
#include "host/ui/Canvas.h"
#include "host/ui/Graphic.h"
#include "host/ui/RectTransform.h"
#include "host/ui/ScrollRect.h"
#include "host/ui/Scrollbar.h"

namespace host {

UiSystem& UiSystem::of(Scene& scene) {
    if (UiSystem* s = scene.system<UiSystem>()) return *s;
    return scene.addSystem(std::make_unique<UiSystem>(scene));
}

namespace {

template <class T>
T* liveOn(const Object& o) {
    for (T* c : o.getComponents<T>())
        if (c->isActiveAndEnabled()) return c;
    return nullptr;
}

// Walks from `o` up to its canvas, returning the first live T.
template <class T>
T* liveAbove(const Object& start) {
    for (const Object* o = &start; o;) {
        if (T* t = liveOn<T>(*o)) return t;
        if (o->getComponent<Canvas>()) break;
        const Transform* p = o->transform().parent();
        o = p ? &p->object() : nullptr;
    }
    return nullptr;
}

void collect(const Object& o, bool root, std::vector<Graphic*>& out) {
    if (o.destroyed() || !o.activeSelf()) return;
    if (!root && o.getComponent<Canvas>()) return;  // a canvas of its own, drawn by its order
    for (Graphic* g : o.getComponents<Graphic>())
        if (g->isActiveAndEnabled()) out.push_back(g);
    for (const Transform* c : o.transform().children()) collect(c->object(), false, out);
}

// Whether the button still shows a graphic that it can be hit through.
bool showsAGraphic(const Button& b, const Object& o) {
    if (o.destroyed() || !o.activeInHierarchy()) return false;
    for (Graphic* g : o.getComponents<Graphic>())
        if (g->raycastTarget && g->isDrawn() && UiSystem::buttonFor(*g) == &b) return true;
    for (const Transform* c : o.transform().children())
        if (showsAGraphic(b, c->object())) return true;
    return false;
}

// Inside a scrolling area, only what shows through its window can be hit.
bool clippedAway(const Graphic& g, Vector2 screenPoint) {
    for (const Object* o = &g.object(); !o->getComponent<Canvas>();) {
        const Transform* t = o->transform().parent();
        if (!t) break;
        o = &t->object();
        if (liveOn<ScrollRect>(*o) && !placementContains(placementOf(*o), screenPoint)) return true;
    }
    return false;
}

bool canBePressed(const Button& b) {
    return b.isInteractable() && showsAGraphic(b, b.object());
}

}  // namespace

std::vector<Graphic*> UiSystem::drawOrder() const {
    std::vector<Canvas*> canvases;
    for (Component* c : scene_.componentsInOrder()) {
        auto* canvas = dynamic_cast<Canvas*>(c);
        if (canvas && canvas->isActiveAndEnabled() && !canvas->object().destroyed())
            canvases.push_back(canvas);
    }
    std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder < b->sortingOrder;
    });
    std::vector<Graphic*> out;
    for (Canvas* c : canvases) collect(c->object(), true, out);
    return out;
}

Graphic* UiSystem::hitTest(Vector2 screenPoint) const {
    std::vector<Graphic*> order = drawOrder();
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        Graphic* g = *it;
        if (g->raycastTarget && placementContains(placementOf(g->object()), screenPoint) &&
            !clippedAway(*g, screenPoint))
            return g;
    }
    return nullptr;
}

Button* UiSystem::buttonFor(const Graphic& g) {
    return liveAbove<Button>(g.object());
}

bool UiSystem::isPressed(const Button& b) const {
    // The pointers first: the renderer asks this of every button every frame.
    for (const auto& [id, p] : pointers_)
        if (p.button.get() == &b) return canBePressed(b);
    return false;
}

bool UiSystem::isDragging(const Scrollbar& s) const {
    for (const auto& [id, p] : pointers_)
        if (p.dragging && p.bar.get() == &s) return true;
    return false;
}

bool UiSystem::isDragging(const ScrollRect& s) const {
    for (const auto& [id, p] : pointers_)
        if (p.dragging && p.area.get() == &s) return true;
    return false;
}

void UiSystem::simulate(float) {
    handlePointers(input());
    layoutScrollAreas();
}

void UiSystem::present() {
    layoutScrollAreas();
}

void UiSystem::layoutScrollAreas() {
    std::vector<ScrollRect*> areas;
    for (Component* c : scene_.componentsInOrder()) {
        auto* a = dynamic_cast<ScrollRect*>(c);
        if (a && a->isActiveAndEnabled() && !a->object().destroyed()) areas.push_back(a);
    }
    for (ScrollRect* a : areas) a->layoutContent();
}

void UiSystem::handlePointers(const Input& in) {
    // A button switched off, or hidden, while held lets go of its press for good.
    for (auto& [id, p] : pointers_) {
        p.seen = false;
        if (Button* b = p.button.get(); b && !canBePressed(*b)) p.button.reset();
    }
    auto tracked = [&](int id) { return pointers_.count(id) > 0; };
    auto seen = [&](int id) {
        if (auto it = pointers_.find(id); it != pointers_.end()) it->second.seen = true;
    };

    if (!in.touches().empty()) {
        for (const Touch& t : in.touches()) {
            const int id = t.fingerId;
            switch (t.phase) {
                case TouchPhase::Began:
                    if (tracked(id)) release(id, t.position, true);
                    press(id, t.position);
                    seen(id);
                    break;
                case TouchPhase::Moved:
                case TouchPhase::Stationary:
                    if (tracked(id)) move(id, t.position);
                    seen(id);
                    break;
                case TouchPhase::Ended:
                    // A touch that began and ended between two frames is a tap all the same.
                    if (tracked(id))
                        move(id, t.position);
                    else
                        press(id, t.position);
                    release(id, t.position, false);
                    break;
                case TouchPhase::Canceled:
                    if (tracked(id)) release(id, t.position, true);
                    break;
            }
        }
    } else {
        const Vector2 at = in.mousePosition();
        if (in.getMouseButtonDown()) {
            if (tracked(kMousePointer)) release(kMousePointer, at, true);
            press(kMousePointer, at);
        }
        if (in.getMouseButton() && tracked(kMousePointer)) {
            move(kMousePointer, at);
            seen(kMousePointer);
        }
        if (in.getMouseButtonUp() && tracked(kMousePointer)) release(kMousePointer, at, false);
    }

    // Pointers the input no longer reports (a finger lost with a window's focus) let go
    // without clicking.
    std::vector<int> lost;
    for (const auto& [id, p] : pointers_)
        if (!p.seen) lost.push_back(id);
    for (int id : lost) release(id, pointers_[id].last, true);
}

void UiSystem::press(int id, Vector2 at) {
    Pointer p;
    p.pressedAt = p.last = at;
    if (Graphic* g = hitTest(at)) {
        Button* b = buttonFor(*g);
        if (b && b->isInteractable()) p.button = b->object().refTo(b);
        // The first scrollbar or scrolling area above the graphic takes its drags.
        for (const Object* o = &g->object(); o;) {
            if (Scrollbar* bar = liveOn<Scrollbar>(*o)) {
                if (bar->isInteractable()) p.bar = bar->object().refTo(bar);
                break;
            }
            if (ScrollRect* area = liveOn<ScrollRect>(*o)) {
                p.area = area->object().refTo(area);
                break;
            }
            if (o->getComponent<Canvas>()) break;
            const Transform* t = o->transform().parent();
            o = t ? &t->object() : nullptr;
        }
    }
    Pointer& stored = pointers_[id] = p;
    if (Scrollbar* bar = stored.bar.get()) {
        // A press on the handle keeps the point taken; beside it, the handle comes to the
        // pointer.
        float along = 0;
        if (bar->alongBar(at, along)) {
            const float half = bar->size() * 0.5f, centre = bar->handleCentre();
            stored.grab = along >= centre - half && along <= centre + half ? along - centre : 0;
        }
        stored.dragging = true;
        dragBar(stored, at);
    }
}

void UiSystem::dragBar(Pointer& p, Vector2 at) {
    Scrollbar* bar = p.bar.get();
    float along = 0;
    if (!bar || !bar->isInteractable() || !bar->alongBar(at, along)) return;
    const float before = bar->value();
    bar->setValue(bar->valueAt(along, p.grab));
    if (bar->value() != before) invokeUiCalls(bar->onDrag, *bar, "onDrag");
}

void UiSystem::move(int id, Vector2 at) {
    Pointer& p = pointers_[id];
    const Vector2 from = p.last;
    p.last = at;
    if (p.bar) {
        dragBar(p, at);
        return;
    }
    ScrollRect* area = p.area.get();
    if (!area) return;
    if (!area->isActiveAndEnabled()) {
        p.area.reset();
        p.dragging = false;
        return;
    }
    Vector2 delta = at - from;
    if (!p.dragging) {
        if ((at - p.pressedAt).magnitude() < kDragThreshold) return;
        // The press turns into a scroll: the button it began on will not be clicked.
        p.dragging = true;
        p.button.reset();
        delta = at - p.pressedAt;
    }
    if (delta == Vector2{}) return;
    Affine2 inv;
    if (!placementOf(area->object()).toScreen.inverse(inv)) return;
    area->dragBy(inv.applyVector(delta));
    invokeUiCalls(area->onDrag, *area, "onDrag");
}

void UiSystem::release(int id, Vector2 at, bool cancelled) {
    auto it = pointers_.find(id);
    if (it == pointers_.end()) return;
    Ref<Button> pressed = it->second.button;
    pointers_.erase(it);
    Button* b = pressed.get();
    if (cancelled || !b || !b->isInteractable()) return;
    Graphic* g = hitTest(at);
    if (g && buttonFor(*g) == b) b->click();
}

}  // namespace host
