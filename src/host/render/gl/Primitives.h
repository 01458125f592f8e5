// The geometry of every mesh shape: the unit primitives as MeshRenderer documents them and the
// shapes generated from scene numbers (bevelled box, wedge, cone, torus, wheel, extruded side
// profile), with outward normals, texture coordinates (v = 0 at the top row of a texture) and
// a shade per vertex that darkens the instance's colour (a wheel's tyre against its rim).
// The catalog builds each distinct shape once; equal shapes share one mesh, so that they draw
// instanced whatever their colours.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "host/render/MeshRenderer.h"

namespace host::gl {

struct MeshVertex {
    float x, y, z;
    float nx, ny, nz;
    float u, v;
    float shade = 1;  // times the instance's colour
};

struct MeshGeometry {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;  // triangles
};

// What a mesh is made from. The unit primitives read the shape alone.
struct ShapeKey {
    PrimitiveShape shape = PrimitiveShape::Cube;
    Vector3 size{1, 1, 1};
    float bevel = 0;
    std::vector<Vector2> profile;
    bool operator==(const ShapeKey&) const = default;
};

// How finely a shape is cut: round shapes get fewer sides and bevels go from the coarser levels,
// which are drawn where shapes are small on screen (MeshCatalog::atSize).
enum class Detail { Full, Coarse, Far };

MeshGeometry primitiveGeometry(PrimitiveShape shape, Detail detail = Detail::Full);
// Any shape; an extrusion whose profile is not a simple outline has no triangles.
MeshGeometry shapeGeometry(const ShapeKey& key, Detail detail = Detail::Full);

// Corner triangles of a simple polygon (either way round), by clipping ears: indices into it.
std::vector<std::uint32_t> triangulate(const std::vector<Vector2>& polygon);

class MeshCatalog {
  public:
    // The unit primitives first: their ids are their shapes' values.
    MeshCatalog();

    // The mesh a renderer draws, built the first time its shape is seen; no allocation after.
    std::uint32_t meshOf(const MeshRenderer& m);
    std::uint32_t meshOf(const ShapeKey& key);

    std::size_t size() const { return entries_.size(); }
    const MeshGeometry& geometry(std::uint32_t id) const { return entries_[id].geometry; }
    // The mesh's bounding sphere in its own space.
    Vector3 centre(std::uint32_t id) const { return entries_[id].centre; }
    float radius(std::uint32_t id) const { return entries_[id].radius; }
    // The mesh to draw for `id` when its bounding radius covers `radiusPixels` on screen: the
    // same shape with fewer triangles when small, where they stray from the full mesh by under
    // half a pixel; the mesh itself when large, or when it has no coarser one.
    std::uint32_t atSize(std::uint32_t id, float radiusPixels) const;
    // The mesh the shadow map draws for `id`, whose radius covers `radiusTexels` of the map: the
    // mesh atSize gives, and beyond it the round shapes' fewer sides while they stray by under a
    // quarter of a texel, within the map's own rounding to texels (their facets keep within the
    // finer mesh's; a box without its bevel would stand out of the bevelled one drawn and shadow
    // its edges).
    std::uint32_t casterAtSize(std::uint32_t id, float radiusPixels, float radiusTexels) const;

  private:
    struct Entry {
        ShapeKey key;
        MeshGeometry geometry;
        Vector3 centre;
        float radius = 0;
        // Drawn instead below coarserBelow pixels of radius (itself: none).
        std::uint32_t coarser = 0;
        float coarserBelow = 0;
        bool coarserCasts = false;  // whether the coarser mesh may stand in in the shadow map
    };
    std::uint32_t add(ShapeKey key, bool withLevels);
    void addLevels(std::uint32_t id);
    std::vector<Entry> entries_;
    std::unordered_multimap<std::size_t, std::uint32_t> byHash_;
};

}  // namespace host::gl
