// What the GL back end creates once and keeps: the shader programs, the primitive meshes
// in one buffer, the textures uploaded so far, and streaming vertex buffers for the triangles
// each frame builds. Private to the GL back end (includes the GL headers through GlApi.h).
#pragma once

#include <array>
#include <string>
#include <unordered_map>
#include <vector>

#include "host/render/MeshRenderer.h"
#include "host/render/Texture.h"
#include "host/render/gl/DrawList.h"
#include "host/render/gl/GlApi.h"
#include "host/render/gl/Primitives.h"

namespace host::gl {

// What each instance of a mesh draw carries: its object-to-world matrix, the normal matrix,
// its colour, the light it gives off and how often its texture repeats across its faces
// (MeshRenderer::Repeats).
struct MeshInstance {
    float model[16];
    float normal[9];
    float color[4];
    float emissive[3];
    float repeats[4];
};

// Lit meshes, drawn instanced: position, normal and texture coordinates per vertex; matrices
// and colour per instance; the sun (with its shadow map), the sky's ambient light and distance
// fog. The untextured variant has no texture uniform (texture reads -1), the unshadowed one no
// shadow lookup (its shadow uniforms read -1).
struct MeshProgram {
    GLuint id = 0;
    GLint viewProjection = -1, texture = -1, eye = -1, sun = -1, sunColor = -1, sky = -1,
          ground = -1, shadowMatrix = -1, shadowMap = -1, fog = -1, fogColor = -1;
};

// Depth only, from the sun: the shadow map.
struct DepthProgram {
    GLuint id = 0;
    GLint viewProjection = -1;
};

// Coloured, textured triangles (sprites, text, UI, GUI) through one matrix.
struct QuadProgram {
    GLuint id = 0;
    GLint matrix = -1, texture = -1;
};

bool makeMeshProgram(const Api& gl, MeshProgram& p, bool textured, bool shadowed,
                     std::string& error);
bool makeDepthProgram(const Api& gl, DepthProgram& p, std::string& error);
bool makeQuadProgram(const Api& gl, QuadProgram& p, std::string& error);

// The mesh's triangles, each turned to run counter-clockwise seen from the side its normals
// face, into `indices`; true when the mesh is then closed, so that the faces turned away from a
// camera are always hidden behind others and need not be drawn.
bool windOutwards(const MeshGeometry& g, std::vector<std::uint32_t>& indices);

// The catalog's meshes in one vertex and one index buffer, uploaded again whenever the
// catalog has grown (a new shape in a scene: rare, at load).
class MeshBank {
  public:
    bool init(const Api& gl, const MeshCatalog& catalog, std::string& error);
    void sync(const Api& gl, const MeshCatalog& catalog);
    // Fills the instance buffer for this frame's draws.
    void uploadInstances(const Api& gl, const std::vector<MeshInstance>& instances);
    // Draws `count` instances of catalog mesh `mesh` from `first` on, with whatever program is
    // in use.
    void draw(const Api& gl, std::uint32_t mesh, std::uint32_t first, std::uint32_t count) const;
    // Triangles in one instance of `mesh`.
    std::uint32_t triangles(std::uint32_t mesh) const;
    // Closed (windOutwards): its faces turned away from a view can be culled.
    bool closed(std::uint32_t mesh) const { return mesh < ranges_.size() && ranges_[mesh].closed; }

  private:
    struct Range {
        GLsizei count = 0;
        std::size_t offset = 0;  // bytes into the index buffer
        bool closed = false;
    };
    GLuint vao_ = 0, vbo_ = 0, ibo_ = 0, instances_ = 0;
    std::size_t instanceCapacity_ = 0;  // bytes
    std::vector<Range> ranges_;
};

// Meshes tile their textures; sprites, text and the UI stop at the edge, so that a glyph or
// an icon never picks up the far side's texels.
enum class Wrap { Clamp, Repeat };

class TextureCache {
  public:
    bool init(const Api& gl);
    // The GL texture of `t` (uploaded on first use, mip-mapped), or plain white for null,
    // bound to GL_TEXTURE_2D when its wrap had to change.
    GLuint get(const Api& gl, const TextureRef& t, Wrap wrap = Wrap::Clamp);
    // Forgets textures that nothing but the cache holds any more.
    void purge(const Api& gl);
    std::size_t size() const { return entries_.size(); }

  private:
    struct Entry {
        TextureRef texture;  // keeps the address from being reused while it is cached
        GLuint id = 0;
        Wrap wrap = Wrap::Clamp;
    };
    GLuint upload(const Api& gl, const Texture& t);
    std::unordered_map<const Texture*, Entry> entries_;
    GLuint white_ = 0;
};

// A vertex buffer refilled every frame with QuadVertex triangles.
class StreamBuffer {
  public:
    void init(const Api& gl);
    void upload(const Api& gl, const std::vector<QuadVertex>& vertices);
    void bind(const Api& gl) const { gl.BindVertexArray(vao_); }

  private:
    GLuint vao_ = 0, vbo_ = 0;
    std::size_t capacity_ = 0;  // bytes
};

}  // namespace host::gl
