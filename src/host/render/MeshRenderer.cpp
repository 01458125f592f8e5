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
        .field("emissive", &MeshRenderer::emissive)
        .field("pulse", &MeshRenderer::pulse);
}

Color MeshRenderer::emissiveAt(double seconds) const {
    if (pulse == 0) return emissive;
    const double cycle = std::fmod(seconds * double(pulse), 1.0);
    const auto k = float(0.85 + 0.15 * std::cos(2 * 3.14159265358979 * cycle));
    return {emissive.r * k, emissive.g * k, emissive.b * k, emissive.a};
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
