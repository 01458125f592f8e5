// Builds the physics library's shape for a collider, scaled by its object, and the inertia of
// a body made of such shapes. Bad mesh or terrain data is reported with the scene file, object
// path and field, and gives no shape.
#pragma once

#include <memory>

#include "host/physics/Collider.h"

namespace host {

class NativeShape {
  public:
    virtual ~NativeShape() = default;
    // The library's collision shape, for the backend's eyes only.
    virtual void* native() const = 0;
    // Where the shape's own origin sits in the collider's frame (height fields are centred).
    Vector3 offset;
};

// `scale` is the object's absolute world scale; on a moving body a mesh becomes its hull.
std::unique_ptr<NativeShape> buildNativeShape(const Collider& c, const ColliderShape& s,
                                              Vector3 scale, bool onBody);

// Principal moments of a body of `mass` made of the library's compound shape `compound`.
Vector3 compoundInertia(const void* compound, float mass);

}  // namespace host
