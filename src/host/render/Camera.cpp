// Camera projections, screen conversions and the lookup of the scene's cameras.
#include "host/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "host/core/Object.h"
#include "host/core/Registry.h"
#include "host/core/Scene.h"
#include "host/input/Input.h"

namespace host {

// Finds the scene's usable cameras and converts points between world, viewport and screen, with
// the matrices to draw by. Screen conversions go through viewport fractions: pixelRect gives the
// area in pixels, and halfExtent gives the view's size that both the conversions and the
// projection matrix use. Points and drawing therefore agree only while they share these two. Sizes
// come from the current input snapshot on each call, so nothing has to be refreshed when the
// window changes.
Camera* Camera::main(const Scene& scene) {
    for (Object* o : scene.findAllWithTag("MainCamera"))
        for (Camera* c : o->getComponents<Camera>())
            if (c->isActiveAndEnabled()) return c;
    return nullptr;
}

std::vector<Camera*> Camera::allEnabled(const Scene& scene) {
    std::vector<Camera*> out;
    for (Component* c : scene.componentsInOrder())
        if (auto* cam = dynamic_cast<Camera*>(c);
            cam && cam->isActiveAndEnabled() && !cam->object().destroyed())
            out.push_back(cam);
    // The stable sort keeps cameras of equal depth in the order the scene lists them.
    std::stable_sort(out.begin(), out.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return out;
}

Rect Camera::pixelRect() const {
    float w = float(input().screenWidth()), h = float(input().screenHeight());
    // Both edges are clamped, not the width, so a rect partly off screen is cut: x = -0.25 with
    // width 0.5 covers 0 to 0.25, or 200 of 800 pixels.
    float x0 = std::clamp(rect.x, 0.0f, 1.0f), y0 = std::clamp(rect.y, 0.0f, 1.0f);
    float x1 = std::clamp(rect.x + rect.width, 0.0f, 1.0f);
    float y1 = std::clamp(rect.y + rect.height, 0.0f, 1.0f);
    return {x0 * w, y0 * h, (x1 - x0) * w, (y1 - y0) * h};
}

float Camera::aspect() const {
    Rect r = pixelRect();
    // An area without height counts as square, which avoids dividing by zero.
    return r.height > 0 ? r.width / r.height : 1.0f;
}

// Half the view's width and height at distance 1 (perspective) or in world units (ortho).
static Vector2 halfExtent(const Camera& c) {
    // The clamp keeps the tangent positive and finite, as callers divide by it. A field of view of
    // 90 degrees gives a half height of 1.
    float h = c.orthographic ? c.orthographicSize
                             : std::tan(std::clamp(c.fieldOfView, 0.01f, 179.0f) * kDeg2Rad / 2);
    return {h * c.aspect(), h};
}

Vector3 Camera::worldToViewportPoint(Vector3 world) const {
    const Transform& t = transform();
    Vector3 local = t.rotation().inverse() * (world - t.position());
    Vector2 e = halfExtent(*this);
    float z = local.z;
    float d = orthographic ? 1.0f : (std::fabs(z) > 1e-6f ? z : 1e-6f);
    float nx = local.x / (d * e.x), ny = local.y / (d * e.y);
    return {(nx + 1) * 0.5f, (ny + 1) * 0.5f, z};
}

Vector3 Camera::viewportToWorldPoint(Vector3 v) const {
    const Transform& t = transform();
    Vector2 e = halfExtent(*this);
    float nx = v.x * 2 - 1, ny = v.y * 2 - 1;
    // Undoes the division in worldToViewportPoint, so v.z must be the distance that method
    // returned.
    float d = orthographic ? 1.0f : v.z;
    Vector3 local{nx * e.x * d, ny * e.y * d, v.z};
    return t.position() + t.rotation() * local;
}

Vector3 Camera::worldToScreenPoint(Vector3 world) const {
    Vector3 v = worldToViewportPoint(world);
    Rect r = pixelRect();
    return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Vector3 Camera::screenToWorldPoint(Vector3 screen) const {
    Rect r = pixelRect();
    // An empty area has no fractions, so its centre is used.
    float vx = r.width > 0 ? (screen.x - r.x) / r.width : 0.5f;
    float vy = r.height > 0 ? (screen.y - r.y) / r.height : 0.5f;
    return viewportToWorldPoint({vx, vy, screen.z});
}

Ray Camera::viewportPointToRay(Vector3 v) const {
    // The z passed in is ignored. In perspective the near plane must not be 0, or the origin falls
    // on the camera and the direction vanishes.
    Vector3 origin = viewportToWorldPoint({v.x, v.y, nearClipPlane});
    if (orthographic) return Ray(origin, transform().forward());
    return Ray(origin, origin - transform().position());
}

Ray Camera::screenPointToRay(Vector3 screen) const {
    Rect r = pixelRect();
    float vx = r.width > 0 ? (screen.x - r.x) / r.width : 0.5f;
    float vy = r.height > 0 ? (screen.y - r.y) / r.height : 0.5f;
    return viewportPointToRay({vx, vy, 0});
}

std::array<float, 16> Camera::viewMatrix() const {
    const Transform& t = transform();
    Quaternion inv = t.rotation().inverse();
    Vector3 x = inv * Vector3::right(), y = inv * Vector3::up(), z = inv * Vector3::forward();
    // Moving the world by the negated position before turning it puts the camera at the origin.
    Vector3 p = inv * -t.position();
    // Camera-local axes, with forward turned into the eye's negative z.
    return {x.x, x.y, -x.z, 0, y.x, y.y, -y.z, 0, z.x, z.y, -z.z, 0, p.x, p.y, -p.z, 1};
}

std::array<float, 16> Camera::projectionMatrix() const {
    // For planes of ordinary size this keeps f above n, so equal or swapped planes do not divide
    // by zero.
    float n = nearClipPlane, f = std::max(farClipPlane, nearClipPlane + 1e-3f);
    Vector2 e = halfExtent(*this);
    std::array<float, 16> m{};
    if (orthographic) {
        m[0] = 1 / e.x;
        m[5] = 1 / e.y;
        m[10] = -2 / (f - n);
        m[14] = -(f + n) / (f - n);
        m[15] = 1;
    } else {
        m[0] = 1 / e.x;
        m[5] = 1 / e.y;
        m[10] = -(f + n) / (f - n);
        // Copies the distance in front of the eye into w, by which clip coordinates are later
        // divided; this is what makes far things smaller.
        m[11] = -1;
        m[14] = -2 * f * n / (f - n);
    }
    return m;
}

void Camera::bind(Binder<Camera>& b) {
    b.field("fieldOfView", &Camera::fieldOfView)
        .field("nearClipPlane", &Camera::nearClipPlane)
        .field("farClipPlane", &Camera::farClipPlane)
        .field("orthographic", &Camera::orthographic)
        .field("orthographicSize", &Camera::orthographicSize)
        .field("depth", &Camera::depth)
        .field("rect", &Camera::rect)
        .field("backgroundColor", &Camera::backgroundColor)
        .field("cullingMask", &Camera::cullingMask);
}

HOST_REGISTER_COMPONENT(Camera, "Camera");

}  // namespace host
