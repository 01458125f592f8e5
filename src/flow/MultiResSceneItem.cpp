// Screen-aspect fitting of sprites, once when the scene starts.
#include "flow/MultiResSceneItem.h"

#include <string>

#include "host/core/Object.h"
#include "host/core/Transform.h"
#include "host/input/Input.h"
#include "host/render/SpriteRenderer.h"

// Adapts a sprite to the screen size read at start; a later change of resolution is not followed.
// A background takes its own path, which ignores the two Multires flags and needs a camera and a
// sprite. Other items have their x scale and x position multiplied by the same aspect ratio. Bad
// input is reported and leaves the transform untouched.
HOST_REGISTER_COMPONENT(MultiResSceneItem, "MultiResSceneItem");

void MultiResSceneItem::bind(host::Binder<MultiResSceneItem>& b) {
    b.field("MultiresPosition", &MultiResSceneItem::MultiresPosition)
        .field("MultiresScale", &MultiResSceneItem::MultiresScale)
        .field("camera", &MultiResSceneItem::camera)
        .field("DefaultScreenWidth", &MultiResSceneItem::DefaultScreenWidth)
        .field("DefaultScreenHeight", &MultiResSceneItem::DefaultScreenHeight)
        .field("isBackground", &MultiResSceneItem::isBackground);
}

// For the 800 by 480 reference and a 1920 by 1080 screen, x = 2 becomes 960, 1.2, 2304 and finally
// about 2.13. A screen with the reference aspect gives x back. The caller must rule out a zero
// width or height.
float MultiResSceneItem::aspectAdapted(float x, float w, float h) const {
    float v = x * static_cast<float>(DefaultScreenHeight);
    v = v / static_cast<float>(DefaultScreenWidth);
    v = v * w;
    return v / h;
}

void MultiResSceneItem::Start() {
    const float w = static_cast<float>(host::input().screenWidth());
    const float h = static_cast<float>(host::input().screenHeight());
    // May still be null afterwards; only the background path needs the camera, and it reports the
    // lack itself.
    if (!camera) camera = object().refTo(host::Camera::main(scene()));
    if (isBackground) {
        ResizeSpriteToScreen();
        return;
    }
    if (!MultiresScale && !MultiresPosition) return;
    // A zero reference width or screen height would turn the sprite's x into infinity.
    if (DefaultScreenWidth <= 0 || DefaultScreenHeight <= 0) {
        // When both sizes are bad, the width is the one reported.
        faults_.report(*this, DefaultScreenWidth <= 0 ? DefaultScreenWidth : DefaultScreenHeight,
                       "must be a positive number of pixels; left as laid out");
        return;
    }
    if (!(h > 0)) {
        faults_.report(*this, "", "finds a screen without height; left as laid out");
        return;
    }
    host::Transform& t = transform();
    if (MultiresScale) {
        const host::Vector3 s = t.localScale();
        // Only x is adapted; y is kept and z is written as 0, as for the position below.
        t.setLocalScale({aspectAdapted(s.x, w, h), s.y, 0});
    }
    if (MultiresPosition) {
        const host::Vector3 p = t.localPosition();
        t.setLocalPosition({aspectAdapted(p.x, w, h), p.y, 0});
    }
}

void MultiResSceneItem::ResizeSpriteToScreen() {
    auto* sr = object().getComponent<host::SpriteRenderer>();
    // An object without a SpriteRenderer is passed over without a report.
    if (!sr) return;
    if (!sr->sprite) {
        faults_.report(*this, "", "finds no sprite on the SpriteRenderer; background left as is");
        return;
    }
    const host::Vector2 size = sr->sprite->size();  // the sprite's bounds at scale 1
    // Both sizes are divisors below; written this way, the test also rejects NaN.
    if (!(size.x > 0) || !(size.y > 0)) {
        faults_.report(*this, "", "finds a sprite without area; background left as is");
        return;
    }
    if (!camera) {
        faults_.report(*this, "camera",
                       "is not set and the scene has no main camera; background left as is");
        return;
    }
    const float w = static_cast<float>(host::input().screenWidth());
    const float h = static_cast<float>(host::input().screenHeight());
    if (!(h > 0)) {
        faults_.report(*this, "", "finds a screen without height; background left as is");
        return;
    }
    host::Transform& t = transform();
    // orthographicSize is half the height of the view. A size of 5 on a 1920 by 1080 screen gives
    // a view 10 high and about 17.8 wide, so a sprite of 8 by 5 is scaled by about 2.22 and 2.
    // This is a local scale, so it fills the view only while the parents are unscaled.
    const float worldScreenHeight = camera->orthographicSize * 2;
    const float worldScreenWidth = worldScreenHeight / h * w;
    t.setLocalScale({worldScreenWidth / size.x, worldScreenHeight / size.y, 0});
}
