// The geometry of the primitive shapes, made once at start-up: unit sizes as MeshRenderer
// documents them, outward normals and texture coordinates (v = 0 at the top row of a texture).
#pragma once

#include <cstdint>
#include <vector>

#include "host/render/MeshRenderer.h"

namespace host::gl {

struct MeshVertex {
    float x, y, z;
    float nx, ny, nz;
    float u, v;
};

struct MeshGeometry {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;  // triangles
};

MeshGeometry primitiveGeometry(PrimitiveShape shape);

}  // namespace host::gl
