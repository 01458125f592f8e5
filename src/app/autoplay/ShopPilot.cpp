// Shop taps through the main camera, half a second apart, reading the lock sign as a player does.
#include "app/autoplay/ShopPilot.h"
#include "app/autoplay/Look.h"

#include "construction/excavatorselectionscript.h"
#include "host/core/Object.h"
#include "host/core/Scene.h"
#include "host/physics/Collider.h"
#include "host/render/Camera.h"

namespace app::autoplay {

HAULAGE_REGISTER_PILOT(ShopPilot, 25);

namespace {

constexpr int kGap = 30;

bool tapOn(const host::Scene& scene, const host::Object* button, Fingers& fingers) {
    const host::Camera* cam = host::Camera::main(scene);
    if (!cam || !button) return false;
    const host::Vector3 s = cam->worldToScreenPoint(button->transform().position());
    fingers.tap({s.x, s.y});
    return true;
}

// The shop takes the tappable object named "select" as its select button.
const host::Object* selectButton(const host::Scene& scene) {
    for (const host::Collider* col : allOf<host::Collider>(scene))
        if (col->object().name == "select" && col->isActiveAndEnabled()) return &col->object();
    return nullptr;
}

}  // namespace

bool ShopPilot::step(host::Scene& scene, Fingers& fingers, float /*dt*/) {
    excavatorselectionscript* shop = nullptr;
    for (excavatorselectionscript* s : allOf<excavatorselectionscript>(scene))
        if (s->isActiveAndEnabled()) shop = s;
    if (!shop) return false;
    ++frames_;
    if (frames_ == kGap) {
        tapOn(scene, shop->left.get(), fingers);  // to the second vehicle
    } else if (frames_ == 2 * kGap) {
        const bool locked = shop->textLocked && shop->textLocked->activeInHierarchy();
        if (locked) tapOn(scene, shop->right.get(), fingers);
    } else if (frames_ % kGap == 0 && frames_ >= 3 * kGap) {
        tapOn(scene, selectButton(scene), fingers);
    }
    return true;
}

}  // namespace app::autoplay
