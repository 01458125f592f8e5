// Mesh renderer state and bounds.
#include "host/render/MeshRenderer.h"

#include "host/core/Object.h"

namespace host {

HOST_REGISTER_COMPONENT(MeshRenderer, "MeshRenderer");

void MeshRenderer::bind(Binder<MeshRenderer>& b) {
    b.field("shape", &MeshRenderer::shape)
        .field("color", &MeshRenderer::color)
        .field("layer", &MeshRenderer::layer)
        .field("texture", &MeshRenderer::texture);
}

Vector3 MeshRenderer::shapeSize(PrimitiveShape s) {
    switch (s) {
        case PrimitiveShape::Cube:
            return {1, 1, 1};
        case PrimitiveShape::Sphere:
            return {1, 1, 1};
        case PrimitiveShape::Cylinder:
            return {1, 2, 1};
        case PrimitiveShape::Capsule:
            return {1, 2, 1};
        case PrimitiveShape::Plane:
            return {10, 0, 10};
        case PrimitiveShape::Quad:
            return {1, 1, 0};
    }
    return {1, 1, 1};
}

Bounds MeshRenderer::bounds() const {
    Vector3 half = shapeSize(shape) * 0.5f;
    return Bounds::around(transform(), -half, half);
}

}  // namespace host
