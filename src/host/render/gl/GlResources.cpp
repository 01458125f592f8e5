// Shader programs, primitive meshes, texture uploads and streaming buffers.
#include "host/render/gl/GlResources.h"

#include <algorithm>
#include <cstddef>

#include "host/render/gl/Primitives.h"

namespace host::gl {

namespace {

// Attribute slots shared by both programs.
constexpr GLuint kPosition = 0, kNormal = 1, kUv = 2, kColor = 3;

const char* header(const Api& gl) {
    return gl.es ? "#version 300 es\nprecision highp float;\n" : "#version 330 core\n";
}

// Lit per vertex: the light is diffuse only and the primitives' faces are flat or finely cut,
// so the picture barely changes, while on a software rasteriser the per-pixel work (which is
// most of a frame) shrinks to one multiply. uEye: the camera's position with w = 1, or the
// direction back along an orthographic camera's view with w = 0. Faces seen from behind
// (planes, quads) are lit on that side; on a flat face every vertex agrees on which side.
constexpr const char* kMeshVertex = R"(
in vec3 aPosition;
in vec3 aNormal;
in vec2 aUv;
uniform mat4 uViewProjection;
uniform mat4 uModel;
uniform mat3 uNormal;
uniform vec4 uEye;
uniform vec3 uLight;
out vec2 vUv;
out float vShade;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vec3 n = normalize(uNormal * aNormal);
    vec3 toEye = uEye.xyz - world.xyz * uEye.w;
    if (dot(n, toEye) < 0.0) n = -n;
    vShade = 0.45 + 0.55 * max(dot(n, uLight), 0.0);
    vUv = aUv;
    gl_Position = uViewProjection * world;
}
)";

// Without TEXTURED (meshes with no texture) there is no texture fetch at all.
constexpr const char* kMeshFragment = R"(
in vec2 vUv;
in float vShade;
uniform vec4 uColor;
#ifdef TEXTURED
uniform sampler2D uTexture;
#endif
out vec4 fragColor;
void main() {
#ifdef TEXTURED
    vec4 base = uColor * texture(uTexture, vUv);
#else
    vec4 base = uColor;
#endif
    fragColor = vec4(base.rgb * vShade, base.a);
}
)";

constexpr const char* kQuadVertex = R"(
in vec3 aPosition;
in vec2 aUv;
in vec4 aColor;
uniform mat4 uMatrix;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uMatrix * vec4(aPosition, 1.0);
}
)";

constexpr const char* kQuadFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    fragColor = vColor * texture(uTexture, vUv);
}
)";

GLuint compile(const Api& gl, GLenum kind, const char* defines, const char* body,
               std::string& error) {
    const GLuint s = gl.CreateShader(kind);
    const char* parts[3] = {header(gl), defines, body};
    gl.ShaderSource(s, 3, parts, nullptr);
    gl.CompileShader(s);
    GLint ok = 0;
    gl.GetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        gl.GetShaderInfoLog(s, sizeof log, nullptr, log);
        error = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                " shader does not compile: " + log;
        gl.DeleteShader(s);
        return 0;
    }
    return s;
}

GLuint link(const Api& gl, const char* vs, const char* fs, std::string& error,
            const char* defines = "") {
    const GLuint v = compile(gl, GL_VERTEX_SHADER, defines, vs, error);
    if (!v) return 0;
    const GLuint f = compile(gl, GL_FRAGMENT_SHADER, defines, fs, error);
    if (!f) return gl.DeleteShader(v), 0;
    const GLuint p = gl.CreateProgram();
    gl.AttachShader(p, v);
    gl.AttachShader(p, f);
    gl.BindAttribLocation(p, kPosition, "aPosition");
    gl.BindAttribLocation(p, kNormal, "aNormal");
    gl.BindAttribLocation(p, kUv, "aUv");
    gl.BindAttribLocation(p, kColor, "aColor");
    gl.LinkProgram(p);
    gl.DeleteShader(v);
    gl.DeleteShader(f);
    GLint ok = 0;
    gl.GetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        gl.GetProgramInfoLog(p, sizeof log, nullptr, log);
        error = std::string("shader program does not link: ") + log;
        gl.DeleteProgram(p);
        return 0;
    }
    return p;
}

}  // namespace

bool makeMeshProgram(const Api& gl, MeshProgram& p, bool textured, std::string& error) {
    p.id = link(gl, kMeshVertex, kMeshFragment, error, textured ? "#define TEXTURED\n" : "");
    if (!p.id) return false;
    p.viewProjection = gl.GetUniformLocation(p.id, "uViewProjection");
    p.model = gl.GetUniformLocation(p.id, "uModel");
    p.normal = gl.GetUniformLocation(p.id, "uNormal");
    p.color = gl.GetUniformLocation(p.id, "uColor");
    p.texture = gl.GetUniformLocation(p.id, "uTexture");
    p.eye = gl.GetUniformLocation(p.id, "uEye");
    p.light = gl.GetUniformLocation(p.id, "uLight");
    return true;
}

