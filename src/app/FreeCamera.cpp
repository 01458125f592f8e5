// Flying the free camera.
#include "app/FreeCamera.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "host/core/Object.h"
#include "host/core/Scene.h"
#include "host/render/Camera.h"

namespace app {

namespace {

// Keeps a position, yaw and pitch of its own, which never feed back into the scene's cameras.
// Switching on copies the pose of a perspective camera; after that handle turns events into angles
// and held-key flags, and update turns the flags into movement. The view is built from that state
// on request. Events, movement and view are all inactive while the camera is off.
constexpr float kDegrees = 180.0f / 3.14159265f;

}  // namespace

// Roll is fixed at zero, so the horizon stays level even if the copied camera was tilted.
host::Quaternion FreeCamera::rotation() const {
    return host::Quaternion::euler(pitch_, yaw_, 0);
}

void FreeCamera::toggle(const host::Scene* scene) {
    on_ = !on_;
    dragging_ = false;
    // Key releases are not seen while the camera is off, so a flag left set would make it drift at
    // the next switch-on.
    forward_ = back_ = left_ = right_ = down_ = up_ = fast_ = false;
    if (!on_ || !scene) return;
    const host::Camera* cam = host::Camera::main(*scene);
    if (!cam) {
        auto all = host::Camera::allEnabled(*scene);
        if (!all.empty()) cam = all.front();
    }
    if (!cam || cam->orthographic) return;  // an orthographic screen camera: keep the last view
    position_ = cam->transform().position();
    const host::Vector3 f = cam->transform().forward();
    // Yaw is measured from +z towards +x: a forward of (1, 0, 0) gives 90 degrees.
    yaw_ = std::atan2(f.x, f.z) * kDegrees;
    // Rounding can push f.y just past 1, where asin gives NaN, hence the clamp. The sign flips
    // because positive pitch looks down: f.y = 0.5 gives -30.
    pitch_ = -std::asin(std::clamp(f.y, -1.0f, 1.0f)) * kDegrees;
    fieldOfView_ = cam->fieldOfView;
}

bool FreeCamera::handle(const SDL_Event& e) {
    if (!on_) return false;
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT) dragging_ = e.type == SDL_MOUSEBUTTONDOWN;
            // Other buttons are taken as well, though they do nothing here.
            return true;
        case SDL_MOUSEMOTION:
            if (dragging_) {
                yaw_ += float(e.motion.xrel) * kDegreesPerPixel;
                // A drag of 100 pixels turns 25 degrees. The limit of 89 stops short of straight
                // up or down, where yaw would no longer show as a heading.
                pitch_ =
                    std::clamp(pitch_ + float(e.motion.yrel) * kDegreesPerPixel, -89.0f, 89.0f);
            }
            return true;
        case SDL_MOUSEWHEEL:
            return true;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const bool down = e.type == SDL_KEYDOWN;
            switch (e.key.keysym.sym) {
                case SDLK_w:
                    forward_ = down;
                    return true;
                case SDLK_s:
                    back_ = down;
                    return true;
                case SDLK_a:
                    left_ = down;
                    return true;
                case SDLK_d:
                    right_ = down;
                    return true;
                case SDLK_q:
                case SDLK_LCTRL:
                case SDLK_RCTRL:
                    down_ = down;
                    return true;
                case SDLK_e:
                case SDLK_SPACE:
                    up_ = down;
                    return true;
                case SDLK_LSHIFT:
                case SDLK_RSHIFT:
                    fast_ = down;
                    return true;
                default:
                    return false;
            }
        }
        default:
            return false;
    }
}

void FreeCamera::update(float dt) {
    if (!on_) return;
    const host::Quaternion r = rotation();
    // Opposite keys cancel, since the flags subtract to 0. Forward follows the pitch, but up and
    // down use the world's axis.
    host::Vector3 move = r * host::Vector3::forward() * float(forward_ - back_) +
                         r * host::Vector3::right() * float(right_ - left_) +
                         host::Vector3::up() * float(up_ - down_);
    position_ += move * (kSpeed * (fast_ ? kFastFactor : 1.0f) * dt);
}

std::optional<host::gl::ViewOverride> FreeCamera::view() const {
    if (!on_) return std::nullopt;
    host::gl::ViewOverride v;
    v.position = position_;
    v.rotation = rotation();
    v.fieldOfView = fieldOfView_;
    return v;
}

}  // namespace app
