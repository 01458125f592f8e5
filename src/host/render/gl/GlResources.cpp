// Shader programs, primitive meshes, texture uploads and streaming buffers.
#include "host/render/gl/GlResources.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "host/render/gl/MipChain.h"
#include "host/render/gl/Primitives.h"

namespace host::gl {

namespace {

// Attribute slots shared by the programs. Mesh instances use the colour slot and the ones
// after it for their matrices.
constexpr GLuint kPosition = 0, kNormal = 1, kUv = 2, kColor = 3, kModel = 4, kNormalMatrix = 8,
                 kShade = 11, kEmissive = 12, kRepeats = 13;

// The one place the shading language version is chosen: the shader texts below are written
// for both OpenGL 3.3 core and OpenGL ES 3.0.
const char* header(const Api& gl) {
    return gl.es ? "#version 300 es\nprecision highp float;\n" : "#version 330 core\n";
}

// Lit per vertex: the sun is diffuse only and the primitives' faces are flat or finely cut,
// so the picture barely changes, while on a software rasteriser the per-pixel work (which is
// most of a frame) stays small: a shadow lookup where the sun reaches, the colour and the fog.
// uEye: the camera's position with w = 1, or the direction back along an orthographic
// camera's view with w = 0. Faces seen from behind (planes, quads) are lit on that side; on a
// flat face every vertex agrees on which side. Ambient light comes from the sky above and the
// ground below, by how far the face looks up.
constexpr const char* kMeshVertex = R"(
in vec3 aPosition;
in vec3 aNormal;
in vec2 aUv;
in vec4 aColor;
in vec4 aModel0;
in vec4 aModel1;
in vec4 aModel2;
in vec4 aModel3;
in vec3 aNormal0;
in vec3 aNormal1;
in vec3 aNormal2;
in float aShade;
in vec3 aEmissive;
in vec4 aRepeats;
uniform mat4 uViewProjection;
uniform vec4 uEye;
uniform vec3 uSun;
uniform vec3 uSunColor;
uniform vec3 uSky;
uniform vec3 uGround;
uniform mat4 uShadowMatrix;
out vec2 vUv;
out float vAlpha;
out vec3 vAmbient;  // without SHADOWED: all the light
#ifdef SHADOWED
out vec3 vSunLight;
out vec3 vShadow;
#endif
void main() {
    vec4 world = mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0);
    vec3 n = normalize(mat3(aNormal0, aNormal1, aNormal2) * aNormal);
    vec3 toEye = uEye.xyz - world.xyz * uEye.w;
    if (dot(n, toEye) < 0.0) n = -n;
    float facing = dot(n, uSun);
    // The colour is folded into the light here: fewer values to interpolate for each pixel.
    vec3 color = aColor.rgb * aShade;
    // A glow rides with the ambient light: the sun's shadow never darkens it.
    vAmbient = color * mix(uGround, uSky, 0.5 + 0.5 * n.y) + aEmissive;
    vec3 sunLight = color * uSunColor * max(facing, 0.0);
#ifdef SHADOWED
    vSunLight = sunLight;
    // Pushed off the surface, more where the sun grazes it, so faces do not shadow themselves.
    vec3 offset = n * (0.04 + 0.08 * (1.0 - clamp(facing, 0.0, 1.0)));
    vShadow = (uShadowMatrix * vec4(world.xyz + offset, 1.0)).xyz;
#else
    // Unshadowed, the two lights add up the same per vertex: fewer values to interpolate.
    vAmbient += sunLight;
#endif
    // Copies of the texture across this face (which kind of face: by its normal), counted
    // from the face's lower edge, where a facade's ground floor is.
    vec3 facing3 = abs(aNormal);
    vec2 repeats = facing3.y >= max(facing3.x, facing3.z) ? aRepeats.xw
                 : (facing3.x >= facing3.z ? aRepeats.zy : aRepeats.xy);
    vUv = vec2(aUv.x * repeats.x, 1.0 - (1.0 - aUv.y) * repeats.y);
    vAlpha = aColor.a;
    gl_Position = uViewProjection * world;
}
)";