bool makeQuadProgram(const Api& gl, QuadProgram& p, std::string& error) {
    p.id = link(gl, kQuadVertex, kQuadFragment, error);
    if (!p.id) return false;
    p.matrix = gl.GetUniformLocation(p.id, "uMatrix");
    p.texture = gl.GetUniformLocation(p.id, "uTexture");
    return true;
}

bool MeshBank::init(const Api& gl, std::string& error) {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;
    for (int s = 0; s < 6; ++s) {
        const MeshGeometry g = primitiveGeometry(static_cast<PrimitiveShape>(s));
        const auto base = static_cast<std::uint32_t>(vertices.size());
        ranges_[s].offset = indices.size() * sizeof(std::uint32_t);
        ranges_[s].count = static_cast<GLsizei>(g.indices.size());
        vertices.insert(vertices.end(), g.vertices.begin(), g.vertices.end());
        for (std::uint32_t i : g.indices) indices.push_back(base + i);
    }
    if (vertices.empty()) return error = "no primitive geometry", false;
    gl.GenVertexArrays(1, &vao_);
    gl.BindVertexArray(vao_);
    gl.GenBuffers(1, &vbo_);
    gl.BindBuffer(GL_ARRAY_BUFFER, vbo_);
    gl.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(MeshVertex)),
                  vertices.data(), GL_STATIC_DRAW);
    gl.GenBuffers(1, &ibo_);
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(std::uint32_t)),
                  indices.data(), GL_STATIC_DRAW);
    const auto stride = GLsizei(sizeof(MeshVertex));
    gl.EnableVertexAttribArray(kPosition);
    gl.VertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, stride,
                           reinterpret_cast<const void*>(offsetof(MeshVertex, x)));
    gl.EnableVertexAttribArray(kNormal);
    gl.VertexAttribPointer(kNormal, 3, GL_FLOAT, GL_FALSE, stride,
                           reinterpret_cast<const void*>(offsetof(MeshVertex, nx)));
    gl.EnableVertexAttribArray(kUv);
    gl.VertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, stride,
                           reinterpret_cast<const void*>(offsetof(MeshVertex, u)));
    gl.BindVertexArray(0);
    return true;
}

void MeshBank::draw(const Api& gl, PrimitiveShape shape) const {
    const Range& r = ranges_[static_cast<std::size_t>(shape) % ranges_.size()];
    gl.BindVertexArray(vao_);
    gl.DrawElements(GL_TRIANGLES, r.count, GL_UNSIGNED_INT,
                    reinterpret_cast<const void*>(r.offset));
}

bool TextureCache::init(const Api& gl) {
    Texture white;
    white_ = upload(gl, white);
    return white_ != 0;
}

GLuint TextureCache::upload(const Api& gl, const Texture& t) {
    GLuint id = 0;
    gl.GenTextures(1, &id);
    gl.BindTexture(GL_TEXTURE_2D, id);
    const std::size_t expected = std::size_t(t.width) * std::size_t(t.height) * 4;
    const bool valid = t.width > 0 && t.height > 0 && t.rgba.size() == expected;
    static const std::uint8_t kWhite[4] = {255, 255, 255, 255};
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, valid ? t.width : 1, valid ? t.height : 1, 0, GL_RGBA,
                  GL_UNSIGNED_BYTE, valid ? t.rgba.data() : kWhite);
    gl.GenerateMipmap(GL_TEXTURE_2D);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return id;
}

GLuint TextureCache::get(const Api& gl, const TextureRef& t) {
    if (!t) return white_;
    auto it = entries_.find(t.get());
    if (it != entries_.end()) return it->second.id;
    const GLuint id = upload(gl, *t);
    entries_.emplace(t.get(), Entry{t, id});
    return id;
}

void TextureCache::purge(const Api& gl) {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.texture.use_count() == 1) {
            gl.DeleteTextures(1, &it->second.id);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

void StreamBuffer::init(const Api& gl) {
    gl.GenVertexArrays(1, &vao_);
    gl.BindVertexArray(vao_);
    gl.GenBuffers(1, &vbo_);
    gl.BindBuffer(GL_ARRAY_BUFFER, vbo_);
    const auto stride = GLsizei(sizeof(QuadVertex));
    gl.EnableVertexAttribArray(kPosition);
    gl.VertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, stride,
                           reinterpret_cast<const void*>(offsetof(QuadVertex, x)));
    gl.EnableVertexAttribArray(kUv);
    gl.VertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, stride,
                           reinterpret_cast<const void*>(offsetof(QuadVertex, u)));
    gl.EnableVertexAttribArray(kColor);
    gl.VertexAttribPointer(kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                           reinterpret_cast<const void*>(offsetof(QuadVertex, r)));
    gl.BindVertexArray(0);
}

void StreamBuffer::upload(const Api& gl, const std::vector<QuadVertex>& vertices) {
    const std::size_t bytes = vertices.size() * sizeof(QuadVertex);
    gl.BindBuffer(GL_ARRAY_BUFFER, vbo_);
    if (bytes > capacity_) capacity_ = std::max<std::size_t>(bytes * 2, 64 * 1024);
    // A fresh store each frame, so the driver need not wait for last frame's draws.
    gl.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(capacity_), nullptr, GL_STREAM_DRAW);
    if (bytes) gl.BufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), vertices.data());
}

}  // namespace host::gl
