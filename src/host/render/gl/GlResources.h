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

namespace host::gl {

// Lit meshes: position, normal and texture coordinates; a colour, a texture and one light. The
// untextured variant has no texture uniform (texture reads -1).
struct MeshProgram {
    GLuint id = 0;
    GLint viewProjection = -1, model = -1, normal = -1, color = -1, texture = -1, eye = -1,
          light = -1;
};

// Coloured, textured triangles (sprites, text, UI, GUI) through one matrix.
struct QuadProgram {
    GLuint id = 0;
    GLint matrix = -1, texture = -1;
};

bool makeMeshProgram(const Api& gl, MeshProgram& p, bool textured, std::string& error);
bool makeQuadProgram(const Api& gl, QuadProgram& p, std::string& error);

class MeshBank {
  public:
    bool init(const Api& gl, std::string& error);
    // Draws `shape` with whatever program and uniforms are set.
    void draw(const Api& gl, PrimitiveShape shape) const;

  private:
    struct Range {
        GLsizei count = 0;
        std::size_t offset = 0;  // bytes into the index buffer
    };
    GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
    std::array<Range, 6> ranges_{};
};

class TextureCache {
  public:
    bool init(const Api& gl);
    // The GL texture of `t` (uploaded on first use), or plain white for null.
    GLuint get(const Api& gl, const TextureRef& t);
    // Forgets textures that nothing but the cache holds any more.
    void purge(const Api& gl);
    std::size_t size() const { return entries_.size(); }

  private:
    struct Entry {
        TextureRef texture;  // keeps the address from being reused while it is cached
        GLuint id = 0;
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