// Without TEXTURED (meshes with no texture) there is no texture fetch at all; without SHADOWED
// (meshes outside the sun's box, and views with no shadow) no shadow lookup. The shadow map
// is read once and without a branch: the sampler compares the four texels around the point
// and blends the answers (percentage-closer filtering in one fetch), which softens the
// shadow's edge; the map's outermost texels are never drawn into, so points outside it read as
// lit, and so do faces turned from the sun, whose sun light is zero.
constexpr const char* kMeshFragment = R"(
in vec2 vUv;
in float vAlpha;
in vec3 vAmbient;
#ifdef SHADOWED
in vec3 vSunLight;
in vec3 vShadow;
uniform highp sampler2DShadow uShadowMap;
#endif
uniform vec2 uFog;
uniform vec3 uFogColor;
#ifdef TEXTURED
uniform sampler2D uTexture;
#endif
out vec4 fragColor;
void main() {
#ifdef SHADOWED
    vec3 lit = vAmbient + vSunLight * texture(uShadowMap, vShadow);
#else
    vec3 lit = vAmbient;
#endif
#ifdef TEXTURED
    vec4 texel = texture(uTexture, vUv);
    vec4 base = vec4(lit * texel.rgb, vAlpha * texel.a);
#else
    vec4 base = vec4(lit, vAlpha);
#endif
    // Per pixel (the ground's few large faces reach far beyond the fog), by the depth in view
    // that gl_FragCoord.w holds the inverse of: no more to interpolate.
    float fog = clamp((1.0 / gl_FragCoord.w - uFog.x) * uFog.y, 0.0, 1.0);
    fragColor = vec4(mix(base.rgb, uFogColor, fog), base.a);
}
)";

constexpr const char* kDepthVertex = R"(
in vec3 aPosition;
in vec4 aModel0;
in vec4 aModel1;
in vec4 aModel2;
in vec4 aModel3;
uniform mat4 uViewProjection;
void main() {
    gl_Position = uViewProjection * (mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0));
}
)";

