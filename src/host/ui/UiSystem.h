// The UI of a scene: the order its widgets are drawn in, which widget a screen point hits, and
// the pointers (touches, or mouse button 0 when no finger is down) pressing buttons and
// dragging scrollbars and scrolling areas, and the game pad's focus on the buttons.
//
// A per-scene system, made by the first canvas that comes to life. Its simulate() step handles
// this frame's pointers, so clicks run after the physics events and before Update, also while
// the time scale is 0 (the dialogs' buttons work then); present() puts scrolled content where
// the frame left its scroll position, before drawing.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "host/core/Math.h"
#include "host/core/Ref.h"
#include "host/core/Scene.h"

namespace host {

class Input;
class Graphic;
class Button;
class Scrollbar;
class ScrollRect;
class Canvas;

class UiSystem : public SceneSystem {
  public:
    explicit UiSystem(Scene& scene) : scene_(scene) {}
    static UiSystem& of(Scene& scene);

    void simulate(float scaledDelta) override;
    void present() override;
    SystemPhase phase() const override { return SystemPhase::Ui; }

    // Drawn graphics, back to front: canvases by sorting order (then in the order they were
    // made), within a canvas parents under their children, later siblings over earlier ones.
    std::vector<Graphic*> drawOrder() const;
    // The topmost drawn graphic that takes taps and contains the point (screen pixels,
    // bottom-left origin); null when the point is over no UI. Inside a scrolling area only
    // what lies within its window counts (the window back end clips the drawing the same way).
    Graphic* hitTest(Vector2 screenPoint) const;

    // The live button a tap on `g` belongs to: the first one on g's object or above it, up to
    // the canvas. Disabled buttons are passed over; a button that is not interactable is
    // returned, and then takes the tap without acting on it.
    static Button* buttonFor(const Graphic& g);

    // Reads this frame's pointers from the input snapshot and acts on them.
    void handlePointers(const Input& in);

    bool isPressed(const Button& b) const;

    // The game pad's focus: its arrows (or the left stick) move it to the nearest button that
    // way, among the shown buttons whose click does something, and A clicks it; the focused
    // button's image shows kFocusColour. It works while the game is frozen (a dialog) or no
    // held-only button is shown (nothing is being driven), so that the pad drives in a level.
    Button* padFocus() const { return padFocus_.get(); }
    void handlePad(const Input& in, bool frozen);
    static constexpr Color kFocusColour{1.0f, 0.96f, 0.8f, 1};
    bool isDragging(const Scrollbar& s) const;
    bool isDragging(const ScrollRect& s) const;

    static constexpr float kDragThreshold = 10;  // screen pixels before a press becomes a drag
    static constexpr int kMousePointer = -1;

  private:
    struct Pointer {
        Vector2 pressedAt, last;
        Ref<Button> button;    // pressed, and clicked if released over it
        Ref<Scrollbar> bar;    // dragged from the press on
        Ref<ScrollRect> area;  // dragged once the pointer moves far enough
        float grab = 0;        // where on the handle the bar was taken
        bool dragging = false;
        bool seen = false;
    };
    void press(int id, Vector2 at);
    void focusPad(Button* b);
    void move(int id, Vector2 at);
    void release(int id, Vector2 at, bool cancelled);
    void dragBar(Pointer& p, Vector2 at);
    void layoutScrollAreas();
    void fillDrawOrder(std::vector<Graphic*>& out) const;
    // The live canvases by sorting order, into canvasPass_.
    void gatherCanvases() const;

    Scene& scene_;
    std::map<int, Pointer> pointers_;
    std::vector<ScrollRect*> scrollAreas_;  // of the scene's components at scrollAreasVersion_
    std::uint64_t scrollAreasVersion_ = ~std::uint64_t{0};
    std::vector<ScrollRect*> areaPass_;
    mutable std::vector<Canvas*> canvases_;  // of the scene's components at canvasesVersion_
    mutable std::uint64_t canvasesVersion_ = ~std::uint64_t{0};
    mutable std::vector<Canvas*> canvasPass_;
    Ref<Button> padFocus_;
    Ref<Graphic> tinted_;  // the focused button's image, shown in kFocusColour
    Color tintedWas_;
    bool stickOut_ = false;  // the left stick is pushed past half: one move until it comes back
};

}  // namespace host
