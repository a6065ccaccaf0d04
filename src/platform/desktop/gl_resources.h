#pragma once
// GPU copies of the portable data: shader programs, textures, meshes and render targets. Copies
// are found by the object they mirror and refreshed when its version changes; copies of objects
// nobody holds any more are freed by Sweep.

#include <epoxy/gl.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/render/rendering.h"
#include "platform/render/texture.h"

namespace fw::platform::desktop {

/// A linked program with its uniform locations looked up once.
class Program {
  public:
    /// Compiles `vertex` and `fragment` (GLSL ES 3.00 bodies; "#version 300 es" and `defines`
    /// are put in front). An invalid program (id 0) is logged once and draws nothing.
    Program(const std::string& label, const std::string& vertex, const std::string& fragment,
            const std::string& defines = {});
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;
    ~Program();

    bool valid() const { return id_ != 0; }
    void Use() const { glUseProgram(id_); }
    GLint Location(const char* uniform);

    void Set(const char* u, float v) { glUniform1f(Location(u), v); }
    void Set(const char* u, int v) { glUniform1i(Location(u), v); }
    void Set(const char* u, const Vec2& v) { glUniform2f(Location(u), v.x, v.y); }
    void Set(const char* u, const Vec3& v) { glUniform3f(Location(u), v.x, v.y, v.z); }
    void Set(const char* u, const Vec4& v) { glUniform4f(Location(u), v.x, v.y, v.z, v.w); }
    void Set(const char* u, const Color& c) { glUniform4f(Location(u), c.r, c.g, c.b, c.a); }
    void Set(const char* u, const Mat4& m) {
        glUniformMatrix4fv(Location(u), 1, GL_FALSE, &m[0][0]);
    }

    /// Frame stamp of the last per-frame uniform upload (so shared values go up once a pass).
    std::uint64_t stamp = 0;
    /// The lights uploaded last (a mask of the pass's lights) and the pass they belong to.
    int lightMask = -1;
    std::uint64_t lightStamp = 0;

  private:
    GLuint id_ = 0;
    std::unordered_map<std::string, GLint> locations_;
};

/// One mesh on the GPU: interleaved vertices (position, normal, uv, RGBA8 colour) and indices.
struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    std::uint64_t version = 0;
    std::uint32_t indexCount = 0;
};

/// A colour (and depth) target: a render texture, a cube map or an internal buffer.
struct GpuTarget {
    GLuint fbo = 0;
    GLuint color = 0;  ///< texture (2D, or cube map)
    GLuint depth = 0;  ///< renderbuffer
    int width = 0, height = 0;
    bool cube = false;
    int samples = 0;  ///< > 1: `color` is a multisampled renderbuffer
};

class GpuResources {
  public:
    GpuResources();
    GpuResources(const GpuResources&) = delete;
    GpuResources& operator=(const GpuResources&) = delete;
    ~GpuResources();

    /// The GPU copy of `mesh`, uploaded or refreshed as needed.
    GpuMesh& Mesh(const std::shared_ptr<platform::Mesh>& mesh);
    /// An uncached mesh owned by the caller (static batches); free it with Release.
    void Upload(GpuMesh& gpu, const platform::Mesh& mesh);
    static void Release(GpuMesh& gpu);

    /// The GL texture for `texture` (a render texture's colour buffer); the white texture for null.
    GLuint Texture(const std::shared_ptr<platform::Texture>& texture);
    /// The target of a render texture, made or resized to its current size.
    GpuTarget& Target(const std::shared_ptr<RenderTexture>& texture);
    GLuint white() const { return white_; }
    GLuint defaultCube() const { return defaultCube_; }

    /// Frees the copies of objects that no longer exist. Call once a frame.
    void Sweep();

    /// Binds the instance buffer as attributes 4..7 (a mat4 per instance) at `byteOffset`.
    static void BindInstanceMatrices(GLuint buffer, std::size_t byteOffset);

  private:
    template <typename T, typename G>
    struct Entry {
        std::weak_ptr<T> source;
        G gpu;
        std::uint64_t version = 0;
    };
    std::unordered_map<const platform::Mesh*, Entry<platform::Mesh, GpuMesh>> meshes_;
    std::unordered_map<const platform::Texture*, Entry<platform::Texture, GLuint>> textures_;
    std::unordered_map<const RenderTexture*, Entry<RenderTexture, GpuTarget>> targets_;
    GLuint white_ = 0;
    GLuint defaultCube_ = 0;
    int sweepCountdown_ = 0;
};

/// Makes or resizes an internal target; `depth` adds a depth buffer, `samples` > 1 multisamples
/// (then `color` is a renderbuffer, not a texture).
void EnsureTarget(GpuTarget& target, int width, int height, bool depth,
                  GLenum colorFormat = GL_RGBA8, int samples = 0);
void ReleaseTarget(GpuTarget& target);

}  // namespace fw::platform::desktop