constexpr const char* kDepthFragment = R"(
void main() {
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
    gl.BindAttribLocation(p, kShade, "aShade");
    for (GLuint i = 0; i < 4; ++i)
        gl.BindAttribLocation(p, kModel + i, ("aModel" + std::to_string(i)).c_str());
    for (GLuint i = 0; i < 3; ++i)
        gl.BindAttribLocation(p, kNormalMatrix + i, ("aNormal" + std::to_string(i)).c_str());
    gl.BindAttribLocation(p, kEmissive, "aEmissive");
    gl.BindAttribLocation(p, kRepeats, "aRepeats");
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

// Each triangle turned to run counter-clockwise about its vertices' normals (the shapes are not
// all wound one way; their normals point out of them). Closed: every edge between positions
// (whatever the normals and texture coordinates of the vertices there) is then crossed as often
// one way as the other, and the enclosed volume is positive.
bool windOutwards(const MeshGeometry& g, std::vector<std::uint32_t>& indices) {
    indices = g.indices;
    if (indices.empty() || indices.size() % 3 != 0) return false;
    for (std::uint32_t i : indices)
        if (i >= g.vertices.size()) return false;
    std::vector<std::uint32_t> at(g.vertices.size());
    std::unordered_map<std::uint64_t, std::uint32_t> positions;
    // Millimetres, 21 bits an axis: a kilometre either way.
    const auto grid = [](float v) {
        return std::uint64_t(std::int64_t(std::lround(double(v) * 1e3)) & 0x1fffff);
    };
    for (std::size_t i = 0; i < g.vertices.size(); ++i) {
        const MeshVertex& v = g.vertices[i];
        const std::uint64_t key = grid(v.x) << 42 | grid(v.y) << 21 | grid(v.z);
        at[i] = positions.emplace(key, std::uint32_t(positions.size())).first->second;
    }
    const auto position = [&](std::uint32_t i) {
        return Vector3{g.vertices[i].x, g.vertices[i].y, g.vertices[i].z};
    };
    std::unordered_map<std::uint64_t, int> edges;  // (from, to) with from < to: +1 that way
    double volume = 0;
    for (std::size_t t = 0; t < indices.size(); t += 3) {
        std::uint32_t* i = &indices[t];
        if (at[i[0]] == at[i[1]] || at[i[1]] == at[i[2]] || at[i[2]] == at[i[0]]) continue;
        const Vector3 a = position(i[0]), b = position(i[1]), c = position(i[2]);
        Vector3 normal;
        for (int k = 0; k < 3; ++k) {
            const MeshVertex& v = g.vertices[i[k]];
            normal = normal + Vector3{v.nx, v.ny, v.nz};
        }
        if (dot(cross(b - a, c - a), normal) < 0) std::swap(i[1], i[2]);
        for (int e = 0; e < 3; ++e) {
            const std::uint32_t from = at[i[e]], to = at[i[(e + 1) % 3]];
            edges[std::uint64_t(std::min(from, to)) << 32 | std::max(from, to)] +=
                from < to ? 1 : -1;
        }
        volume += double(dot(position(i[0]), cross(position(i[1]), position(i[2]))));
    }
    for (const auto& [edge, balance] : edges)
        if (balance != 0) return false;
    return volume > 0;
}

bool makeMeshProgram(const Api& gl, MeshProgram& p, bool textured, bool shadowed,
                     std::string& error) {
    static const char* const kDefines[2][2] = {
        {"", "#define SHADOWED\n"}, {"#define TEXTURED\n", "#define TEXTURED\n#define SHADOWED\n"}};
    p.id = link(gl, kMeshVertex, kMeshFragment, error, kDefines[textured][shadowed]);
    if (!p.id) return false;
    p.viewProjection = gl.GetUniformLocation(p.id, "uViewProjection");
    p.texture = gl.GetUniformLocation(p.id, "uTexture");
    p.eye = gl.GetUniformLocation(p.id, "uEye");
    p.sun = gl.GetUniformLocation(p.id, "uSun");
    p.sunColor = gl.GetUniformLocation(p.id, "uSunColor");
    p.sky = gl.GetUniformLocation(p.id, "uSky");
    p.ground = gl.GetUniformLocation(p.id, "uGround");
    p.shadowMatrix = gl.GetUniformLocation(p.id, "uShadowMatrix");
    p.shadowMap = gl.GetUniformLocation(p.id, "uShadowMap");
    p.fog = gl.GetUniformLocation(p.id, "uFog");
    p.fogColor = gl.GetUniformLocation(p.id, "uFogColor");
    return true;
}

bool makeDepthProgram(const Api& gl, DepthProgram& p, std::string& error) {
    p.id = link(gl, kDepthVertex, kDepthFragment, error);
    if (!p.id) return false;
    p.viewProjection = gl.GetUniformLocation(p.id, "uViewProjection");
    return true;
}

bool makeQuadProgram(const Api& gl, QuadProgram& p, std::string& error) {
    p.id = link(gl, kQuadVertex, kQuadFragment, error);
    if (!p.id) return false;
    p.matrix = gl.GetUniformLocation(p.id, "uMatrix");
    p.texture = gl.GetUniformLocation(p.id, "uTexture");
    return true;
}

bool MeshBank::init(const Api& gl, const MeshCatalog& catalog, std::string& error) {
    gl.GenVertexArrays(1, &vao_);
    gl.BindVertexArray(vao_);
    gl.GenBuffers(1, &vbo_);
    gl.BindBuffer(GL_ARRAY_BUFFER, vbo_);
    gl.GenBuffers(1, &ibo_);
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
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
    gl.EnableVertexAttribArray(kShade);
    gl.VertexAttribPointer(kShade, 1, GL_FLOAT, GL_FALSE, stride,
                           reinterpret_cast<const void*>(offsetof(MeshVertex, shade)));
    gl.GenBuffers(1, &instances_);
    gl.BindBuffer(GL_ARRAY_BUFFER, instances_);
    // Per instance: the colour, the matrices and the glow (the shade between them is per vertex).
    for (GLuint a : {kColor, kModel, kModel + 1, kModel + 2, kModel + 3, kNormalMatrix,
                     kNormalMatrix + 1, kNormalMatrix + 2, kEmissive, kRepeats}) {
        gl.EnableVertexAttribArray(a);
        gl.VertexAttribDivisor(a, 1);
    }
    gl.BindVertexArray(0);
    sync(gl, catalog);
    if (ranges_.empty() || ranges_[0].count == 0) return error = "no primitive geometry", false;
    return true;
}

void MeshBank::sync(const Api& gl, const MeshCatalog& catalog) {
    if (ranges_.size() == catalog.size()) return;
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices, wound;
    ranges_.assign(catalog.size(), {});
    for (std::uint32_t m = 0; m < catalog.size(); ++m) {
        const MeshGeometry& g = catalog.geometry(m);
        const auto base = static_cast<std::uint32_t>(vertices.size());
        ranges_[m].offset = indices.size() * sizeof(std::uint32_t);
        ranges_[m].count = static_cast<GLsizei>(g.indices.size());
        ranges_[m].closed = windOutwards(g, wound);
        vertices.insert(vertices.end(), g.vertices.begin(), g.vertices.end());
        for (std::uint32_t i : wound) indices.push_back(base + i);
    }
    gl.BindVertexArray(vao_);
    gl.BindBuffer(GL_ARRAY_BUFFER, vbo_);
    gl.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(MeshVertex)),
                  vertices.data(), GL_STATIC_DRAW);
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(std::uint32_t)),
                  indices.data(), GL_STATIC_DRAW);
    gl.BindVertexArray(0);
}

