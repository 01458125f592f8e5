// Draw order, hit-testing and pointer handling of a scene's UI.
#include "host/ui/UiSystem.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "host/core/Object.h"
#include "host/core/Time.h"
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

// The first component of `o` that is a T and passes `test`. These walks run for every button
// and held pointer every frame, so they look at the components in place instead of collecting
// them into a list.
template <class T, class Test>
T* firstOn(const Object& o, Test test) {
    // The object keeps its first T; most objects have none, and most have only that one.
    T* first = o.getComponent<T>();
    if (!first || test(*first)) return first;
    if (o.lastComponent<T>() == first) return nullptr;
    bool after = false;
    for (const auto& c : o.components()) {
        if (!after) {
            after = c.get() == first;
            continue;
        }
        if (auto* t = dynamic_cast<T*>(c.get()); t && test(*t)) return t;
    }
    return nullptr;
}

template <class T>
T* liveOn(const Object& o) {
    return firstOn<T>(o, [](const T& c) { return c.isActiveAndEnabled(); });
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

// A canvas below another is drawn by its own sorting order, not within its parent's.
bool inDrawOrder(const Object& o, bool root) {
    return !o.destroyed() && o.activeSelf() && (root || !o.getComponent<Canvas>());
}

void collect(const Object& o, bool root, std::vector<Graphic*>& out) {
    if (!inDrawOrder(o, root)) return;
    for (const auto& c : o.components())
        if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->isActiveAndEnabled())
            out.push_back(g);
    for (const Transform* c : o.transform().children()) collect(c->object(), false, out);
}

// Whether the button still shows a graphic that it can be hit through.
// `o` is active in the hierarchy; below it, a child's own flag decides.
bool showsAGraphicBelow(const Button& b, const Object& o) {
    if (firstOn<Graphic>(o, [&](const Graphic& g) {
            return g.raycastTarget && g.isDrawn() && UiSystem::buttonFor(g) == &b;
        }))
        return true;
    for (const Transform* c : o.transform().children()) {
        const Object& child = c->object();
        if (!child.destroyed() && child.activeSelf() && showsAGraphicBelow(b, child)) return true;
    }
    return false;
}

bool showsAGraphic(const Button& b, const Object& o) {
    return !o.destroyed() && o.activeInHierarchy() && showsAGraphicBelow(b, o);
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

// The draw order walked backwards from the top, each object placed from its parent's
// placement, down to the first graphic hit. `o` is in the draw order.
Graphic* topmostHit(const Object& o, const UiPlacement& here, Vector2 screenPoint) {
    const auto& children = o.transform().children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        const Object& child = (*it)->object();
        if (!inDrawOrder(child, false)) continue;
        if (Graphic* g = topmostHit(child, placementIn(here, child), screenPoint)) return g;
    }
    const auto hit = [&](const Graphic& g) {
        return g.isActiveAndEnabled() && g.raycastTarget && placementContains(here, screenPoint) &&
               !clippedAway(g, screenPoint);
    };
    // The object keeps its first and last graphic: most objects have one, or none.
    Graphic* first = o.getComponent<Graphic>();
    if (!first) return nullptr;
    if (o.lastComponent<Graphic>() == first) return hit(*first) ? first : nullptr;
    const auto& components = o.components();
    for (auto it = components.rbegin(); it != components.rend(); ++it) {
        const bool last = it->get() == first;
        auto* g = last ? first : dynamic_cast<Graphic*>(it->get());
        if (g && hit(*g)) return g;
        if (last) break;
    }
    return nullptr;
}

bool canBePressed(const Button& b) {
    return b.isInteractable() && showsAGraphic(b, b.object());
}

}  // namespace

// Asked for every held pointer every frame: the scene's canvases are looked up again only when
// its components changed, and the lists keep their storage.
void UiSystem::gatherCanvases() const {
    if (canvasesVersion_ != scene_.componentsVersion()) {
        canvases_.clear();
        for (Component* c : scene_.componentsInOrder())
            if (auto* canvas = dynamic_cast<Canvas*>(c)) canvases_.push_back(canvas);
        canvasesVersion_ = scene_.componentsVersion();
    }
    canvasPass_.clear();
    for (Canvas* canvas : canvases_)
        if (canvas->isActiveAndEnabled() && !canvas->object().destroyed())
            canvasPass_.push_back(canvas);
    // By sorting order, stable; an insertion sort, since there are few canvases.
    for (std::size_t i = 1; i < canvasPass_.size(); ++i)
        for (std::size_t j = i;
             j > 0 && canvasPass_[j]->sortingOrder < canvasPass_[j - 1]->sortingOrder; --j)
            std::swap(canvasPass_[j], canvasPass_[j - 1]);
}

void UiSystem::fillDrawOrder(std::vector<Graphic*>& out) const {
    gatherCanvases();
    out.clear();
    for (Canvas* c : canvasPass_) collect(c->object(), true, out);
}

std::vector<Graphic*> UiSystem::drawOrder() const {
    std::vector<Graphic*> out;
    fillDrawOrder(out);
    return out;
}

