// The steering wheel's layout, its drag arithmetic (one event behind the finger), the return to
// centre and its GUI drawing.
#include "controls/Rotation.h"

#include <algorithm>
#include <cmath>

#include "controls/CarController.h"
#include "flow/TimeController.h"
#include "flow/Utilsss.h"
#include "host/core/Object.h"
#include "host/input/Input.h"
#include "host/render/Gui.h"

// Turns finger, mouse or key movement into one clamped turn value, total, and passes it to the car
// on the same object as a steer angle. A press records a point, drags add the change in angle
// around the wheel's centre, and a release lets Update unwind the turn step by step. Each change
// to the turn from input or unwinding is followed by writeSteer, so the car follows the wheel on
// the way back too. Input points have their origin at the bottom left while the rectangles are in
// GUI space from the top, so y is flipped between them.
HOST_REGISTER_COMPONENT(Rotation, "Rotation");
HOST_PROCESS_STATE(Rotation::stopsteer = true);

namespace {

constexpr float kMaxTurn = 270;
constexpr float kKeyDegreesPerFrame = 8;
constexpr float kReturnStep = 14;  // reference-screen pixels, read as degrees per frame
constexpr int kGuiDepth = 2;

// Keeps the turn within 270 degrees either way, the same full turn that the car's divider is
// computed from.
float clampTurn(float t) {
    return std::clamp(t, -kMaxTurn, kMaxTurn);
}

}  // namespace

void Rotation::bind(host::Binder<Rotation>& b) {
    b.method("Pause", &Rotation::Pause);
}

void Rotation::Start() {
    texture_steering = host::loadTexture("steering");
    sty = Utilsss::getY(300);
    stx = Utilsss::getX(30);
    carScript = object().refTo(object().getComponent<CarController>());
    if (!carScript)
        faults_.report(*this, "carScript",
                       "finds no CarController on the same object; the wheel steers nothing");
    const float w = static_cast<float>(texture_steering->width);
    const float h = static_cast<float>(texture_steering->height);
    steeringRect = {stx, sty, Utilsss::getX(w - 100), Utilsss::getX(h - 100)};
    // The 30 is screen pixels, not scaled.
    steeringRect2 = {0, sty - 30, Utilsss::getX(w - 10), Utilsss::getY(h + 40)};
    mouseMode = host::input().platform() == host::Platform::Editor;
}

host::Vector2 Rotation::centre() const {
    const float screenHeight = static_cast<float>(host::input().screenHeight());
    // With a screen height of 1000, sty 300 and a wheel 200 high, the centre is at 1000 - 300 -
    // 100 = 600 from the bottom.
    return {stx + steeringRect.width * 0.5f, screenHeight - sty - steeringRect.height * 0.5f};
}

float Rotation::GetAngleOfLineBetweenTwoPoints(host::Vector2 a, host::Vector2 b) {
    // The result runs from -180 to 180, with 0 at 3 o'clock, positive above the centre and
    // negative below. OnDrag relies on that split by sign.
    return std::atan2(b.y - a.y, b.x - a.x) * (180.0f / host::kPi);
}

bool Rotation::isInBounds(float x, float y) const {
    const float guiY = static_cast<float>(host::input().screenHeight()) - y;
    return steeringRect2.contains({x, guiY});
}

// Clearing isMouseUp stops the return to centre. The first drag afterwards measures this same
// point again and so adds no turn.
void Rotation::OnDown(float x, float y) {
    isMouseUp = false;
    p1 = {x, y};
    angle1 = GetAngleOfLineBetweenTwoPoints(centre(), p1);
}

