// Cameras: where the scene is seen from, and the conversions between world points, screen
// pixels (origin bottom-left, screen size from the input snapshot) and rays. A camera looks
// along its object's forward axis with its up axis up.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "host/core/Component.h"
#include "host/core/FieldCodec.h"
#include "host/core/Math.h"
#include "host/core/Ray.h"
#include "host/render/Renderer.h"

namespace host {

class Scene;
template <class T>
class Binder;

// Part of the screen a camera draws into, as fractions of the screen: [x, y, width, height].
struct ViewportRect {
    float x = 0, y = 0, width = 1, height = 1;
    bool operator==(const ViewportRect&) const = default;
};

template <>
struct FieldCodec<ViewportRect> : PlainCodec<ViewportRect> {
    static std::string kind() {
        return "viewport [x, y, width, height] in fractions of the screen";
    }
    static bool read(ViewportRect& out, const Json& v, FieldContext&, std::string& err) {
        float f[4];
        if (!readFloats(v, f, 4, 4, err)) return false;
        out = {f[0], f[1], f[2], f[3]};
        return true;
    }
    static void write(ViewportRect r, Json& out) {
        const float f[4] = {r.x, r.y, r.width, r.height};
        writeFloats(f, 4, out);
    }
};

class Camera : public Component {
  public:
    float fieldOfView = 60;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    bool orthographic = false;
    float orthographicSize = 5;  // half the view's height in world units
    float depth = 0;             // cameras draw in increasing depth, the highest on top
    ViewportRect rect;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1};
    LayerMask cullingMask;  // the layers it draws

    // The first enabled camera on an active object tagged "MainCamera", or null.
    static Camera* main(const Scene& scene);
    // Every enabled camera on an active object, by depth (ties in attach order).
    static std::vector<Camera*> allEnabled(const Scene& scene);

    // The camera's part of the screen in pixels, and its width over its height.
    Rect pixelRect() const;
    float aspect() const;

    // Screen points are pixels (x, y) with z the distance in world units in front of the
    // camera; viewport points are fractions of the camera's rect with the same z.
    Vector3 worldToScreenPoint(Vector3 world) const;
    Vector3 screenToWorldPoint(Vector3 screen) const;
    Vector3 worldToViewportPoint(Vector3 world) const;
    Vector3 viewportToWorldPoint(Vector3 viewport) const;
    // From the near plane through the point, away from the camera.
    Ray screenPointToRay(Vector3 screen) const;
    Ray screenPointToRay(Vector2 screen) const { return screenPointToRay({screen.x, screen.y, 0}); }
    Ray viewportPointToRay(Vector3 viewport) const;

    // For drawing: column-major matrices in the usual clip conventions (the eye looks down
    // its negative z axis, depth from -1 at the near plane to 1 at the far plane).
    std::array<float, 16> viewMatrix() const;
    std::array<float, 16> projectionMatrix() const;

    static void bind(Binder<Camera>& b);
};

}  // namespace host
