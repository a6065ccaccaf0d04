/*
 * Mirrors portable meshes, textures and render textures as GL objects and builds the shader
 * programs that draw them. The caches are keyed by the source object's address and hold a weak
 * pointer to it, so a lookup can tell a reused address from the same object. A changed version,
 * revision or size leads to a new upload or rebuild, and Sweep later frees the copies whose source
 * has gone. The GL calls, those in the destructors included, need the owning context to be
 * current. Lookups can change the bound texture, buffer or framebuffer and do not restore the
 * earlier binding.
 */
#include "platform/desktop/gl_resources.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <vector>

#include "platform/base/log.h"
#include "platform/base/mathf.h"

namespace fw::platform::desktop {
namespace {

// Returns 0 on failure, which GL never hands out as a shader name, so the caller can test the
// result directly. The caller owns a nonzero result and has to delete it.
GLuint Compile(GLenum type, const std::string& source, const std::string& label) {
    GLuint shader = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        // Zero-filled, so it is still a valid empty string if the driver writes no message; a
        // longer message is cut to fit.
        char log[4096] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        LogError("shader {} ({}) does not compile: {}", label,
                 type == GL_VERTEX_SHADER ? "vertex" : "fragment", log);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// A normal a signed byte an axis: to the eye the same light as three floats, at a third of the
// size (the world's meshes are most of what the GPU holds).
struct PackedVertex {
    float position[3];
    // The fourth byte is padding: it keeps uv on a four-byte boundary.
    std::int8_t normal[4];
    float uv[2];
    std::uint8_t color[4];
};
// 12 bytes of position, 4 of normal, 8 of uv and 4 of colour. The size is also the attribute
// stride, so a new field needs a matching attribute pointer in Upload.
static_assert(sizeof(PackedVertex) == 28);

// GL reads the byte back as value / 127, so 1 becomes 127 and -0.2 becomes -25 (from -25.4).
// Stopping at -127 keeps the range symmetric, and the clamp keeps an overlong normal from wrapping
// to the opposite sign in the cast.
std::int8_t NormalByte(float v) {
    return static_cast<std::int8_t>(Clamp(RoundToInt(v * 127.f), -127, 127));
}

// Fills the bound buffer `target` with `bytes` written by `fill` into the driver's own memory;
// where the driver cannot map it, through a staging copy.
template <typename Fill>
void WriteBuffer(GLenum target, std::size_t bytes, const Fill& fill) {
    const auto size = static_cast<GLsizeiptr>(bytes);
    // Null data allocates fresh storage with undefined contents, so every byte has to be written
    // below.
    glBufferData(target, size, nullptr, GL_STATIC_DRAW);
    // GL rejects mapping a range of length zero, so an empty mesh stops here with an empty buffer.
    if (bytes == 0) return;
    if (void* out =
            glMapBufferRange(target, 0, size, GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_BUFFER_BIT)) {
        // The mapping is write-only: fill may store through the pointer but must not read back
        // from it.
        fill(out);
        // Unmapping reports false when the driver lost the contents meanwhile. The data is then
        // produced again below, so fill can run twice and must give the same bytes each time.
        if (glUnmapBuffer(target)) return;
    }
    std::vector<std::uint8_t> staging(bytes);
    fill(staging.data());
    glBufferSubData(target, 0, size, staging.data());
}

}  // namespace

// Compiles both stages, links them and sets id_ only once everything has succeeded. On any failure
// id_ stays 0, which valid() reports and Location answers with -1.
Program::Program(const std::string& label, const std::string& vertex, const std::string& fragment,
                 const std::string& defines) {
    // The version directive has to come before anything else in the source, so the defines follow
    // it and the body comes last.
    const std::string head = "#version 300 es\n" + defines + "\n";
    const GLuint vs = Compile(GL_VERTEX_SHADER, head + vertex, label);
    // GLSL ES gives fragment shaders no default precision for floats, so one is declared ahead of
    // the body; vertex shaders already have one.
    const GLuint fs =
        Compile(GL_FRAGMENT_SHADER, head + "precision highp float;\n" + fragment, label);
    if (!vs || !fs) {
        // One stage may have compiled while the other failed; the survivor is freed here because
        // no program will own it.
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Deleting an attached shader only marks it: it lives until the program goes, so both the
    // failing and the successful path below need no further shader cleanup.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[4096] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        LogError("shader {} does not link: {}", label, log);
        glDeleteProgram(program);
        return;
    }
    id_ = program;
}

Program::~Program() {
    if (id_) glDeleteProgram(id_);
}

// Asks GL once per name and remembers the answer, including -1 for a uniform that is absent or was
// optimised out. GL ignores uniform writes to location -1, so the Set overloads need no check of
// their own. They write to the program in use, so Use has to come first.
GLint Program::Location(const char* uniform) {
    assert(uniform);
    auto it = locations_.find(uniform);
    if (it != locations_.end()) return it->second;
    const GLint at = id_ ? glGetUniformLocation(id_, uniform) : -1;
    locations_.emplace(uniform, at);
    return at;
}

GpuResources::GpuResources() {
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // The default minifying filter expects mipmaps. With only level 0 present the texture would
    // count as incomplete and sample as black, hence a filter without mipmaps here and on the
    // cube.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    const std::uint8_t sky[4] = {150, 180, 210, 255};
    glGenTextures(1, &defaultCube_);
    glBindTexture(GL_TEXTURE_CUBE_MAP, defaultCube_);
    // The six face targets have consecutive enum values, and a cube map is complete only when all
    // faces have the same size and format.
    for (int face = 0; face < 6; ++face)
        glTexImage2D(static_cast<GLenum>(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face), 0, GL_RGBA8, 1, 1,
                     0, GL_RGBA, GL_UNSIGNED_BYTE, sky);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

GpuResources::~GpuResources() {
    for (auto& [key, e] : meshes_) Release(e.gpu);
    for (auto& [key, e] : textures_) glDeleteTextures(1, &e.gpu);
    for (auto& [key, e] : targets_) ReleaseTarget(e.gpu);
    glDeleteTextures(1, &white_);
    glDeleteTextures(1, &defaultCube_);
}

// Rewrites the whole vertex and index data of gpu, creating its GL names on first use and keeping
// them afterwards. It does not compare versions; Mesh does that before calling.
void GpuResources::Upload(GpuMesh& gpu, const platform::Mesh& mesh) {
    const std::size_t vertexCount = mesh.positions.size();
    // Indices past the vertex list would read out of bounds on some drivers: drop those triangles.
    const std::size_t indexCount = mesh.indices.size() / 3 * 3;
    bool dropped = false;
    for (std::size_t i = 0; i < indexCount; ++i) dropped |= mesh.indices[i] >= vertexCount;
    if (dropped)
        LogWarning("mesh \"{}\" has indices past its vertices: those triangles are not drawn",
                   mesh.name);
    if (!gpu.vao) {
        glGenVertexArrays(1, &gpu.vao);
        glGenBuffers(1, &gpu.vbo);
        glGenBuffers(1, &gpu.ibo);
    }
    // The vertex array records the index buffer binding and the attribute pointers, so it has to
    // be bound before both are set below.
    glBindVertexArray(gpu.vao);
    // Written straight into the driver's buffers: no copy of the whole mesh is made on the way,
    // which would double the memory a big batch takes while it goes up.
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    // Missing normals, uvs or colours fall back to defaults vertex by vertex, so an attribute list
    // shorter than the positions is accepted. A whole vertex is stored at once, which suits the
    // write-only mapping.
    WriteBuffer(GL_ARRAY_BUFFER, vertexCount * sizeof(PackedVertex), [&](void* out) {
        auto* v = static_cast<PackedVertex*>(out);
        for (std::size_t i = 0; i < vertexCount; ++i) {
            const Vec3& p = mesh.positions[i];
            const Vec3 n = i < mesh.normals.size() ? mesh.normals[i] : Vec3(0, 1, 0);
            const Vec2 uv = i < mesh.uvs.size() ? mesh.uvs[i] : Vec2(0, 0);
            const platform::VertexColor c =
                i < mesh.colors.size() ? mesh.colors[i] : platform::VertexColor();
            v[i] = {{p.x, p.y, p.z},
                    {NormalByte(n.x), NormalByte(n.y), NormalByte(n.z), 0},
                    {uv.x, uv.y},
                    {c.r, c.g, c.b, c.a}};
        }
    });
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
    WriteBuffer(GL_ELEMENT_ARRAY_BUFFER, indexCount * sizeof(std::uint32_t), [&](void* out) {
        auto* at = static_cast<std::uint32_t*>(out);
        if (!dropped) {
            std::memcpy(at, mesh.indices.data(), indexCount * sizeof(std::uint32_t));
            return;
        }
        // A bad triangle becomes 0, 0, 0, which has no area and draws nothing. With 4 vertices,
        // the triangle 1, 2, 7 is replaced this way. Keeping its slot leaves indexCount and the
        // position of later triangles unchanged.
        for (std::size_t i = 0; i < indexCount; i += 3) {
            const std::uint32_t a = mesh.indices[i], b = mesh.indices[i + 1],
                                c = mesh.indices[i + 2];
            const bool bad = a >= vertexCount || b >= vertexCount || c >= vertexCount;
            at[i] = bad ? 0 : a;
            at[i + 1] = bad ? 0 : b;
            at[i + 2] = bad ? 0 : c;
        }
    });
    const auto stride = static_cast<GLsizei>(sizeof(PackedVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(PackedVertex, position)));
    glEnableVertexAttribArray(1);
    // Normalised signed bytes reach the shader as -1 to 1, undoing NormalByte. The colour bytes
    // below are normalised to 0 to 1 in the same way.
    glVertexAttribPointer(1, 3, GL_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(PackedVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(PackedVertex, uv)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(PackedVertex, color)));
    // Locations 4 to 7 advance once per instance instead of once per vertex. Only that is set
    // here: their pointers come from BindInstanceMatrices, which has to run with this vertex array
    // bound before a draw.
    for (GLuint a = 4; a < 8; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    // Unbound so that a later index buffer binding does not end up in this mesh's vertex array.
    glBindVertexArray(0);
    gpu.indexCount = static_cast<std::uint32_t>(indexCount);
    gpu.version = mesh.version();
}

void GpuResources::Release(GpuMesh& gpu) {
    if (gpu.vao) glDeleteVertexArrays(1, &gpu.vao);
    if (gpu.vbo) glDeleteBuffers(1, &gpu.vbo);
    if (gpu.ibo) glDeleteBuffers(1, &gpu.ibo);
    // Zeroed names make a second Release harmless and let Upload start afresh on the same struct.
    gpu = {};
}

// Finds or creates the entry, then uploads if its version differs from the mesh's. The reference
// stays valid when other meshes are added, since the map does not move its elements, but not once
// Sweep erases the entry.
GpuMesh& GpuResources::Mesh(const std::shared_ptr<platform::Mesh>& mesh) {
    assert(mesh && "a drawable without a mesh is skipped before it gets here");
    auto& e = meshes_[mesh.get()];
    // Differs for a new entry and for a new mesh allocated at a freed one's address. In the second
    // case the existing GL names are kept and refilled.
    if (e.source.lock() != mesh) {
        e.source = mesh;
        e.version = 0;
    }
    if (e.version != mesh->version()) {
        Upload(e.gpu, *mesh);
        e.version = mesh->version();
    }
    return e.gpu;
}

// A matrix takes four consecutive vec4 attributes, one column each. With 64-byte matrices, offset
// 128 starts at instance 2 and attribute 5 reads from 128 + 16 = 144. The pointers go into the
// currently bound vertex array, so the mesh's own must be bound first.
void GpuResources::BindInstanceMatrices(GLuint buffer, std::size_t byteOffset) {
    assert(byteOffset % sizeof(Mat4) == 0 && "the offset is a whole number of instances");
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    for (GLuint i = 0; i < 4; ++i)
        glVertexAttribPointer(4 + i, 4, GL_FLOAT, GL_FALSE, sizeof(Mat4),
                              reinterpret_cast<void*>(byteOffset + i * sizeof(Vec4)));
}

// Returns a name that can be bound as a 2D texture. Anything that cannot provide one gets the
// white texture, which leaves a colour multiplied by it unchanged.
GLuint GpuResources::Texture(const std::shared_ptr<platform::Texture>& texture) {
    if (!texture) return white_;
    if (texture->isRenderTarget) {
        auto target = std::dynamic_pointer_cast<RenderTexture>(texture);
        if (!target) return white_;
        GpuTarget& t = Target(target);
        // A cube map name cannot be bound to the 2D target, so white takes its place.
        return t.cube ? white_ : t.color;
    }
    // Four bytes a pixel are required: a 2 by 2 image needs 16. This keeps glTexImage2D from
    // reading past the pixel array, and widening before multiplying keeps a large size from
    // overflowing int.
    if (texture->width <= 0 || texture->height <= 0 ||
        texture->pixels.size() < static_cast<std::size_t>(texture->width) *
                                     static_cast<std::size_t>(texture->height) * 4)
        return white_;
    auto& e = textures_[texture.get()];
    if (e.source.lock() != texture) {
        e.source = texture;
        // The largest 64-bit value stands for nothing uploaded yet, so revision 0 also triggers
        // the first upload.
        e.version = ~0ull;
        if (!e.gpu) glGenTextures(1, &e.gpu);
    }
    if (e.version != texture->revision) {
        glBindTexture(GL_TEXTURE_2D, e.gpu);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->width, texture->height, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, texture->pixels.data());
        // The minifying filter below reads the mipmaps, so they are rebuilt from level 0 after
        // every upload.
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        e.version = texture->revision;
    }
    return e.gpu;
}

// Brings the target to the texture's current size. A rebuild creates new GL names, so callers
// should ask again rather than keep fbo or color from an earlier call.
GpuTarget& GpuResources::Target(const std::shared_ptr<RenderTexture>& texture) {
    assert(texture);
    auto& e = targets_[texture.get()];
    if (e.source.lock() != texture) {
        // The entry may hold the target of a freed texture that had this address. Releasing it
        // zeroes the struct, which makes the checks below build a new one.
        ReleaseTarget(e.gpu);
        e.source = texture;
    }
    const int w = std::max(1, texture->width), h = std::max(1, texture->height);
    GpuTarget& t = e.gpu;
    if (texture->isCubemap) {
        // Cube faces are square, so only the width counts and the texture's height is ignored.
        if (!t.fbo || !t.cube || t.width != w) {
            ReleaseTarget(t);
            t.cube = true;
            t.width = t.height = w;
            glGenTextures(1, &t.color);
            glBindTexture(GL_TEXTURE_CUBE_MAP, t.color);
            for (int face = 0; face < 6; ++face)
                glTexImage2D(static_cast<GLenum>(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face), 0,
                             GL_RGBA8, w, w, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
            glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            glGenRenderbuffers(1, &t.depth);
            glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, w);
            glGenFramebuffers(1, &t.fbo);
            glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
            // Only depth is attached here. A face of t.color has to be attached before this
            // framebuffer can receive colour.
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                      t.depth);
        }
    } else if (t.cube || t.width != w || t.height != h || !t.fbo) {
        // EnsureTarget does not look at the cube flag: a 256 by 256 cube target would pass for a
        // matching 2D one there, so it is released first.
        ReleaseTarget(t);
        EnsureTarget(t, w, h, true);
    }
    return t;
}

// The countdown starts at 0, so the first call sweeps; after that 119 calls return early and the
// 120th sweeps, about every two seconds at 60 frames a second. Erasing returns the next iterator,
// so the loops advance by hand only when an entry stays.
void GpuResources::Sweep() {
    if (--sweepCountdown_ > 0) return;
    sweepCountdown_ = 120;
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (it->second.source.expired()) {
            Release(it->second.gpu);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.source.expired()) {
            glDeleteTextures(1, &it->second.gpu);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = targets_.begin(); it != targets_.end();) {
        if (it->second.source.expired()) {
            ReleaseTarget(it->second.gpu);
            it = targets_.erase(it);
        } else {
            ++it;
        }
    }
}

void EnsureTarget(GpuTarget& t, int width, int height, bool depth, GLenum colorFormat,
                  int samples) {
    // GL does not accept storage of size zero here, so a 0 by 0 request becomes 1 by 1.
    width = std::max(1, width);
    height = std::max(1, height);
    if (t.fbo && t.width == width && t.height == height && (t.depth != 0) == depth &&
        t.samples == samples)
        return;
    // Has to come before the new sample count is stored: ReleaseTarget uses the old one to tell
    // whether color is a texture or a renderbuffer. Texture storage made by glTexStorage2D cannot
    // be resized, so a new size needs new objects.
    ReleaseTarget(t);
    t.width = width;
    t.height = height;
    t.samples = samples;
    glGenFramebuffers(1, &t.fbo);
    // The new framebuffer stays bound on return, so a caller that was drawing elsewhere has to
    // bind its own again.
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    if (samples > 1) {
        glGenRenderbuffers(1, &t.color);
        glBindRenderbuffer(GL_RENDERBUFFER, t.color);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, colorFormat, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t.color);
    } else {
        glGenTextures(1, &t.color);
        glBindTexture(GL_TEXTURE_2D, t.color);
        glTexStorage2D(GL_TEXTURE_2D, 1, colorFormat, width, height);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
    }
    if (depth) {
        glGenRenderbuffers(1, &t.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
        // Colour and depth must have the same sample count, or the framebuffer is incomplete.
        if (samples > 1)
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width,
                                             height);
        else
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    }
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        LogError("a {}x{} render target is incomplete", width, height);
}

void ReleaseTarget(GpuTarget& t) {
    if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
    if (t.color) {
        if (t.samples > 1)
            glDeleteRenderbuffers(1, &t.color);
        else
            glDeleteTextures(1, &t.color);
    }
    if (t.depth) glDeleteRenderbuffers(1, &t.depth);
    // Clears the names and the size, so releasing twice does nothing and the next EnsureTarget
    // rebuilds.
    t = {};
}

}  // namespace fw::platform::desktop
