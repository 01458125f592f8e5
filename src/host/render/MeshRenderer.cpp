// Mesh renderer state and bounds.
#include "host/render/MeshRenderer.h"

#include <cmath>

#include "host/core/Object.h"

namespace host {

HOST_REGISTER_COMPONENT(MeshRenderer, "MeshRenderer");

void MeshRenderer::bind(Binder<MeshRenderer>& b) {
    b.field("shape", &MeshRenderer::shape)
        .field("color", &MeshRenderer::color)
        .field("layer", &MeshRenderer::layer)
        .field("texture", &MeshRenderer::texture)
        .field("tileSize", &MeshRenderer::tileSize);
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

MeshRenderer::Repeats MeshRenderer::textureRepeats(Vector3 worldScale) const {
    const Vector3 e = shapeSize(shape);
    const float wx = std::fabs(e.x * worldScale.x), wy = std::fabs(e.y * worldScale.y),
                wz = std::fabs(e.z * worldScale.z);
    const auto across = [&](float metres) { return tileSize.x > 0 ? metres / tileSize.x : 1.0f; };
    const auto up = [&](float metres) { return tileSize.y > 0 ? metres / tileSize.y : 1.0f; };
    switch (shape) {
        case PrimitiveShape::Cylinder:
        case PrimitiveShape::Capsule:
        case PrimitiveShape::Sphere: {
            // Round shapes wrap the texture around them: across is the way round.
            const float around = kPi * 0.5f * (wx + wz);
            return {across(around), up(wy), across(around), up(wy)};
        }
        default:
            return {across(wx), up(wy), across(wz), up(wz)};
    }
}

Bounds MeshRenderer::bounds() const {
    Vector3 half = shapeSize(shape) * 0.5f;
    return Bounds::around(transform(), -half, half);
}

}  // namespace host