void MeshBank::uploadInstances(const Api& gl, const std::vector<MeshInstance>& instances) {
    const std::size_t bytes = instances.size() * sizeof(MeshInstance);
    gl.BindBuffer(GL_ARRAY_BUFFER, instances_);
    if (bytes > instanceCapacity_) instanceCapacity_ = std::max<std::size_t>(bytes * 2, 64 * 1024);
    // A fresh store each frame, so the driver need not wait for last frame's draws.
    gl.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(instanceCapacity_), nullptr, GL_STREAM_DRAW);
    if (bytes) gl.BufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), instances.data());
}

std::uint32_t MeshBank::triangles(std::uint32_t mesh) const {
    return mesh < ranges_.size() ? std::uint32_t(ranges_[mesh].count / 3) : 0;
}

void MeshBank::draw(const Api& gl, std::uint32_t mesh, std::uint32_t first,
                    std::uint32_t count) const {
    if (mesh >= ranges_.size()) return;
    const Range& r = ranges_[mesh];
    gl.BindVertexArray(vao_);
    // OpenGL ES 3.0 has no base instance: the instance attributes start at `first` instead.
    gl.BindBuffer(GL_ARRAY_BUFFER, instances_);
    const auto stride = GLsizei(sizeof(MeshInstance));
    const std::size_t base = std::size_t(first) * sizeof(MeshInstance);
    auto at = [&](std::size_t offset) { return reinterpret_cast<const void*>(base + offset); };
    for (GLuint i = 0; i < 4; ++i)
        gl.VertexAttribPointer(kModel + i, 4, GL_FLOAT, GL_FALSE, stride,
                               at(offsetof(MeshInstance, model) + i * 4 * sizeof(float)));
    for (GLuint i = 0; i < 3; ++i)
        gl.VertexAttribPointer(kNormalMatrix + i, 3, GL_FLOAT, GL_FALSE, stride,
                               at(offsetof(MeshInstance, normal) + i * 3 * sizeof(float)));
    gl.VertexAttribPointer(kColor, 4, GL_FLOAT, GL_FALSE, stride,
                           at(offsetof(MeshInstance, color)));
    gl.VertexAttribPointer(kEmissive, 3, GL_FLOAT, GL_FALSE, stride,
                           at(offsetof(MeshInstance, emissive)));
    gl.VertexAttribPointer(kRepeats, 4, GL_FLOAT, GL_FALSE, stride,
                           at(offsetof(MeshInstance, repeats)));
    gl.DrawElementsInstanced(GL_TRIANGLES, r.count, GL_UNSIGNED_INT,
                             reinterpret_cast<const void*>(r.offset), GLsizei(count));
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
    // One texel (the white of untextured quads, the sky) reads the same unfiltered, and a
    // software rasteriser fetches it once a pixel instead of eight times.
    const bool single = !valid || t.width * t.height == 1;
    // The smaller levels made here rather than by glGenerateMipmap (see MipChain.h).
    int w = t.width, h = t.height, level = 0;
    std::vector<std::uint8_t> larger, smaller;
    const std::uint8_t* source = t.rgba.data();
    while (!single && (w > 1 || h > 1)) {
        halveImage(source, w, h, smaller);
        w = std::max(1, w / 2), h = std::max(1, h / 2);
        gl.TexImage2D(GL_TEXTURE_2D, ++level, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                      smaller.data());
        larger.swap(smaller);
        source = larger.data();
    }
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, level);
    // Trilinear: bilinear within the nearest level showed no gain here (the frame pays per
    // triangle, not per texel read) and turned thin road markings brighter.
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                     single ? GL_NEAREST : GL_LINEAR_MIPMAP_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, single ? GL_NEAREST : GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return id;
}

GLuint TextureCache::get(const Api& gl, const TextureRef& t, Wrap wrap) {
    if (!t) return white_;
    auto it = entries_.find(t.get());
    if (it == entries_.end()) it = entries_.emplace(t.get(), Entry{t, upload(gl, *t)}).first;
    Entry& e = it->second;
    if (e.wrap != wrap) {
        // Rare: a texture shown both on a mesh and as a sprite switches when the use does.
        const GLint mode = wrap == Wrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        gl.BindTexture(GL_TEXTURE_2D, e.id);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, mode);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, mode);
        e.wrap = wrap;
    }
    return e.id;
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