// The angle taken is that of the point recorded at the previous event, so the wheel follows
// the finger one event behind. Crossing 3 or 9 o'clock (a sign change) or touching 0° adds
// nothing for that event.
void Rotation::OnDrag(float x, float y) {
    angle2 = GetAngleOfLineBetweenTwoPoints(centre(), p1);
    total = clampTurn(total);
    // Whole degrees are compared, but angle1 keeps its fraction, so slow movement is not lost:
    // 45.2 to 45.9 adds nothing, then 45.9 to 46.1 counts as one degree.
    const int a = static_cast<int>(angle1);
    const int b = static_cast<int>(angle2);
    if (a != b) {
        if (a < 0 && b < 0) {
            // Below the centre, clockwise makes the angle more negative: -80 to -90 adds 90 - 80 =
            // 10. Above it, clockwise lowers the angle, so 100 to 90 also adds 10.
            total += static_cast<float>(std::abs(b) - std::abs(a));
            writeSteer();
        } else if (a >= 1 && b >= 1) {
            total += static_cast<float>(std::abs(a) - std::abs(b));
            writeSteer();
        }
    }
    angle1 = angle2;
    p1 = {x, y};
}

void Rotation::OnUp() {
    isMouseUp = true;
    angle1 = angle2;
}

void Rotation::writeSteer() {
    CarController* car = carScript.get();
    // A car that has not started yet has no divider; its first frame reads the next write.
    if (!car || !(car->divider > 0)) return;
    car->steer = total / car->divider;
}

void Rotation::Update() {
    // A pause stops the unwinding as well as the input, so the wheel stays at its current turn.
    if (isPaused) return;
    if (mouseMode)
        mouseInput();
    else
        touchInput();
    returnToCentre();
}

void Rotation::touchInput() {
    const host::Input& in = host::input();
    if (in.touchCount() == 0) OnUp();
    for (int i = 0; i < in.touchCount(); ++i) {
        const host::Touch& t = *in.getTouch(i);
        const bool inside = isInBounds(t.position.x, t.position.y);
        if (t.phase == host::TouchPhase::Began && inside) {
            OnDown(t.position.x, t.position.y);
            steeringTouchPoint = i;
        } else if (t.phase == host::TouchPhase::Moved && inside) {
            OnDrag(t.position.x, t.position.y);
        } else if ((t.phase == host::TouchPhase::Ended || t.phase == host::TouchPhase::Canceled) &&
                   i == steeringTouchPoint) {
            OnUp();
        }
    }
}

void Rotation::mouseInput() {
    const host::Input& in = host::input();
    const float axis = in.getAxis("Horizontal");
    if (axis > 0) {
        isMouseUp = false;
        total += axis * kKeyDegreesPerFrame;
        writeSteer();
    }
    if (axis < 0) {
        isMouseUp = false;
        total += axis * kKeyDegreesPerFrame;
        writeSteer();
    }
    const host::Vector2 m = in.mousePosition();
    if (in.getMouseButtonDown()) OnDown(m.x, m.y);
    if (in.getMouseButton())
        OnDrag(m.x, m.y);
    else if (in.getMouseButtonUp())
        OnUp();
}

// The last step is cut at 0: with a step of 14, a turn of 20 goes to 6, then to -8, which becomes
// 0. At 0 neither branch runs, so a resting wheel stops writing the car's steer.
void Rotation::returnToCentre() {
    if (!isMouseUp) return;
    const float step = Utilsss::getX(kReturnStep);
    if (total > 0) {
        total -= step;
        if (total < 0) {
            total = 0;
            isMouseUp = false;
        }
        writeSteer();
    } else if (total < 0) {
        total += step;
        if (total > 0) {
            total = 0;
            isMouseUp = false;
        }
        writeSteer();
    }
}

void Rotation::OnGUI() {
    total = clampTurn(total);
    host::Gui& g = host::gui();
    g.setDepth(kGuiDepth);
    g.setColor(host::Color::white());
    // The pivot is in GUI space, so it uses sty directly and not centre(), whose y is flipped.
    g.rotateAroundPivot(total, {stx + steeringRect.width * 0.5f, sty + steeringRect.height * 0.5f});
    if (stopsteer && !TimeController::isTimeOver && !TimeController::isGamePaused &&
        texture_steering)
        g.drawTexture(steeringRect, texture_steering);
}