Graphic* UiSystem::hitTest(Vector2 screenPoint) const {
    gatherCanvases();
    for (auto it = canvasPass_.rbegin(); it != canvasPass_.rend(); ++it) {
        const Object& root = (*it)->object();
        if (!inDrawOrder(root, true)) continue;
        if (Graphic* g = topmostHit(root, placementOf(root), screenPoint)) return g;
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
    handlePad(input(), time().timeScale == 0);
    layoutScrollAreas();
}

void UiSystem::present() {
    layoutScrollAreas();
}

// Twice a frame: the scene's scrolling areas are looked up again only when its components
// changed, and the live ones collected into a kept list.
void UiSystem::layoutScrollAreas() {
    if (scrollAreasVersion_ != scene_.componentsVersion()) {
        scrollAreas_.clear();
        for (Component* c : scene_.componentsInOrder())
            if (auto* a = dynamic_cast<ScrollRect*>(c)) scrollAreas_.push_back(a);
        scrollAreasVersion_ = scene_.componentsVersion();
    }
    areaPass_.clear();
    for (ScrollRect* a : scrollAreas_)
        if (a->isActiveAndEnabled() && !a->object().destroyed()) areaPass_.push_back(a);
    for (ScrollRect* a : areaPass_) a->layoutContent();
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

namespace host {

namespace {

Vector2 centreOf(const Button& b) {
    const auto* rt = b.object().getComponent<RectTransform>();
    if (!rt) return {};
    const Rect r = rt->screenRect();
    return {r.x + r.width / 2, r.y + r.height / 2};
}

// The arrow pressed this frame, or the left stick just pushed past half: a unit step on screen.
bool padDirection(const Input& in, bool& stickOut, Vector2& dir) {
    const Vector2 stick{in.getAxis("pad_leftx"), -in.getAxis("pad_lefty")};  // SDL's y is down
    const bool out = std::max(std::abs(stick.x), std::abs(stick.y)) > 0.5f;
    const bool stickMoved = out && !stickOut;
    stickOut = out;
    if (in.getKeyDown("pad_up"))
        dir = {0, 1};
    else if (in.getKeyDown("pad_down"))
        dir = {0, -1};
    else if (in.getKeyDown("pad_left"))
        dir = {-1, 0};
    else if (in.getKeyDown("pad_right"))
        dir = {1, 0};
    else if (stickMoved && std::abs(stick.x) >= std::abs(stick.y))
        dir = {stick.x > 0 ? 1.0f : -1.0f, 0};
    else if (stickMoved)
        dir = {0, stick.y > 0 ? 1.0f : -1.0f};
    else
        return false;
    return true;
}

}  // namespace

void UiSystem::focusPad(Button* b) {
    if (Graphic* g = tinted_.get(); g && !g->object().destroyed()) g->color = tintedWas_;
    tinted_.reset();
    padFocus_ = b ? b->object().refTo(b) : Ref<Button>();
    if (!b) return;
    if (auto* g = b->object().getComponent<Graphic>()) {
        tinted_ = b->object().refTo(g);
        tintedWas_ = g->color;
        g->color = kFocusColour;
    }
}

void UiSystem::handlePad(const Input& in, bool frozen) {
    // Most frames the pad does nothing here and nothing has its focus: the buttons are looked
    // at only when it may matter.
    Vector2 dir;
    const bool moved = padDirection(in, stickOut_, dir);
    if (!moved && !padFocus_) return;
    std::vector<Button*> buttons;
    bool driving = false;
    for (Graphic* g : drawOrder()) {
        Button* b = g->raycastTarget ? buttonFor(*g) : nullptr;
        if (!b || !canBePressed(*b) ||
            std::find(buttons.begin(), buttons.end(), b) != buttons.end())
            continue;
        if (b->hasClickCalls())
            buttons.push_back(b);
        else
            driving = true;
    }
    if (driving && !frozen) {
        if (padFocus_) focusPad(nullptr);
        return;
    }
    Button* focus = padFocus_.get();
    if (focus && std::find(buttons.begin(), buttons.end(), focus) == buttons.end()) {
        focusPad(nullptr);
        focus = nullptr;
    }
    if (moved && !buttons.empty()) {
        // The first move takes the button nearest the middle of the screen; later ones the
        // nearest that way, a button off to the side counting as twice as far.
        const Vector2 from =
            focus ? centreOf(*focus) : Vector2{in.screenWidth() / 2.0f, in.screenHeight() / 2.0f};
        Button* best = nullptr;
        float bestScore = 0;
        for (Button* b : buttons) {
            if (b == focus) continue;
            const Vector2 d{centreOf(*b).x - from.x, centreOf(*b).y - from.y};
            const float along = d.x * dir.x + d.y * dir.y;
            const float across = std::abs(d.x * dir.y - d.y * dir.x);
            if (focus && along <= 0) continue;
            const float score = focus ? along + 2 * across : std::hypot(d.x, d.y);
            if (!best || score < bestScore) {
                best = b;
                bestScore = score;
            }
        }
        if (best) focusPad(best);
    }
    if (in.getKeyDown("pad_a") && padFocus_) {
        Button* b = padFocus_.get();
        b->click();
    }
}

}  // namespace host
