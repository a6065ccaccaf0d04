/*
 * Draws one frame of the scene with OpenGL: it collects renderers, lights and cameras into flat
 * lists, fills the sun's shadow map, then runs a pass per camera, cube face or requested render.
 * Each pass culls and sorts the shared drawables, uploads their matrices in that order and draws
 * runs of equal items as instances, with the sky, rain and blended work after the opaque work.
 * Static renderers are merged beforehand and keep their merged mesh until a member changes. Shader
 * variants are compiled on first use and cached by feature bits. The lists hold raw pointers into
 * the scene and are rebuilt every frame, so gathering must come before any pass. When bloom,
 * scaling or multisampling is in play the picture goes through an intermediate target and a
 * composite; otherwise it lands directly on the output.
 */
#include "platform/desktop/scene_renderer.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <typeinfo>

#include "platform/base/log.h"
#include "platform/base/mathf.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/desktop/scene_shaders.h"
#include "platform/render/device_scorer.h"

namespace fw::platform::desktop {
namespace {

// --- what the scene holds this frame ---

struct Drawable {
    // Null while a static renderer waits in the batcher; StaticBatcher::End hands out a copy that
    // points at the merged mesh instead.
    GpuMesh* gpu = nullptr;
    const void* meshKey = nullptr;  ///< equal keys draw the same vertices
    Mesh::SubMesh range;
    Material* material = nullptr;
    Mat4 model{1.f};
    Bounds bounds;
    int layer = 0;
    bool castShadows = true;
    bool receiveShadows = true;
    bool batched = false;              ///< a static batch: it moves only when rebuilt
    std::uint64_t batchSignature = 0;  ///< changes whenever the batch is rebuilt
};

// Point lights, spot lights and projectors in one form, so culling and upload treat them alike.
// Directional lights are kept out of this list and reach the passes through Sun.
struct SceneLight {
    Vec3 position{0.f};
    Vec3 direction{0, 0, 1};
    Color color;
    float range = 10;
    float cosHalf = -2;  ///< -2: a point light
    bool beam = false;
    std::uint32_t lightsLayers = kAllLayers;  ///< layers it lights
    int ownLayer = 0;                         ///< a beam is seen by cameras that see this layer
};

// The defaults describe a scene without a sun: when `on` is false the passes upload a black sun,
// so the direction no longer matters.
struct Sun {
    bool on = false;
    Vec3 towards{0, 1, 0};
    Vec3 color{0.f};
    LightShadows shadows = LightShadows::None;
    float strength = 1;
};

/// One drawing of the scene: a screen camera, a render texture, or a cube face.
struct Pass {
    // `view` and `projection` are combined once per pass. `position` also serves the distance
    // sorting, the far cut and the light ranking, so it must agree with the eye point that `view`
    // was built from.
    Mat4 view{1.f};
    Mat4 projection{1.f};
    Vec3 position{0.f};
    Vec3 forward{0, 0, 1};
    float far = 1000;
    std::uint32_t mask = kAllLayers;
    CameraClear clear = CameraClear::Skybox;
    Color background;
    const Shader* replacement = nullptr;
    std::string replacementTag;
    bool mirrored = false;  ///< cube faces: the view flips the winding
    bool screen = false;    ///< a screen camera: rain and shadows
    bool graded = false;    ///< the colour grading is drawn here, no full-screen pass follows
    int x = 0, y = 0, w = 1, h = 1;
};

// A point x is on the inner side when dot(n, x) + d is zero or more; n has unit length, so that
// sum is a distance in world units.
struct Plane {
    Vec3 n;
    float d;
};

// Reads the six clip planes straight out of the view-projection matrix. A point is inside when -w
// <= x, y, z <= w, so each plane is the fourth row plus or minus one of the others. This relies on
// GL's -1 to 1 depth range; a 0 to 1 projection would need another near plane.
std::array<Plane, 6> FrustumPlanes(const Mat4& vp) {
    // glm indexes by column first, so a row has to be picked out of the four columns.
    const auto row = [&](int i) { return Vec4(vp[0][i], vp[1][i], vp[2][i], vp[3][i]); };
    const Vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    const std::array<Vec4, 6> raw = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    std::array<Plane, 6> out{};
    for (std::size_t i = 0; i < 6; ++i) {
        const Vec3 n(raw[i]);
        const float len = glm::length(n);
        // Normalising makes the distances in Visible true lengths; the floor avoids a division by
        // zero when a degenerate matrix yields an empty normal.
        out[i] = {n / std::max(len, 1e-12f), raw[i].w / std::max(len, 1e-12f)};
    }
    return out;
}

// Conservative box test: a box is dropped only when it lies wholly outside one plane. A box near a
// frustum corner can pass without being seen, which costs a draw but loses nothing.
bool Visible(const std::array<Plane, 6>& planes, const Bounds& b) {
    for (const Plane& p : planes) {
        // The box's reach along the plane normal. Extents (1, 2, 3) against the normal (0, -1, 0)
        // reach 2, so the box is rejected once its centre is more than 2 outside the plane.
        const float r = glm::dot(b.extents, glm::abs(p.n));
        if (glm::dot(p.n, b.center) + p.d + r < 0) return false;
    }
    return true;
}

Vec3 Rgb(const Color& c) {
    return {c.r, c.g, c.b};
}

/// The frame's colour grading as the shaders take it (kGradeFunctions), and the same sums for
/// the colours the renderer hands them ready-made.
struct Grade {
    Vec3 scale{1.f};  ///< exposure × colour filter
    Vec2 mix{1.f};    ///< saturation, contrast

    static Grade Of(const PostEffects& fx) {
        // Exposure counts in stops, so +1 doubles the light; clamping to 5 stops keeps the factor
        // between 1/32 and 32.
        return {Rgb(fx.colorFilter) * std::exp2(Clamp(fx.postExposure, -5.f, 5.f)),
                Vec2(fx.saturation, fx.contrast)};
    }
    /// Light added onto the picture.
    Vec3 Light(const Vec3& c) const {
        // Saturation blends between the luminance grey and the colour, then contrast scales the
        // result. No offset is added, so black stays black; an offset here would brighten the
        // whole area of an additive draw.
        const Vec3 s = c * scale;
        const float l = glm::dot(s, Vec3(0.2126f, 0.7152f, 0.0722f));
        return glm::mix(Vec3(l), s, mix.x) * mix.y;
    }
    /// A colour the picture is painted with.
    Vec3 Apply(const Vec3& c) const {
        // Contrast turns about 0.5 here: with contrast 1.2 and the other settings neutral, 0.5
        // becomes 0.6 and the offset of -0.1 brings it back to 0.5, while 0.25 drops to 0.2.
        Vec3 g = Light(glm::clamp(c, Vec3(0.f), Vec3(1.f))) + 0.5f - 0.5f * mix.y;
        for (int i = 0; i < 3; ++i) {
            // Rolls highlights off instead of cutting them. Up to 0.7 the value is untouched, and
            // from there it blends smoothly into 1 - exp(-1.6g): an input of 1.4 ends fully on the
            // curve, at about 0.89.
            const float t = Clamp01((g[i] - 0.7f) / 0.7f);
            g[i] = glm::mix(g[i], 1.f - std::exp(-g[i] * 1.6f), t * t * (3 - 2 * t));
        }
        return glm::clamp(g, Vec3(0.f), Vec3(1.f));
    }
    void SetOn(Program& p) const {
        p.Set("uGradeScale", scale);
        p.Set("uGradeMix", mix);
    }
};

// --- static batches ---

/// Merges static renderers that share a material, layer and 256 m cell into one mesh.
class StaticBatcher {
  public:
    explicit StaticBatcher(GpuResources& gpu) : gpu_(gpu) {}
    // Releases GL objects, so the context must still be current when the renderer is destroyed.
    ~StaticBatcher() {
        for (auto& [key, b] : batches_) GpuResources::Release(b.gpu);
    }

    // What Build needs from one sub-mesh of one renderer. `mesh` is a borrowed pointer that is
    // good for the current gathering only; Begin drops it before the next.
    struct Member {
        std::uint32_t id;
        const Mesh* mesh;
        Mesh::SubMesh range;
        Mat4 model;
    };

    // Starts a gathering: Begin, then Add for each static sub-mesh, then End once. The groups
    // themselves are kept, so that End can notice one that has lost all its members and free its
    // batch.
    void Begin() {
        for (auto& [key, g] : groups_) g.members.clear();
    }
    void Add(const Drawable& d, std::uint32_t id, const Mesh* mesh) {
        const Vec3 c = d.bounds.center;
        // The cell comes from the centre of the bounds, rounded down: x = 300 falls in cell 1 and
        // x = -10 in cell -1. A renderer that straddles a border belongs to one cell alone, and
        // the batch bounds grow to cover it.
        Key key{d.material,
                d.layer,
                d.castShadows,
                d.receiveShadows,
                FloorToInt(c.x / kCell),
                FloorToInt(c.z / kCell)};
        Group& g = groups_[key];
        g.members.push_back({id, mesh, d.range, d.model});
        // Whichever member came last serves as the template for the merged drawable. That works
        // because the key makes material, layer and both shadow flags equal across the group, and
        // End overwrites the other fields that differ.
        g.sample = d;
    }
    /// The merged drawables, rebuilt where their members changed.
    void End(std::vector<Drawable>& out) {
        for (auto it = groups_.begin(); it != groups_.end();) {
            Group& g = it->second;
            if (g.members.empty()) {
                // A group emptied since the last frame takes its GPU mesh with it. The batch must
                // go before the group, because the key used to find it lives in the group's map
                // node.
                auto b = batches_.find(it->first);
                if (b != batches_.end()) {
                    GpuResources::Release(b->second.gpu);
                    batches_.erase(b);
                }
                it = groups_.erase(it);
                continue;
            }
            const std::uint64_t signature = Signature(g.members);
            // References into an unordered_map survive rehashing, so the addresses of the batch
            // and its GpuMesh given out below stay valid until the batch is erased.
            Batch& b = batches_[it->first];
            // Rebuilding re-transforms and uploads every vertex of the cell, so it happens only
            // when the fingerprint changes or nothing has been uploaded yet.
            if (b.signature != signature || !b.gpu.vao) Build(b, g.members, signature);
            Drawable d = g.sample;
            d.gpu = &b.gpu;
            d.meshKey = &b;
            d.range = {0, b.gpu.indexCount};
            // Build already moved the vertices into world space, so the merged mesh is drawn with
            // an identity matrix.
            d.model = Mat4(1.f);
            d.bounds = b.bounds;
            d.batched = true;
            // The batch address is folded in so that two batches with equal member fingerprints
            // still differ for the static shadow cache.
            d.batchSignature = b.signature ^ reinterpret_cast<std::uintptr_t>(&b);
            out.push_back(d);
            ++it;
        }
    }

  private:
    static constexpr float kCell = 256.f;
    // All that one draw call fixes for its vertices, plus a grid cell. Without the cell, every
    // static object of a material would become one mesh that frustum culling could hardly ever
    // reject.
    struct Key {
        const Material* material;
        int layer;
        bool cast, receive;
        int cx, cz;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const {
            std::size_t h = std::hash<const void*>{}(k.material);
            for (int v : {k.layer, k.cx * 73856093, k.cz * 19349663,
                          (k.cast ? 1 : 0) + (k.receive ? 2 : 0)})
                h = h * 1099511628211ull ^ static_cast<std::size_t>(static_cast<unsigned>(v));
            return h;
        }
    };
    struct Group {
        std::vector<Member> members;
        Drawable sample;
    };
    struct Batch {
        std::uint64_t signature = 0;
        GpuMesh gpu;
        Bounds bounds;
    };

    // A fingerprint of the members in order: a changed mesh version, a moved renderer or a
    // different order gives a new value and so a rebuild. Mesh pointers are only hashed as
    // numbers.
    static std::uint64_t Signature(const std::vector<Member>& members) {
        std::uint64_t h = 1469598103934665603ull;
        const auto mix = [&](std::uint64_t v) { h = (h ^ v) * 1099511628211ull; };
        for (const Member& m : members) {
            mix(m.id);
            mix(reinterpret_cast<std::uintptr_t>(m.mesh));
            mix(m.mesh->version());
            mix(m.range.first);
            // Three rows of the four columns hold the rotation, scale and position; the bottom row
            // is the same for every affine matrix. Hashing the float bits catches even the
            // smallest movement.
            for (int c = 0; c < 4; ++c)
                for (int r = 0; r < 3; ++r) {
                    std::uint32_t bits;
                    const float f = m.model[c][r];
                    std::memcpy(&bits, &f, 4);
                    mix(bits);
                }
        }
        return h;
    }

    // Concatenates the members into one world-space mesh, uploads it and records its bounds and
    // signature. The CPU copy is dropped at the end, so a later change starts again from the
    // source meshes.
    void Build(Batch& b, const std::vector<Member>& members, std::uint64_t signature) {
        // Sized for every member at once: grown vertex by vertex, the arrays would hold up to
        // twice the batch while it is built.
        std::size_t vertices = 0, indices = 0;
        for (const Member& m : members) {
            // Upper bound on the distinct vertices a range can use: 6 indices into a mesh of 1000
            // vertices reserve 6, and 36 indices into a 24-vertex cube reserve 24.
            vertices += std::min<std::size_t>(m.range.count, m.mesh->positions.size());
            indices += m.range.count;
        }
        Mesh merged;
        merged.positions.reserve(vertices);
        merged.normals.reserve(vertices);
        merged.colors.reserve(vertices);
        merged.uvs.reserve(vertices);
        merged.indices.reserve(indices);
        for (const Member& m : members) {
            const Mesh& src = *m.mesh;
            // Normals need the inverse transpose, or an unevenly scaled object would have them
            // tilted off its surface.
            const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(m.model)));
            const bool mirrored = glm::determinant(glm::mat3(m.model)) < 0;
            // Maps source vertex numbers to merged ones, fresh for each member: vertices shared by
            // a member's triangles are stored once, but members never share vertices, since their
            // transforms differ.
            std::unordered_map<std::uint32_t, std::uint32_t> remap;
            const std::uint32_t end = std::min<std::uint32_t>(
                m.range.first + m.range.count, static_cast<std::uint32_t>(src.indices.size()));
            std::uint32_t tri[3];
            int k = 0;
            for (std::uint32_t i = m.range.first; i < end; ++i) {
                const std::uint32_t v = src.indices[i];
                if (v >= src.positions.size()) {
                    k = 0;
                    continue;
                }
                auto [it, fresh] =
                    remap.emplace(v, static_cast<std::uint32_t>(merged.positions.size()));
                if (fresh) {
                    merged.positions.push_back(Vec3(m.model * Vec4(src.positions[v], 1.f)));
                    // The source may have fewer normals, colours or uvs than positions. Defaults
                    // fill the gaps so that the merged arrays stay the same length and one index
                    // fits them all.
                    const Vec3 n =
                        v < src.normals.size() ? normalMatrix * src.normals[v] : Vec3(0, 1, 0);
                    merged.normals.push_back(glm::length(n) > 1e-12f ? glm::normalize(n)
                                                                     : Vec3(0, 1, 0));
                    merged.colors.push_back(v < src.colors.size() ? src.colors[v]
                                                                  : platform::VertexColor());
                    merged.uvs.push_back(v < src.uvs.size() ? src.uvs[v] : Vec2(0, 0));
                }
                tri[k++] = it->second;
                if (k == 3) {
                    // A negative determinant turns triangles inside out. Swapping two corners
                    // restores the winding, as the merged mesh is drawn with a single front-face
                    // setting.
                    if (mirrored) std::swap(tri[1], tri[2]);
                    merged.indices.insert(merged.indices.end(), tri, tri + 3);
                    k = 0;
                }
            }
        }
        merged.name = "static batch";
        merged.MarkChanged();
        gpu_.Upload(b.gpu, merged);
        // These bounds are already in world space, so End passes them on without a transform.
        b.bounds = merged.bounds();
        b.signature = signature;
    }

    GpuResources& gpu_;
    std::unordered_map<Key, Group, KeyHash> groups_;
    std::unordered_map<Key, Batch, KeyHash> batches_;
};

// --- the shading variants ---

enum Variant : int {
    // The value fills the low three bits of a program key and also takes part in sorting.
    // ProgramKey compares variants with >=, so the order from kMobile to kSpecular runs from cheap
    // to rich and has to stay that way.
    kUnlit = 0,
    kMobile = 1,  // sun per vertex, beams
    kLegacy = 2,  // sun per vertex, point lights and beams, shadows
    kStandard = 3,
    kSpecular = 4,
    kMap = 5,  // flat colours, no light
};

// Picks the shading for a shader model at this quality. Without per-pixel lighting both standard
// models fall back to kLegacy, which lights the sun per vertex but keeps point lights and shadows.
int VariantOf(const Shader& shader, bool perPixel) {
    switch (shader.model()) {
        case Shader::Model::Unlit:
            return kUnlit;
        case Shader::Model::MobileDiffuse:
            return kMobile;
        case Shader::Model::VertexLit:
            return kLegacy;
        case Shader::Model::Standard:
            return perPixel ? kStandard : kLegacy;
        case Shader::Model::StandardSpecular:
            return perPixel ? kSpecular : kLegacy;
        case Shader::Model::Map:
            return kMap;
    }
    return kStandard;
}

/// What a lit program is compiled for: the shading variant, the pass's shadows and what the
/// material and batch need.
enum Feature : unsigned {
    // Feature bits start at 3, above the variant number, so a variant and its features can be
    // joined with a plain OR.
    kShadows = 1u << 3,
    kSoftShadows = 1u << 4,
    kHighlights = 1u << 5,
    kReflect = 1u << 6,
    kEnvMap = 1u << 7,
    kWet = 1u << 8,
    kDetail = 1u << 9,
    kLights = 1u << 10,
    kGrade = 1u << 11,
    kAdditive = 1u << 12,  ///< added onto the picture: graded as light
    kTexture = 1u << 13,   ///< the material has a main texture (most of the world has none)
    kGouraud = 1u << 14,   ///< lit per vertex alone: nothing of the light varies per pixel
};

// Turns a key into the preprocessor lines put before the lit shader. Two keys with different bits
// mean two compiled programs, which is why keys should come through ProgramKey first.
std::string Defines(unsigned key) {
    const int variant = static_cast<int>(key & 7u);
    std::string d;
    switch (variant) {
        case kUnlit:
            d = "#define UNLIT\n";
            break;
        case kMobile:
            d = "#define VERTEX_SUN\n";
            break;
        case kLegacy:
            d = "#define VERTEX_SUN\n#define POINT_LIGHTS\n";
            break;
        case kStandard:
            d = "#define PIXEL_SUN\n#define POINT_LIGHTS\n#define SPECULAR\n";
            break;
        case kMap:
            d = "#define UNLIT\n#define MAP\n";
            break;
        default:
            d = "#define PIXEL_SUN\n#define POINT_LIGHTS\n#define SPECULAR\n#define SPEC_SETUP\n";
            break;
    }
    if (key & kShadows) d += "#define SHADOWS\n";
    if (key & kSoftShadows) d += "#define SOFT_SHADOWS\n";
    if (key & kHighlights) d += "#define HIGHLIGHTS\n";
    if (key & kReflect) d += "#define REFLECT\n";
    if (key & kEnvMap) d += "#define ENV_MAP\n";
    if (key & kWet) d += "#define WET\n";
    if (key & kDetail) d += "#define DETAIL\n";
    if (key & kLights) d += "#define LIGHTS\n";
    if (key & kGrade) d += "#define GRADE\n";
    if (key & kAdditive) d += "#define ADDITIVE\n";
    if (key & kTexture) d += "#define TEXTURE\n";
    if (key & kGouraud) d += "#define GOURAUD\n";
    return d;
}

/// The features of `key` a variant can show: the rest are dropped so equal pictures share a
/// program.
unsigned ProgramKey(int variant, unsigned features) {
    // The additive flag only changes how the grading is applied, so without grading it would split
    // off an identical program.
    if (!(features & kGrade)) features &= ~kAdditive;
    // Returning here also keeps kMap, the highest number, out of the >= comparisons below.
    if (variant == kUnlit || variant == kMap)
        return static_cast<unsigned>(variant) | (features & (kGrade | kAdditive | kTexture));
    unsigned keep = kWet | kLights | kGrade | kAdditive | kTexture;
    if (variant >= kLegacy) keep |= kShadows | kSoftShadows;
    if (variant >= kStandard) keep |= kHighlights | kReflect | kEnvMap | kDetail;
    if (!(features & kShadows)) features &= ~kSoftShadows;
    if (!(features & kReflect)) features &= ~kEnvMap;
    features &= keep;
    // With neither shadows, lights nor wetness, these two variants can be lit entirely per vertex.
    // For example kLegacy with highlights, reflection and a texture loses the first two, gains
    // kGouraud and ends up as 0x6002.
    if ((variant == kMobile || variant == kLegacy) && !(features & (kShadows | kLights | kWet)))
        features |= kGouraud;
    return static_cast<unsigned>(variant) | features;
}

}  // namespace

struct SceneRenderer::Impl {
    // Compiles the fixed programs and creates the shared GL objects, so a current context is
    // required. Lit and composite programs are left to be built on first use.
    explicit Impl(GpuResources& g)
        : gpu(g),
          batcher(g),
          depth("depth", shaders::kDepthVertex, shaders::kDepthFragment),
          skyDome("sky dome", shaders::kSkyDomeVertex, shaders::kSkyDomeFragment),
          gradedSkyDome("graded sky dome", shaders::kSkyDomeVertex,
                        std::string(shaders::kGradeFunctions) + shaders::kSkyDomeFragment,
                        "#define GRADE\n"),
          skyDisc("sun and moon", shaders::kSkyDiscVertex, shaders::kSkyDiscFragment),
          stars("stars", shaders::kStarsVertex, shaders::kStarsFragment),
          rain("rain", shaders::kRainVertex, shaders::kRainFragment),
          bright("bloom bright pass", shaders::kFullScreenVertex, shaders::kBrightFragment),
          blur("bloom blur", shaders::kFullScreenVertex, shaders::kBlurFragment) {
        glGenBuffers(1, &instanceBuffer);
        // Core-profile GL refuses to draw without a vertex array bound, so draws that take no
        // vertex attributes bind this empty one.
        glGenVertexArrays(1, &emptyVao);
        MakeSky();
        const std::uint8_t grey[4] = {128, 128, 128, 255};
        glGenTextures(1, &greyTexture);
        glBindTexture(GL_TEXTURE_2D, greyTexture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, grey);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        // A 1×1 depth texture stands in for the shadow map when there is none.
        glGenTextures(1, &noShadow);
        glBindTexture(GL_TEXTURE_2D, noShadow);
        // The largest value is depth 1.0. Under the LEQUAL comparison that SetShadowSampling sets,
        // every lookup then reads as lit.
        const std::uint32_t far = 0xffffffffu;
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, 1, 1, 0, GL_DEPTH_COMPONENT,
                     GL_UNSIGNED_INT, &far);
        SetShadowSampling(noShadow);
    }
    // The batcher and the programs are members and free their own objects after this body, so the
    // context has to outlive the whole Impl.
    ~Impl() {
        glDeleteVertexArrays(1, &domeVao);
        glDeleteVertexArrays(1, &starVao);
        for (GLuint b : {domeVbo, domeIbo, starVbo}) glDeleteBuffers(1, &b);
        glDeleteBuffers(1, &instanceBuffer);
        glDeleteVertexArrays(1, &emptyVao);
        glDeleteTextures(1, &greyTexture);
        glDeleteTextures(1, &noShadow);
        shadowMap.Release();
        staticShadowMap.Release();
        for (GpuTarget* t : {&sceneTarget, &resolveTarget, &bloomA, &bloomB}) ReleaseTarget(*t);
    }

    // Builds two static vertex arrays, the sphere for the sky and the star points. Both hold
    // directions of unit length about the origin; DrawSky removes the camera's position, so they
    // never come nearer.
    void MakeSky() {
        const auto dome = Mesh::Sphere(1.f, 32, 24);
        glGenVertexArrays(1, &domeVao);
        glGenBuffers(1, &domeVbo);
        glGenBuffers(1, &domeIbo);
        glBindVertexArray(domeVao);
        glBindBuffer(GL_ARRAY_BUFFER, domeVbo);
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(dome->positions.size() * sizeof(Vec3)),
                     dome->positions.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vec3), nullptr);
        // The index buffer binding is part of the vertex array's state, so it must be bound while
        // domeVao is.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, domeIbo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(dome->indices.size() * sizeof(std::uint32_t)),
                     dome->indices.data(), GL_STATIC_DRAW);
        domeIndices = static_cast<GLsizei>(dome->indices.size());
        // The same stars every night: a fixed scatter over the upper sky, a few bright, most faint.
        std::vector<Vec4> points;
        // The seed of a xorshift generator must not be zero: zero maps to itself, each candidate
        // point would then be rejected, and the loop below would never end.
        std::uint32_t seed = 0x9e3779b9u;
        const auto next = [&] {
            seed ^= seed << 13;
            seed ^= seed >> 17;
            seed ^= seed << 5;
            // Only 24 bits are used because a float holds that many exactly, which keeps the
            // result below 1.
            return static_cast<float>(seed & 0xffffff) / static_cast<float>(0x1000000);
        };
        while (points.size() < 1600) {
            const Vec3 d(next() * 2 - 1, next(), next() * 2 - 1);
            const float len = glm::length(d);
            // Keeping only points inside the unit half ball spreads directions evenly; normalising
            // the whole box would crowd stars towards its corners. Very short vectors are dropped
            // as well, before the division by the length.
            if (len < 0.2f || len > 1.f) continue;
            // Cubing favours small values: a draw of 0.5 gives a brightness of about 0.26, and
            // only draws near 1 come close to full.
            const float b = next();
            points.emplace_back(d / len, 0.15f + 0.85f * b * b * b);
        }
        starCount = static_cast<GLsizei>(points.size());
        glGenVertexArrays(1, &starVao);
        glGenBuffers(1, &starVbo);
        glBindVertexArray(starVao);
        glBindBuffer(GL_ARRAY_BUFFER, starVbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(points.size() * sizeof(Vec4)),
                     points.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, sizeof(Vec4), nullptr);
        glBindVertexArray(0);
    }

    // Makes a depth texture answer comparisons rather than return depths: a lookup passes when the
    // reference is no farther than the stored depth. The texture is left bound to the active unit.
    static void SetShadowSampling(GLuint texture) {
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    }

    // Returns the program for a key, compiling it the first time, so a new combination of features
    // costs a compile in the middle of a frame.
    Program& Lit(unsigned key) {
        auto& p = programs[key];
        if (!p) {
            p = std::make_unique<Program>(
                fmt::format("lit variant {:#x}", key), shaders::kLitVertex,
                std::string(shaders::kGradeFunctions) + shaders::kLitFragment, Defines(key));
            p->Use();
            // Sampler uniforms stay with the program, so they are set just once. The numbers must
            // match the units that BindMaterial (0 and 1) and DrawPass (2 and 3) bind to.
            p->Set("uMainTex", 0);
            p->Set("uDetailTex", 1);
            p->Set("uShadowMap", 2);
            p->Set("uEnvMap", 3);
        }
        return *p;
    }

    // --- gathering ---

    void Gather(Engine& engine) {
        // Walks the active objects once and refills the frame's lists. Types are compared exactly
        // with typeid, so a class derived from one of these components is not picked up.
        drawables.clear();
        lights.clear();
        cameras.clear();
        rainIntensity = 0;
        firstDirectional = nullptr;
        batcher.Begin();
        engine.scene().VisitActive([&](GameObject& o) {
            MeshRenderer* renderer = nullptr;
            MeshFilter* filter = nullptr;
            // The renderer and filter may come in either order among the components, so both are
            // noted first and joined after the loop. The first of each kind wins.
            for (const auto& owned : o.components()) {
                Component* c = owned.get();
                if (c->IsDestroyed()) continue;
                const std::type_info& t = typeid(*c);
                if (t == typeid(MeshRenderer)) {
                    if (!renderer) renderer = static_cast<MeshRenderer*>(c);
                } else if (t == typeid(MeshFilter)) {
                    if (!filter) filter = static_cast<MeshFilter*>(c);
                } else if (t == typeid(Camera)) {
                    // Cameras are listed even when disabled, because one that is switched off may
                    // still have render requests waiting; RenderFrame tests the enabled state
                    // where it matters.
                    cameras.push_back(static_cast<Camera*>(c));
                } else if (t == typeid(Light)) {
                    AddLight(*static_cast<Light*>(c));
                } else if (t == typeid(Projector)) {
                    AddProjector(*static_cast<Projector*>(c));
                } else if (t == typeid(RainEffect)) {
                    const auto* r = static_cast<RainEffect*>(c);
                    if (r->isActiveAndEnabled())
                        rainIntensity = std::max(rainIntensity, Clamp01(r->intensity));
                }
            }
            if (renderer && filter && renderer->isActiveAndEnabled() && filter->sharedMesh)
                AddRenderer(*renderer, filter->sharedMesh);
            return true;
        });
        batcher.End(drawables);
    }

    // Adds one drawable per sub-mesh that has a material and indices. All of them carry the bounds
    // of the whole mesh, so the sub-meshes are culled together.
    void AddRenderer(MeshRenderer& r, const std::shared_ptr<Mesh>& mesh) {
        if (mesh->indices.empty() || mesh->positions.empty()) return;
        const Mat4& model = r.transform().localToWorldMatrix();
        const Bounds bounds = mesh->bounds().Transformed(model);
        const auto& materials = r.sharedMaterials();
        const int subs = mesh->subMeshCount();
        GpuMesh* gpuMesh = nullptr;
        for (int i = 0; i < subs; ++i) {
            // Sub-meshes beyond the material list are not drawn; materials beyond the sub-meshes
            // draw the last sub-mesh again (an overlay material).
            Material* m = i < static_cast<int>(materials.size())
                              ? materials[static_cast<std::size_t>(i)].get()
                              : nullptr;
            if (!m) continue;
            Drawable d;
            d.meshKey = mesh.get();
            d.range = mesh->GetSubMesh(i);
            if (d.range.count == 0) continue;
            d.material = m;
            d.model = model;
            d.bounds = bounds;
            d.layer = r.gameObject().layer();
            d.castShadows = r.castShadows;
            d.receiveShadows = r.receiveShadows;
            // Blended materials stay out of the batches even when static: they must be sorted far
            // to near one by one, which a merged mesh would prevent.
            if (r.isStatic && m->shader()->blend() == Shader::Blend::Opaque) {
                batcher.Add(d, r.InstanceId(), mesh.get());
                continue;
            }
            // Fetched only when a sub-mesh is drawn on its own, so a mesh used solely in static
            // batches is not requested here.
            if (!gpuMesh) gpuMesh = &gpu.Mesh(mesh);
            d.gpu = gpuMesh;
            drawables.push_back(d);
        }
    }

    // Files a light by kind: the first usable directional light becomes the fallback sun, and the
    // others join the list that each pass culls.
    void AddLight(Light& l) {
        if (!l.isActiveAndEnabled() || l.intensity <= 0) return;
        if (l.type == LightType::Directional) {
            if (!firstDirectional) firstDirectional = &l;
            return;
        }
        SceneLight s;
        s.position = l.transform().position();
        s.direction = glm::normalize(l.transform().forward());
        s.color = {l.color.r * l.intensity, l.color.g * l.intensity, l.color.b * l.intensity, 1};
        s.range = std::max(0.01f, l.range);
        // The cosine of half the cone: a 90 degree spot gives about 0.71. No cosine goes as low as
        // -2, so a point light cannot be mistaken for a cone.
        s.cosHalf = l.type == LightType::Spot
                        ? std::cos(glm::radians(Clamp(l.spotAngle, 1.f, 179.f) * 0.5f))
                        : -2.f;
        s.lightsLayers = l.cullingMask;
        s.ownLayer = -1;
        lights.push_back(s);
    }

    // Treats a projector as a cone of light. Unlike a plain light it is tied to its object's
    // layer, so GatherPassLights hides it from cameras that do not see that layer.
    void AddProjector(Projector& p) {
        if (!p.isActiveAndEnabled() || p.intensity <= 0 || p.farClipPlane <= 0) return;
        SceneLight s;
        Color c = p.color;
        if (p.material) {
            const Color m = p.material->color;
            c = {c.r * m.r, c.g * m.g, c.b * m.b, 1};
        }
        s.position = p.transform().position();
        s.direction = glm::normalize(p.transform().forward());
        s.color = {c.r * p.intensity, c.g * p.intensity, c.b * p.intensity, 1};
        s.range = p.farClipPlane;
        s.cosHalf = std::cos(glm::radians(Clamp(p.fieldOfView, 1.f, 170.f) * 0.5f));
        s.beam = true;
        // A projector lists the layers it skips, a light the layers it reaches; inverting the mask
        // lets BatchLights use one test for both.
        s.lightsLayers = ~p.ignoreLayers;
        s.ownLayer = p.gameObject().layer();
        lights.push_back(s);
    }

    // Prefers the light named in the settings and falls back to the first directional one found. A
    // named directional light that is switched off means no sun at all, not the fallback.
    Sun FindSun(const RenderSettings& settings) const {
        Sun sun;
        Light* l = settings.sun.get();
        if (!l || l->type != LightType::Directional) l = firstDirectional;
        if (!l || !l->isActiveAndEnabled()) return sun;
        sun.on = true;
        // Points from the ground to the sun, opposite to the way the light travels.
        sun.towards = -glm::normalize(l->transform().forward());
        sun.color = Rgb(l->color) * l->intensity;
        sun.shadows = l->shadows;
        sun.strength = l->shadowStrength;
        return sun;
    }

    // --- shadows ---

    /// A depth map and its framebuffer, `size` texels square.
    struct DepthMap {
        GLuint texture = 0, fbo = 0;
        int size = 0;

        // Allocates new storage only when the size changes, while the texture and framebuffer
        // names are kept. Contents are lost on a change, so RenderShadows compares the size before
        // trusting the static map.
        void Ensure(int wanted) {
            if (size == wanted) return;
            if (!texture) glGenTextures(1, &texture);
            glBindTexture(GL_TEXTURE_2D, texture);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, wanted, wanted, 0,
                         GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
            SetShadowSampling(texture);
            if (!fbo) glGenFramebuffers(1, &fbo);
            glBindFramebuffer(GL_FRAMEBUFFER, fbo);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture, 0);
            // There is no colour attachment, so colour drawing and reading are turned off to leave
            // a valid depth-only framebuffer.
            const GLenum none = GL_NONE;
            glDrawBuffers(1, &none);
            glReadBuffer(GL_NONE);
            size = wanted;
        }
        void Release() {
            if (texture) glDeleteTextures(1, &texture);
            if (fbo) glDeleteFramebuffers(1, &fbo);
            texture = fbo = 0;
            size = 0;
        }
    };

    /// The sun's shadow map. What stands still (the static batches) is drawn into a map of its
    /// own only when the shadow's view changes, and copied under the moving casters every frame;
    /// the view moves in steps of an eighth of its width and turns with the sun in quarter
    /// degrees, so a parked or slowly driving truck redraws only itself and the traffic.
    bool RenderShadows(const Sun& sun, const Pass& main, const QualityLevel& q,
                       std::uint32_t mask) {
        if (!sun.on || sun.shadows == LightShadows::None || q.shadowResolution <= 0) return false;
        const int size = q.shadowResolution;
        shadowMap.Ensure(size);
        staticShadowMap.Ensure(size);
        // The working direction moves only once the sun has strayed more than the step from it.
        // Following the sun exactly would change the matrix, and redraw the static map, every
        // frame.
        if (glm::dot(shadowSun, sun.towards) < kShadowSunStep) shadowSun = sun.towards;
        const Vec3 towards = shadowSun;
        const float radius = q.shadowDistance * 0.5f;
        Vec3 flatForward(main.forward.x, 0, main.forward.z);
        flatForward =
            glm::length(flatForward) > 1e-4f ? glm::normalize(flatForward) : Vec3(0, 0, 1);
        // Most of the map lies ahead of the viewer. With a shadow distance of 100 the radius is 50
        // and the centre sits 40 ahead, so with the sun overhead it covers about 10 behind to 90
        // in front.
        Vec3 centre = main.position + flatForward * (radius * 0.8f);
        // A sun straight overhead is parallel to the usual up vector, from which no sideways axis
        // could be derived.
        const Vec3 up = std::abs(towards.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
        // The sun's axes, then the centre snapped to a grid of whole texels along them, so the
        // edges do not crawl as the camera moves and the view stays put between steps.
        const Mat4 rotation = glm::lookAtLH(Vec3(0.f), -towards, up);
        const float texel = 2 * radius / static_cast<float>(size);
        // A quarter of the radius, rounded to whole texels. With radius 50 and 1024 texels a texel
        // is about 0.098, 128 of them make 12.5, and the view moves in steps of 12.5 out of its
        // width of 100.
        const float step = texel * std::max(1.f, std::round(radius * 0.25f / texel));
        const Vec3 lc = glm::floor(Vec3(rotation * Vec4(centre, 1.f)) / step) * step;
        // Puts the snapped centre three radii deep in a box that is six deep, so casters well
        // above the view, towards the sun, still land in the map.
        const Mat4 view =
            glm::translate(Mat4(1.f), Vec3(-lc.x, -lc.y, radius * 3 - lc.z)) * rotation;
        const Mat4 proj = glm::orthoLH_NO(-radius, radius, -radius, radius, 0.1f, radius * 6);
        const Mat4 vp = proj * view;
        // Maps clip space from -1..1 to 0..1, so the result serves directly as texture coordinates
        // and reference depth.
        const Mat4 bias = glm::translate(Mat4(1.f), Vec3(0.5f)) * glm::scale(Mat4(1.f), Vec3(0.5f));
        shadowMatrix = bias * vp;
        shadowTexel = 1.f / static_cast<float>(size);

        const auto planes = FrustumPlanes(vp);
        items.clear();
        std::size_t staticCount = 0;
        std::uint64_t staticSignature = 1469598103934665603ull;
        // Static casters are collected first, then the moving ones, so `items` splits cleanly at
        // staticCount and both halves can share one instance upload.
        for (int pass = 0; pass < 2; ++pass) {
            const bool wantStatic = pass == 0;
            for (std::size_t i = 0; i < drawables.size(); ++i) {
                const Drawable& d = drawables[i];
                if (d.batched != wantStatic) continue;
                if (!d.castShadows || !(mask & LayerBit(d.layer))) continue;
                if (d.material->shader()->blend() != Shader::Blend::Opaque) continue;
                if (!Visible(planes, d.bounds)) continue;
                items.push_back({static_cast<std::uint32_t>(i), 0, 0.f});
                if (wantStatic) {
                    // Covers which batches fall in the view and how they were last built, so a
                    // rebuilt, added or removed batch makes the cached map stale.
                    staticSignature = (staticSignature ^ d.batchSignature) * 1099511628211ull;
                    staticSignature = (staticSignature ^ d.range.first) * 1099511628211ull;
                }
            }
            if (wantStatic) staticCount = items.size();
        }
        // Only geometry matters for depth, so equal mesh ranges are made neighbours and materials
        // are ignored. The halves are sorted separately, as one sort over both would mix static
        // and moving casters.
        const auto byMesh = [&](const Item& a, const Item& b) {
            const Drawable& da = drawables[a.index];
            const Drawable& db = drawables[b.index];
            if (da.meshKey != db.meshKey) return da.meshKey < db.meshKey;
            return da.range.first < db.range.first;
        };
        std::sort(items.begin(), items.begin() + static_cast<std::ptrdiff_t>(staticCount), byMesh);
        std::sort(items.begin() + static_cast<std::ptrdiff_t>(staticCount), items.end(), byMesh);
        UploadInstances();

        glDepthMask(GL_TRUE);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glDisable(GL_BLEND);
        // Clears and blits both obey the scissor box, so one left over from an earlier pass would
        // cut the map.
        glDisable(GL_SCISSOR_TEST);
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        glEnable(GL_POLYGON_OFFSET_FILL);
        // Pushes the stored depth slightly away from the sun so that lit surfaces do not shadow
        // themselves through rounding.
        glPolygonOffset(2.f, 4.f);
        glDisable(GL_CULL_FACE);  // thin props (signs, leaves) cast from both sides
        glViewport(0, 0, size, size);
        depth.Use();
        depth.Set("uViewProj", vp);
        const auto drawCasters = [&](std::size_t begin, std::size_t end) {
            for (std::size_t i = begin; i < end;) {
                const Drawable& d = drawables[items[i].index];
                std::size_t j = i + 1;
                while (j < end) {
                    const Drawable& e = drawables[items[j].index];
                    if (e.meshKey != d.meshKey || e.range.first != d.range.first ||
                        e.range.count != d.range.count)
                        break;
                    ++j;
                }
                Draw(d, i, j - i);
                i = j;
            }
        };
        // An exact matrix comparison is enough, because the snapped centre and the held sun
        // direction give identical floats while the view stays put.
        const bool staticValid = staticShadowSize == size && staticShadowVp == vp &&
                                 staticShadowSignature == staticSignature;
        if (!staticValid) {
            glBindFramebuffer(GL_FRAMEBUFFER, staticShadowMap.fbo);
            glClear(GL_DEPTH_BUFFER_BIT);
            drawCasters(0, staticCount);
            staticShadowVp = vp;
            staticShadowSignature = staticSignature;
            staticShadowSize = size;
        }
        glBindFramebuffer(GL_READ_FRAMEBUFFER, staticShadowMap.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, shadowMap.fbo);
        // Starts the frame's map from the static depths; moving casters are then depth-tested
        // against them. A depth blit needs matching formats and nearest filtering, and DepthMap
        // gives both maps the same format.
        glBlitFramebuffer(0, 0, size, size, 0, 0, size, size, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowMap.fbo);
        drawCasters(staticCount, items.size());
        glDisable(GL_POLYGON_OFFSET_FILL);
        // The colour mask must be restored, or later drawing would leave no picture. Face culling
        // stays off here because DrawPass turns it on itself.
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        return true;
    }

    // --- drawing a pass ---

    struct Item {
        // `index` points into `drawables`. `key` orders opaque work, `distance` orders blended
        // work and whole batches, and the shadow map uses neither.
        std::uint32_t index;
        std::uint64_t key;
        float distance;
    };

    // Writes one matrix per entry of `items`, in the same order, so an item's position is also its
    // instance number. It must run after the last sort and before the first Draw of a pass.
    void UploadInstances() {
        instanceData.resize(items.size());
        for (std::size_t i = 0; i < items.size(); ++i)
            instanceData[i] = drawables[items[i].index].model;
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        const auto bytes =
            static_cast<GLsizeiptr>(std::max<std::size_t>(1, instanceData.size()) * sizeof(Mat4));
        if (bytes > instanceCapacity) {
            // Doubling keeps reallocations rare: a buffer for 100 matrices that needs 120 grows to
            // 200.
            instanceCapacity = std::max<GLsizeiptr>(bytes, instanceCapacity * 2);
            glBufferData(GL_ARRAY_BUFFER, instanceCapacity, nullptr, GL_STREAM_DRAW);
        } else {
            // Orphan the old storage so the driver need not wait for the last pass to finish.
            glBufferData(GL_ARRAY_BUFFER, instanceCapacity, nullptr, GL_STREAM_DRAW);
        }
        if (!instanceData.empty())
            glBufferSubData(GL_ARRAY_BUFFER, 0,
                            static_cast<GLsizeiptr>(instanceData.size() * sizeof(Mat4)),
                            instanceData.data());
    }

    // Draws `count` instances whose matrices start at `firstInstance`. The matrix attributes are
    // pointed at that offset for each call, so the draw itself needs no base instance.
    void Draw(const Drawable& d, std::size_t firstInstance, std::size_t count) {
        assert(count > 0 && firstInstance + count <= instanceData.size() &&
               "instances were uploaded");
        glBindVertexArray(d.gpu->vao);
        GpuResources::BindInstanceMatrices(instanceBuffer, firstInstance * sizeof(Mat4));
        // Clamps the range to what was uploaded, so a sub-mesh that reaches past the index buffer
        // draws fewer triangles instead of reading beyond it.
        const std::uint32_t first = std::min(d.range.first, d.gpu->indexCount);
        const std::uint32_t n = std::min(d.range.count, d.gpu->indexCount - first);
        glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(n), GL_UNSIGNED_INT,
                                reinterpret_cast<void*>(static_cast<std::uintptr_t>(first) * 4),
                                static_cast<GLsizei>(count));
        ++stats->drawCalls;
        stats->triangles += static_cast<int>(n / 3 * count);
        stats->instances += static_cast<int>(count);
    }

    /// The shader a drawable uses in this pass; null: not drawn (replacement shaders skip it).
    const Shader* ShaderFor(const Drawable& d, const Pass& pass) const {
        // An empty tag replaces the shader of everything. With a tag, only drawables whose render
        // type equals the replacement's are drawn; the text of the tag itself is not compared.
        const Shader* own = d.material->shader();
        if (!pass.replacement) return own;
        if (pass.replacementTag.empty() || own->renderType() == pass.replacement->renderType())
            return pass.replacement;
        return nullptr;
    }

    /// What every draw of one pass shares: worked out at its start, read by each batch.
    struct PassFrame {
        // The first three members are references, so a PassFrame must not outlive the DrawPass
        // call that creates it.
        const Pass& pass;
        const Sun& sun;
        const RenderSettings& settings;
        Mat4 vp;
        bool perPixel = true;
        float wetness = 0;
        unsigned features = 0;  ///< shadows, environment map and grading as the pass has them
        std::array<Vec4, shaders::kMaxLights> lightPos{}, lightColor{}, lightDir{};
        Program* current = nullptr;  ///< the program in use, null after a state change
        const Material* boundMaterial = nullptr;
    };

    // Runs one pass on the framebuffer bound by the caller. The sky follows the opaque work so
    // that covered pixels need not be shaded, and blended work comes last because it mixes with
    // what lies behind it.
    void DrawPass(const Pass& pass, const Sun& sun, bool shadows, const RenderSettings& settings,
                  const QualityLevel& q, float time) {
        ClearPass(pass);
        PassFrame f{pass, sun, settings, pass.projection * pass.view};
        f.perPixel = q.perPixelLighting;
        const auto planes = FrustumPlanes(f.vp);
        GatherPassLights(f, planes, q);
        const std::size_t opaqueCount = SortPassItems(pass, planes, f.perPixel);
        UploadInstances();

        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        // Front faces wind clockwise in this engine. Cube faces mirror the view and so reverse
        // that; with the wrong setting culling would remove the visible sides.
        glFrontFace(pass.mirrored ? GL_CCW : GL_CW);
        glDisable(GL_BLEND);

        f.wetness = Clamp01(std::max(settings.wetness, rainIntensity));
        const bool soft = sun.shadows == LightShadows::Soft && q.softShadows;
        const GLuint envTexture = EnvironmentMap(settings);
        glActiveTexture(GL_TEXTURE2);
        glBindTexture(GL_TEXTURE_2D, shadows ? shadowMap.texture : noShadow);
        glActiveTexture(GL_TEXTURE3);
        glBindTexture(GL_TEXTURE_CUBE_MAP, envTexture);
        // Outdates the uniforms remembered in every program at once; each is refreshed by
        // SetFrameUniforms when it is next used.
        ++passStamp;

        // The default cube means there is no reflection yet, so the environment lookup is left out
        // of the shader.
        const bool envMap = envTexture != gpu.defaultCube();
        f.features = (shadows ? kShadows : 0u) | (shadows && soft ? kSoftShadows : 0u) |
                     (envMap ? kEnvMap : 0u) | (pass.graded ? kGrade : 0u);
        DrawItems(f, 0, opaqueCount, false);
        if (pass.clear == CameraClear::Skybox) DrawSky(pass, settings, time);
        if (pass.screen && rainIntensity > 0 && q.rainStreaks) DrawRain(f.vp, pass, settings, time);
        if (opaqueCount < items.size()) {
            // The sky and rain may have switched programs, so DrawItems must select its own again
            // instead of trusting the remembered one.
            f.current = nullptr;
            glEnable(GL_BLEND);
            // Blended surfaces test depth but do not write it, so one cannot hide another drawn
            // after it.
            glDepthMask(GL_FALSE);
            DrawItems(f, opaqueCount, items.size(), true);
        }
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
        glDisable(GL_SCISSOR_TEST);
        glBindVertexArray(0);
    }

    void ClearPass(const Pass& pass) {
        glViewport(pass.x, pass.y, pass.w, pass.h);
        // glClear ignores the viewport; only the scissor box keeps a camera with a partial
        // rectangle from wiping the rest of the target.
        glEnable(GL_SCISSOR_TEST);
        glScissor(pass.x, pass.y, pass.w, pass.h);
        glDepthMask(GL_TRUE);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        switch (pass.clear) {
            case CameraClear::Skybox:
                // Colour is left alone, as the sky fills whatever the opaque work does not cover.
                glClear(GL_DEPTH_BUFFER_BIT);
                break;
            case CameraClear::SolidColor: {
                // A clear runs no shader, so the background has to be graded here to match the
                // surfaces around it.
                const Vec3 c =
                    pass.graded ? grade.Apply(Rgb(pass.background)) : Rgb(pass.background);
                glClearColor(c.x, c.y, c.z, 1);
                glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
                break;
            }
            case CameraClear::DepthOnly:
                glClear(GL_DEPTH_BUFFER_BIT);
                break;
            case CameraClear::Nothing:
                break;
        }
    }

    /// The lights this pass sees, nearest first, as many as the quality level affords.
    void GatherPassLights(PassFrame& f, const std::array<Plane, 6>& planes, const QualityLevel& q) {
        const Pass& pass = f.pass;
        passLights.clear();
        for (const SceneLight& l : lights) {
            if (l.beam && !(pass.mask & LayerBit(l.ownLayer))) continue;
            // Skips a light whose whole sphere lies beyond the far distance. The frustum test then
            // treats the sphere as a box, which may keep a few lights too many.
            if (glm::length(l.position - pass.position) - l.range > pass.far) continue;
            if (!Visible(planes, {l.position, Vec3(l.range)})) continue;
            passLights.push_back(&l);
        }
        std::sort(passLights.begin(), passLights.end(),
                  [&](const SceneLight* a, const SceneLight* b) {
                      return glm::length(a->position - pass.position) <
                             glm::length(b->position - pass.position);
                  });
        const int lightLimit =
            std::min({q.pixelLights, shaders::kMaxLights, static_cast<int>(passLights.size())});
        // Farther lights are dropped when there are too many. Light numbers in the batch masks
        // refer to positions in this shortened list.
        passLights.resize(static_cast<std::size_t>(std::max(0, lightLimit)));
        for (std::size_t i = 0; i < passLights.size(); ++i) {
            const SceneLight& l = *passLights[i];
            // The spare fourth component carries the range, the beam flag and the cosine of the
            // cone in turn, so three arrays describe a light completely.
            f.lightPos[i] = Vec4(l.position, l.range);
            f.lightColor[i] = Vec4(l.color.r, l.color.g, l.color.b, l.beam ? 1.f : 0.f);
            f.lightDir[i] = Vec4(l.direction, l.cosHalf);
        }
    }

    /// Fills `items` with what the pass draws: the opaque work in batches, nearest batches first,
    /// then the transparent work far to near. Returns the opaque count.
    std::size_t SortPassItems(const Pass& pass, const std::array<Plane, 6>& planes, bool perPixel) {
        items.clear();
        transparent.clear();
        for (std::size_t i = 0; i < drawables.size(); ++i) {
            const Drawable& d = drawables[i];
            if (!(pass.mask & LayerBit(d.layer))) continue;
            const Shader* shader = ShaderFor(d, pass);
            if (!shader) continue;
            if (!Visible(planes, d.bounds)) continue;
            const float distance = d.bounds.Distance(pass.position);
            // This cut uses the bounds' distance rather than that of the centre, so a large object
            // reaching into the view is not lost because its middle is far off.
            if (distance > pass.far) continue;
            const int variant = VariantOf(*shader, perPixel);
            const int queue =
                d.material->renderQueue >= 0 ? d.material->renderQueue : shader->renderQueue();
            // A late queue counts as transparent even for an opaque shader: it is drawn after the
            // sky, in distance order, with blending on and without depth writes.
            if (shader->blend() != Shader::Blend::Opaque || queue >= 2500) {
                transparent.push_back({static_cast<std::uint32_t>(i),
                                       static_cast<std::uint64_t>(variant),
                                       glm::length(d.bounds.center - pass.position)});
                continue;
            }
            // Sort opaque work by queue, program, material, mesh: neighbours become one draw.
            const std::uint64_t key =
                (static_cast<std::uint64_t>(std::clamp(queue, 0, 4095)) << 52) |
                (static_cast<std::uint64_t>(variant) << 48) |
                ((reinterpret_cast<std::uintptr_t>(d.material) >> 4) & 0xffffffull) << 24 |
                ((reinterpret_cast<std::uintptr_t>(d.meshKey) >> 4) & 0xffffffull);
            items.push_back(
                {static_cast<std::uint32_t>(i), key, glm::length(d.bounds.center - pass.position)});
        }
        // The key holds just 24 bits of each pointer, so different materials can share one.
        // Comparing the full pointers and the other batch fields keeps equal items side by side
        // even then.
        std::sort(items.begin(), items.end(), [&](const Item& a, const Item& b) {
            if (a.key != b.key) return a.key < b.key;
            const Drawable& da = drawables[a.index];
            const Drawable& db = drawables[b.index];
            if (da.material != db.material) return da.material < db.material;
            if (da.meshKey != db.meshKey) return da.meshKey < db.meshKey;
            if (da.range.first != db.range.first) return da.range.first < db.range.first;
            if (da.layer != db.layer) return da.layer < db.layer;
            return da.receiveShadows < db.receiveShadows;
        });
        OrderGroupsFrontToBack();
        std::sort(transparent.begin(), transparent.end(),
                  [](const Item& a, const Item& b) { return a.distance > b.distance; });
        const std::size_t opaqueCount = items.size();
        // Both kinds go into one list, so a single instance upload serves the whole pass; the
        // returned count marks where blended work begins.
        items.insert(items.end(), transparent.begin(), transparent.end());
        return opaqueCount;
    }

    /// The uniforms that stay the same for a whole pass, set once per program and pass.
    void SetFrameUniforms(Program& p, const PassFrame& f) {
        // A program is often reselected within a pass. Its uniforms persist, so a matching stamp
        // means these values are still in place.
        if (p.stamp == passStamp) return;
        p.stamp = passStamp;
        const RenderSettings& settings = f.settings;
        p.Set("uViewProj", f.vp);
        p.Set("uCameraPos", f.pass.position);
        p.Set("uSunDir", f.sun.on ? f.sun.towards : Vec3(0, 1, 0));
        p.Set("uSunColor", f.sun.on ? f.sun.color : Vec3(0.f));
        p.Set("uAmbient", Rgb(settings.ambientLight));
        p.Set("uSkyAmbient", Rgb(settings.ambientSkyColor) * 0.35f);
        p.Set("uFog", Vec4(settings.fogStartDistance, settings.fogEndDistance,
                           settings.fog ? 1.f : 0.f, 0));
        p.Set("uFogColor", Rgb(settings.fogColor));
        p.Set("uSkyTop", Rgb(settings.sky.topColor));
        p.Set("uSkyHorizon", Rgb(settings.sky.horizonColor));
        p.Set("uReflection", Clamp(settings.reflectionIntensity, 0.f, 2.f));
        p.Set("uShadowMatrix", shadowMatrix);
        p.Set("uShadowTexel", Vec2(shadowTexel));
        // Programs without grading have no use for these values; the pass's kGrade feature is set
        // from the same flag.
        if (f.pass.graded) grade.SetOn(p);
    }

    /// Bit k set: the pass's light k reaches something of items [begin, end). Only those are
    /// looked at per pixel; "Mobile/Diffuse" takes the beams alone.
    int BatchLights(std::size_t begin, std::size_t end, int variant, int layer,
                    int& lightCount) const {
        // Tests each light against the batch and stops at the first member in reach. If lights 0
        // and 2 reach something, the mask is 5 and the count 2. One `layer` is enough because
        // SameBatch requires equal layers.
        int mask = 0;
        lightCount = 0;
        for (std::size_t k = 0; k < passLights.size(); ++k) {
            const SceneLight& l = *passLights[k];
            if (!(l.lightsLayers & LayerBit(layer))) continue;
            if (variant == kUnlit || variant == kMap || (variant == kMobile && !l.beam)) continue;
            for (std::size_t m = begin; m < end; ++m)
                if (drawables[items[m].index].bounds.Distance(l.position) < l.range) {
                    mask |= 1 << k;
                    ++lightCount;
                    break;
                }
        }
        return mask;
    }

    /// The batch's lights go first in the arrays, so the shader loops over them alone.
    void SetBatchLights(Program& program, const PassFrame& f, int mask, int lightCount) {
        // Packs the chosen lights without gaps: for mask 5, entries 0 and 2 move to slots 0 and 1.
        // The program must already be in use, since glUniform4fv writes to the current one.
        std::array<Vec4, shaders::kMaxLights> pos{}, color{}, dir{};
        int n = 0;
        for (std::size_t k = 0; k < passLights.size(); ++k) {
            if (!(mask & (1 << k))) continue;
            pos[static_cast<std::size_t>(n)] = f.lightPos[k];
            color[static_cast<std::size_t>(n)] = f.lightColor[k];
            dir[static_cast<std::size_t>(n)] = f.lightDir[k];
            ++n;
        }
        program.Set("uLightCount", lightCount);
        glUniform4fv(program.Location("uLightPos"), n, &pos[0].x);
        glUniform4fv(program.Location("uLightColor"), n, &color[0].x);
        glUniform4fv(program.Location("uLightDir"), n, &dir[0].x);
        // Remembers what was uploaded and in which pass, because the same mask means other lights
        // in another pass.
        program.lightMask = mask;
        program.lightStamp = passStamp;
    }

    /// Draws items [begin, end): opaque ones a batch per call, blended ones one by one.
    void DrawItems(PassFrame& f, std::size_t begin, std::size_t end, bool blend) {
        assert(begin <= end && end <= items.size());
        for (std::size_t i = begin; i < end;) {
            const Drawable& d = drawables[items[i].index];
            const Shader* shader = ShaderFor(d, f.pass);
            const int variant = VariantOf(*shader, f.perPixel);
            std::size_t j = i + 1;
            // Blended items are never joined, as their far-to-near order has to survive even
            // between copies of the same mesh.
            if (!blend)
                while (j < end && SameBatch(d, drawables[items[j].index])) ++j;
            int lightCount = 0;
            const int mask = BatchLights(i, j, variant, d.layer, lightCount);
            const MaterialLook look =
                LookOf(*d.material, f.wetness, f.settings.reflectionIntensity);
            // Lighting code is compiled in only when a light reaches the batch, so neighbouring
            // batches of one material can use different programs.
            unsigned features = f.features | look.features | (mask ? kLights : 0u);
            if (!d.receiveShadows) features &= ~(kShadows | kSoftShadows);
            if (shader->blend() == Shader::Blend::Additive) features |= kAdditive;
            Program& program = Lit(ProgramKey(variant, features));
            if (&program != f.current) {
                program.Use();
                SetFrameUniforms(program, f);
                f.current = &program;
                // Material uniforms belong to a program, so the same material has to be bound
                // again after a switch.
                f.boundMaterial = nullptr;
                program.lightMask = -1;
            }
            if (blend) {
                if (shader->blend() == Shader::Blend::Additive)
                    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
                else
                    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE,
                                        GL_ONE_MINUS_SRC_ALPHA);
            }
            if (d.material != f.boundMaterial) {
                BindMaterial(program, *d.material, look);
                f.boundMaterial = d.material;
            }
            if (mask && (mask != program.lightMask || program.lightStamp != passStamp))
                SetBatchLights(program, f, mask, lightCount);
            Draw(d, i, j - i);
            i = j;
        }
    }

    static bool SameBatch(const Drawable& a, const Drawable& b) {
        // Everything a single instanced draw shares: material, geometry, the layer that chooses
        // its lights and the flag that chooses shadow lookups. Only the matrix may differ between
        // members.
        return a.material == b.material && a.meshKey == b.meshKey &&
               a.range.first == b.range.first && a.range.count == b.range.count &&
               a.layer == b.layer && a.receiveShadows == b.receiveShadows;
    }

    /// Keeps each batch together but draws the nearest batches first: a software rasteriser
    /// pays for every hidden pixel it shades, and near things hide far ones.
    void OrderGroupsFrontToBack() {
        groups.clear();
        for (std::size_t i = 0; i < items.size();) {
            std::size_t j = i + 1;
            float nearest = items[i].distance;
            while (j < items.size() &&
                   SameBatch(drawables[items[i].index], drawables[items[j].index])) {
                nearest = std::min(nearest, items[j].distance);
                ++j;
            }
            // The top twelve bits of the key are the render queue. It still ranks first, so a near
            // batch in queue 2450 waits for a far one in queue 2000.
            groups.push_back({i, j, items[i].key >> 52, nearest});
            i = j;
        }
        std::stable_sort(groups.begin(), groups.end(), [](const auto& a, const auto& b) {
            return a.queue != b.queue ? a.queue < b.queue : a.distance < b.distance;
        });
        reordered.clear();
        for (const auto& g : groups)
            reordered.insert(reordered.end(), items.begin() + static_cast<std::ptrdiff_t>(g.begin),
                             items.begin() + static_cast<std::ptrdiff_t>(g.end));
        // Swapping keeps both vectors' storage for the next pass. `items` is no longer in key
        // order now, but the members of each batch are still neighbours.
        items.swap(reordered);
    }

    /// What a material shows in this light and weather, and so which program draws it.
    struct MaterialLook {
        // Worked out before the program is chosen, as the features decide which one that is, and
        // then handed to BindMaterial so nothing is looked up twice.
        unsigned features = 0;
        std::shared_ptr<Texture> detail;
        float gloss = 0.5f;
        float wet = 0;
        float occlusion = 1;
    };

    static MaterialLook LookOf(const Material& m, float wetness, float reflectionIntensity) {
        MaterialLook look;
        look.detail = m.GetTexture("_DetailAlbedoMap");
        // The gloss map scale scales the material's smoothness, as it scales a smoothness map's.
        const float smoothness =
            m.GetFloat("_Glossiness", m.HasProperty("_GlossMapScale") ? 1.f : 0.5f);
        look.gloss = Clamp01(smoothness * m.GetFloat("_GlossMapScale", 1.f));
        // A strong occlusion keeps ambient light out of the surface's crevices.
        look.occlusion = 1.f - 0.5f * Clamp01(m.GetFloat("_OcclusionStrength", 0.f));
        look.wet = Clamp01(m.GetFloat("_Wet", 0.f)) * wetness;
        const bool highlights = !m.IsKeywordEnabled("_SPECULARHIGHLIGHTS_OFF") &&
                                m.GetFloat("_SpecularHighlights", 1.f) != 0.f;
        // Reflections cost a lookup per pixel, so dull surfaces go without; a wet surface reflects
        // whatever its own gloss or the reflection setting.
        const bool reflect = (look.gloss > 0.3f && reflectionIntensity > 0.05f) || look.wet > 0.01f;
        look.features = (m.mainTexture ? kTexture : 0u) | (look.detail ? kDetail : 0u) |
                        (highlights ? kHighlights : 0u) | (reflect ? kReflect : 0u) |
                        (look.wet > 0 ? kWet : 0u);
        return look;
    }

    void BindMaterial(Program& p, const Material& m, const MaterialLook& look) {
        p.Set("uColor", m.color);
        p.Set("uMainST", Vec4(m.mainTextureScale, m.mainTextureOffset));
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, gpu.Texture(m.mainTexture));
        glActiveTexture(GL_TEXTURE1);
        // A neutral texture replaces a missing detail map, so that unit 1 does not keep the
        // previous material's.
        glBindTexture(GL_TEXTURE_2D, look.detail ? gpu.Texture(look.detail) : greyTexture);
        Color emission = m.GetColor("_EmisColor", Color(0, 0, 0, 0));
        const Color e2 = m.GetColor("_EmissionColor", Color(0, 0, 0, 0));
        emission = {emission.r + e2.r, emission.g + e2.g, emission.b + e2.b, 1};
        p.Set("uEmission", Rgb(emission));
        const bool specSetup = m.shader()->model() == Shader::Model::StandardSpecular;
        const Color specColor = m.GetColor("_SpecColor", Color(0.2f, 0.2f, 0.2f, 1));
        const float metallic = Clamp01(m.GetFloat("_Metallic", 0.f));
        // One vector serves both workflows: a specular colour, or the metallic value in x. The
        // gloss is in w either way.
        p.Set("uSpecular", specSetup ? Vec4(specColor.r, specColor.g, specColor.b, look.gloss)
                                     : Vec4(metallic, 0, 0, look.gloss));
        p.Set("uWet", look.wet);
        p.Set("uOcclusion", look.occlusion);
        // The exponent rises on a power scale: gloss 0 gives 4, 0.5 about 90 and 1 gives 2048.
        // Full wetness lifts even a dull surface to about 800.
        p.Set("uShininess", std::exp2(std::max(look.gloss, 0.85f * look.wet) * 9.f + 2.f));
    }

    GLuint EnvironmentMap(const RenderSettings& settings) {
        // A cube map that has not been rendered yet would reflect undefined contents, so the
        // default stands in until its render count rises.
        if (!settings.reflection || !settings.reflection->isCubemap ||
            settings.reflection->renderCount == 0)
            return gpu.defaultCube();
        return gpu.Target(settings.reflection).color;
    }

    void DrawSky(const Pass& pass, const RenderSettings& settings, float time) {
        Mat4 rotationOnly = pass.view;
        // Clearing the translation column keeps the sky centred on the viewer, so travelling does
        // not shift it.
        rotationOnly[3] = Vec4(0, 0, 0, 1);
        const Mat4 vp = pass.projection * rotationOnly;
        const SkyState& s = settings.sky;
        const Vec3 sunDir =
            glm::length(s.sunDirection) > 1e-6f ? glm::normalize(s.sunDirection) : Vec3(0, 1, 0);
        const Vec3 moonDir =
            glm::length(s.moonDirection) > 1e-6f ? glm::normalize(s.moonDirection) : Vec3(0, -1, 0);
        // Full rain brings at least 80 percent cloud, which leaves at most a fifth of the stars'
        // light.
        const float clouds = Clamp01(std::max(s.cloudCoverage, rainIntensity * 0.8f));
        const float starLight = Clamp01(s.starVisibility) * (1.f - clouds);
        // Wrapping the time keeps enough float precision for smooth movement after hours of play.
        const float t = std::fmod(time, 1000.f);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_FALSE);
        // The camera is inside the sphere and sees its back faces.
        glDisable(GL_CULL_FACE);
        glDisable(GL_BLEND);

        Program& dome = pass.graded ? gradedSkyDome : skyDome;
        dome.Use();
        dome.Set("uViewProj", vp);
        dome.Set("uTop", Rgb(s.topColor));
        dome.Set("uHorizon", Rgb(s.horizonColor));
        dome.Set("uGround", Rgb(s.groundColor));
        dome.Set("uSunDir", sunDir);
        // The sun's colour is dropped once it is about six degrees below the horizon, where the
        // height of its direction passes -0.1.
        dome.Set("uSunColor", sunDir.y > -0.1f ? Rgb(s.sunColor) : Vec3(0.f));
        dome.Set("uClouds", clouds);
        dome.Set("uFog", Vec4(settings.fogStartDistance, settings.fogEndDistance,
                              settings.fog ? 1.f : 0.f, 0));
        dome.Set("uFogColor", Rgb(settings.fogColor));
        dome.Set("uTime", t);
        if (pass.graded) grade.SetOn(dome);
        glBindVertexArray(domeVao);
        glDrawElements(GL_TRIANGLES, domeIndices, GL_UNSIGNED_INT, nullptr);
        ++stats->drawCalls;

        glEnable(GL_BLEND);
        // The sun, moon and stars add light to the dome, so they are graded with Light; the
        // contrast offset in Apply would show as a tinted patch around each disc.
        glBlendFunc(GL_ONE, GL_ONE);
        glBindVertexArray(emptyVao);
        const auto disc = [&](const Vec3& dir, const Vec3& color, float radius, float glow,
                              float size) {
            skyDisc.Use();
            skyDisc.Set("uViewProj", vp);
            skyDisc.Set("uDir", dir);
            skyDisc.Set("uColor", pass.graded ? grade.Light(color) : color);
            // A cosine grows as the angle shrinks, so the second value belongs to the inner edge,
            // at 85 percent of the radius.
            skyDisc.Set("uDisc", Vec2(std::cos(radius), std::cos(radius * 0.85f)));
            skyDisc.Set("uGlow", glow);
            skyDisc.Set("uSize", size);
            skyDisc.Set("uEdge", Vec2(std::cos(size), std::cos(size * 0.7f)));
            glDrawArrays(GL_TRIANGLES, 0, 6);
            ++stats->drawCalls;
        };
        const float sunSize = Clamp(s.sunSize, 0.f, 0.5f);
        if (sunSize > 0 && sunDir.y > -0.1f)
            disc(sunDir, Rgb(s.sunColor) * (1.f - clouds * 0.8f), sunSize, 0.35f, 0.3f);
        if (starLight > 0.01f) {
            disc(moonDir, Vec3(0.85f, 0.87f, 0.8f) * starLight, 0.02f, 0.05f, 0.06f);
            stars.Use();
            stars.Set("uViewProj", vp);
            stars.Set("uStars", starLight);
            stars.Set("uTime", t);
            // Stars grow with the picture: 1440 rows give a scale of 2, and pictures below 720
            // rows stay at 1.
            stars.Set("uPixelScale", std::max(1.f, static_cast<float>(pass.h) / 720.f));
            const Vec3 starColor(0.9f, 0.92f, 1.f);
            stars.Set("uColor", pass.graded ? grade.Light(starColor) : starColor);
            glBindVertexArray(starVao);
            glDrawArrays(GL_POINTS, 0, starCount);
            ++stats->drawCalls;
        }
        // DrawPass carries on with rain or blended work and expects blending off, depth writes on
        // and culling on again.
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
        glEnable(GL_CULL_FACE);
    }

    void DrawRain(const Mat4& vp, const Pass& pass, const RenderSettings& settings, float time) {
        // Half intensity gives 2000 streaks of six vertices each, drawn as instances without
        // vertex data. A trace of rain that rounds to zero draws nothing.
        const int count = RoundToInt(4000.f * rainIntensity);
        if (count <= 0) return;
        rain.Use();
        rain.Set("uViewProj", vp);
        rain.Set("uCameraPos", pass.position);
        rain.Set("uTime", std::fmod(time, 600.f));
        rain.Set("uBox", Vec3(18, 10, 18));
        const Color fog = settings.fogColor;
        Vec3 streak(0.55f + fog.r * 0.3f, 0.6f + fog.g * 0.3f, 0.65f + fog.b * 0.3f);
        // Rain is painted over the picture rather than added to it, so it takes the full grading.
        // The fog colour tints it to match the air.
        if (pass.graded) streak = grade.Apply(streak);
        rain.Set("uColor", Vec4(streak, 0.3f + 0.2f * rainIntensity));
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        glBindVertexArray(emptyVao);
        glDrawArraysInstanced(GL_TRIANGLES, 0, 6, count);
        ++stats->drawCalls;
        glEnable(GL_CULL_FACE);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }

    // --- post effects ---

    void FullScreen() {
        // Three vertices without attributes, drawn as one triangle. The caller sets the program,
        // textures, target and viewport first.
        glBindVertexArray(emptyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        ++stats->drawCalls;
    }

    /// The effects and the scaling to `output`, with the UI's covering layer laid over it all.
    void PostProcess(GLuint sceneTexture, int sw, int sh, GLuint output, int width, int height,
                     bool bloom, bool grade, const Vec4& cover) {
        const PostEffects& fx = PostEffects::Current();
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        glDisable(GL_SCISSOR_TEST);
        if (bloom) {
            // Bloom works at a quarter of each side, so a 1920 by 1080 scene is filtered at 480 by
            // 270, a sixteenth of the pixels.
            const int bw = std::max(1, sw / 4), bh = std::max(1, sh / 4);
            EnsureTarget(bloomA, bw, bh, false);
            EnsureTarget(bloomB, bw, bh, false);
            glViewport(0, 0, bw, bh);
            glBindFramebuffer(GL_FRAMEBUFFER, bloomA.fbo);
            bright.Use();
            bright.Set("uSource", 0);
            bright.Set("uTexel", Vec2(1.f / static_cast<float>(sw), 1.f / static_cast<float>(sh)));
            bright.Set("uThreshold", fx.bloomThreshold);
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, sceneTexture);
            FullScreen();
            blur.Use();
            blur.Set("uSource", 0);
            // One separable blur, its taps spread wide: at a quarter of the size that is glow
            // enough.
            glBindFramebuffer(GL_FRAMEBUFFER, bloomB.fbo);
            // The two targets take turns as source and destination, because a texture may not be
            // read while it is drawn to. The horizontal step goes from A to B and the vertical one
            // back, so the result ends in bloomA.
            glBindTexture(GL_TEXTURE_2D, bloomA.color);
            blur.Set("uStep", Vec2(1.6f / static_cast<float>(bw), 0));
            FullScreen();
            glBindFramebuffer(GL_FRAMEBUFFER, bloomA.fbo);
            glBindTexture(GL_TEXTURE_2D, bloomB.color);
            blur.Set("uStep", Vec2(0, 1.6f / static_cast<float>(bh)));
            FullScreen();
        }
        glBindFramebuffer(GL_FRAMEBUFFER, output);
        glViewport(0, 0, width, height);
        Program& composite = Composite(bloom, grade, sw == width && sh == height, cover.w > 0);
        composite.Use();
        composite.Set("uBloomIntensity", fx.bloomIntensity);
        if (cover.w > 0) composite.Set("uCover", cover);
        // The parameter `grade` hides the member of that name here, so the values are taken from
        // the effects again.
        Grade::Of(fx).SetOn(composite);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, bloom ? bloomA.color : gpu.white());
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, sceneTexture);
        FullScreen();
    }

    /// The composite for this frame's effects; `sameSize`: the scene is read pixel for pixel;
    /// `cover`: the UI's covering layer is laid on.
    Program& Composite(bool bloom, bool grade, bool sameSize, bool cover) {
        // Four flags give the numbers 0 to 15, one for each slot of `composites`; bloom with a
        // cover, for instance, is 9.
        const int key = (bloom ? 1 : 0) | (grade ? 2 : 0) | (sameSize ? 4 : 0) | (cover ? 8 : 0);
        auto& p = composites[static_cast<std::size_t>(key)];
        if (!p) {
            std::string defines;
            if (bloom) defines += "#define BLOOM\n";
            if (grade) defines += "#define GRADE\n";
            if (sameSize) defines += "#define SAME_SIZE\n";
            if (cover) defines += "#define COVER\n";
            p = std::make_unique<Program>(
                fmt::format("composite {}", key), shaders::kFullScreenVertex,
                std::string(shaders::kGradeFunctions) + shaders::kCompositeFragment, defines);
            p->Use();
            p->Set("uScene", 0);
            p->Set("uBloom", 1);
        }
        return *p;
    }

    // --- the frame ---

    Pass PassFor(const CameraView& v, float farScale) const {
        Pass p;
        p.view = v.ViewMatrix();
        CameraView scaled = v;
        // The far plane is scaled before the projection is built, and the same value becomes
        // p.far, so clipping and the distance culling agree.
        scaled.farClip = v.farClip * farScale;
        p.projection = scaled.ProjectionMatrix();
        p.position = v.position;
        p.forward = v.rotation * Vec3(0, 0, 1);
        p.far = scaled.farClip;
        p.mask = v.cullingMask;
        p.clear = v.clearFlags;
        p.background = v.backgroundColor;
        p.replacement = v.replacementShader;
        p.replacementTag = v.replacementTag;
        // The viewport is still the one-pixel default and the screen, graded and mirrored flags
        // are off; the caller fills in what its target needs.
        return p;
    }

    /// The scene's settings as `view` sees them: its camera's own fog and ambient light, if any.
    static const RenderSettings& LitFor(const CameraView& view, const RenderSettings& scene,
                                        RenderSettings& scratch) {
        const CameraLighting& own = view.lighting;
        // Returns `scene` itself when nothing is overridden, which saves a copy. Otherwise the
        // result refers to `scratch`, so the caller must keep that alive until the pass is drawn.
        if (!own.fog && !own.ambientLight && !own.ambientSkyColor) return scene;
        scratch = scene;
        if (own.fog) scratch.fog = *own.fog;
        if (own.ambientLight) scratch.ambientLight = *own.ambientLight;
        if (own.ambientSkyColor) scratch.ambientSkyColor = *own.ambientSkyColor;
        return scratch;
    }

    static void Viewport(Pass& p, const Vec4& rect, int w, int h) {
        // Clamps the edges rather than the size: a rectangle from -0.25 with width 0.5 on 800
        // pixels becomes 0 to 200. The minimum of one pixel avoids an empty viewport.
        const float x0 = Clamp01(rect.x), y0 = Clamp01(rect.y);
        const float x1 = Clamp01(rect.x + rect.z), y1 = Clamp01(rect.y + rect.w);
        p.x = RoundToInt(x0 * static_cast<float>(w));
        p.y = RoundToInt(y0 * static_cast<float>(h));
        p.w = std::max(1, RoundToInt((x1 - x0) * static_cast<float>(w)));
        p.h = std::max(1, RoundToInt((y1 - y0) * static_cast<float>(h)));
    }

    // Draws the scene six times from one point, attaching a different face each time. The
    // projection is taken from the view as given, so the faces meet only if it is square and 90
    // degrees wide.
    void RenderCube(const CameraView& v, const std::shared_ptr<RenderTexture>& cube, const Sun& sun,
                    const RenderSettings& settings, const QualityLevel& q, float time) {
        GpuTarget& t = gpu.Target(cube);
        RenderSettings own;
        // Face axes as the cube map is sampled: forward, right, up per face (GL's fixed layout).
        static const std::array<std::array<Vec3, 3>, 6> kFaces = {{
            {Vec3(1, 0, 0), Vec3(0, 0, -1), Vec3(0, -1, 0)},
            {Vec3(-1, 0, 0), Vec3(0, 0, 1), Vec3(0, -1, 0)},
            {Vec3(0, 1, 0), Vec3(1, 0, 0), Vec3(0, 0, 1)},
            {Vec3(0, -1, 0), Vec3(1, 0, 0), Vec3(0, 0, -1)},
            {Vec3(0, 0, 1), Vec3(1, 0, 0), Vec3(0, -1, 0)},
            {Vec3(0, 0, -1), Vec3(-1, 0, 0), Vec3(0, -1, 0)},
        }};
        glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
        for (int face = 0; face < 6; ++face) {
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0,
                                   static_cast<GLenum>(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face),
                                   t.color, 0);
            const auto& axes = kFaces[static_cast<std::size_t>(face)];
            const Vec3 f = axes[0], r = axes[1], u = axes[2];
            Pass p = PassFor(v, q.drawDistanceScale);
            Mat4 view(1.f);
            for (int c = 0; c < 3; ++c) {
                // Right, up and forward fill the rows of the rotation. For each face right cross
                // up points opposite to forward, a mirror image, hence the mirrored flag below.
                view[c][0] = r[c];
                view[c][1] = u[c];
                view[c][2] = f[c];
            }
            view[3] = Vec4(-glm::dot(r, v.position), -glm::dot(u, v.position),
                           -glm::dot(f, v.position), 1);
            p.view = view;
            p.forward = f;
            p.mirrored = true;
            p.w = p.h = t.width;
            // Each face needs a complete picture, so modes that would keep earlier colours are
            // turned into the sky.
            if (p.clear != CameraClear::SolidColor) p.clear = CameraClear::Skybox;
            glClearColor(0, 0, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT);
            // No shadows here, since the shadow map is fitted to the player's view. The grading
            // stays off too, so a reflection is graded once, on the surface that shows it.
            DrawPass(p, sun, false, LitFor(v, settings, own), q, time);
        }
    }

    GpuResources& gpu;
    StaticBatcher batcher;
    Program depth, skyDome, gradedSkyDome, skyDisc, stars, rain, bright, blur;
    std::array<std::unique_ptr<Program>, 16> composites;
    GLuint domeVao = 0, domeVbo = 0, domeIbo = 0, starVao = 0, starVbo = 0;
    GLsizei domeIndices = 0, starCount = 0;
    // Keyed by ProgramKey. Entries are kept for the renderer's lifetime, so each variant is
    // compiled once.
    std::unordered_map<int, std::unique_ptr<Program>> programs;
    std::vector<Drawable> drawables;
    std::vector<SceneLight> lights;
    // Points into `lights`, so it is valid only until the next Gather.
    std::vector<const SceneLight*> passLights;
    std::vector<Camera*> cameras;
    Light* firstDirectional = nullptr;
    float rainIntensity = 0;
    std::vector<Item> items, transparent, reordered;
    struct GroupSpan {
        std::size_t begin, end;
        std::uint64_t queue;
        float distance;
    };
    std::vector<GroupSpan> groups;
    std::vector<Mat4> instanceData;
    GLuint instanceBuffer = 0;
    // In bytes. It never shrinks, so it settles at the busiest pass seen so far.
    GLsizeiptr instanceCapacity = 0;
    GLuint emptyVao = 0;
    GLuint greyTexture = 0;
    GLuint noShadow = 0;
    DepthMap shadowMap, staticShadowMap;
    static constexpr float kShadowSunStep = 0.99999f;  // cos of a quarter degree
    Vec3 shadowSun{0, 1, 0};
    // A zero matrix equals no real view, so the first frame always draws the static casters.
    Mat4 staticShadowVp{0.f};
    std::uint64_t staticShadowSignature = 0;
    int staticShadowSize = 0;
    Mat4 shadowMatrix{1.f};
    float shadowTexel = 1;
    std::uint64_t passStamp = 1;
    GpuTarget sceneTarget, resolveTarget, bloomA, bloomB;
    /// When each render texture asked for was last drawn (frame time); the pointers are only
    /// compared, and a texture gone leaves its entry until the map is cleared.
    std::unordered_map<const RenderTexture*, float> textureDrawnAt;
    RenderStats* stats = nullptr;
    Grade grade;  ///< this frame's, for the passes that draw it themselves
};

// Needs a current GL context, both for the objects Impl creates and for the driver's name. The
// name goes to DeviceScorer, which RenderFrame later asks what this device affords; a null string
// becomes an empty one.
SceneRenderer::SceneRenderer(GpuResources& gpu) : impl_(std::make_unique<Impl>(gpu)) {
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    DeviceScorer::SetGraphicsDevice(renderer ? renderer : "");
}
// Defined here because the unique_ptr can delete Impl only where its type is complete.
SceneRenderer::~SceneRenderer() = default;

// Draws the whole frame: gathering, shadows, render textures, then the screen. The result says
// whether the cover was laid on; after false the caller still has to draw it. Width, height and
// scale must be positive.
bool SceneRenderer::RenderFrame(Engine& engine, GLuint output, int width, int height,
                                float renderScale, float time, const Vec4& cover) {
    assert(width > 0 && height > 0 && renderScale > 0);
    Impl& r = *impl_;
    stats_ = {};
    // Draw and the sky write their counts through this pointer, so it must be set before anything
    // is drawn.
    r.stats = &stats_;
    r.Gather(engine);
    const RenderSettings& settings = RenderSettings::Current();
    const QualitySettings& quality = QualitySettings::Current();
    // A software rasteriser draws no dearer level than it affords, whichever the player chose.
    const QualityLevel& q =
        QualitySettings::Level(std::min(quality.level, DeviceScorer::AffordableQualityLevel()));
    const Sun sun = r.FindSun(settings);

    std::vector<Camera*> screen;
    for (Camera* c : r.cameras)
        if (c->isActiveAndEnabled() && !c->targetTexture) screen.push_back(c);
    // Lower depths draw first, so higher ones end on top; a stable sort leaves cameras of equal
    // depth in scene order instead of letting them flicker.
    std::stable_sort(screen.begin(), screen.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });

    // The shadow map covers the player's view: the main camera's, else the topmost screen camera's.
    bool shadows = false;
    // Without a screen camera there is no view to fit the map to, so render textures are drawn
    // without shadows as well.
    if (!screen.empty()) {
        Camera* main = Camera::main();
        const Camera* view =
            main && main->isActiveAndEnabled() && !main->targetTexture ? main : screen.back();
        const Pass pass = r.PassFor(view->View(), q.drawDistanceScale);
        // Passing the camera's mask keeps objects that this view cannot see from casting shadows
        // into it.
        shadows = r.RenderShadows(sun, pass, q, pass.mask);
    }

    // Render textures: cameras drawing into one every frame, then renders asked for on demand.
    std::vector<Camera*> textureCameras;
    for (Camera* c : r.cameras)
        if (c->isActiveAndEnabled() && c->targetTexture) textureCameras.push_back(c);
    std::stable_sort(textureCameras.begin(), textureCameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    // Used for cameras with a target and for requests. They share the shadow map made for the
    // player's view and skip rain and grading, so a texture shown in the scene is not graded
    // twice.
    const auto drawInto = [&](const CameraView& view, const Vec4& rect,
                              const std::shared_ptr<RenderTexture>& target) {
        GpuTarget& t = r.gpu.Target(target);
        glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
        Pass p = r.PassFor(view, q.drawDistanceScale);
        Impl::Viewport(p, rect, t.width, t.height);
        RenderSettings own;
        r.DrawPass(p, sun, shadows, Impl::LitFor(view, settings, own), q, time);
        ++stats_.cameras;
    };
    // Textures are filled before the screen passes, so surfaces showing them display this frame's
    // picture.
    for (Camera* c : textureCameras) {
        drawInto(c->View(), c->rect, c->targetTexture);
        c->targetTexture->renderCount++;
    }
    std::vector<std::pair<CameraView, Vec4>> onScreen;  // renders asked for without a target
    if (r.textureDrawnAt.size() > 64) r.textureDrawnAt.clear();  // textures gone: draw all anew
    for (Camera* c : r.cameras) {
        // Takes the requests and empties the list, so each one is served once; a moved-from vector
        // has no guaranteed contents, hence the explicit clear.
        auto requests = std::move(c->pendingRequests());
        c->pendingRequests().clear();
        for (const Camera::Request& req : requests) {
            if (req.cube) {
                if (req.target) r.RenderCube(req.view, req.target, sun, settings, q, time);
                ++stats_.cameras;
            } else if (req.target) {
                // At the fastest levels a texture asked for again too soon keeps its picture.
                auto [last, first] = r.textureDrawnAt.try_emplace(req.target.get(), time);
                // At 10 renders per second, a request 0.05 s after the last is skipped and one
                // after 0.1 s is drawn. A clock that has gone backwards counts as due, so a
                // restart cannot freeze the texture.
                if (!first && q.textureRendersPerSecond > 0 && time >= last->second &&
                    time - last->second < 1.f / q.textureRendersPerSecond)
                    continue;
                last->second = time;
                drawInto(req.view, c->rect, req.target);
            } else {
                onScreen.emplace_back(req.view, c->rect);
            }
        }
    }

    // Screen cameras into the scene target at the render scale, then post effects onto `output`;
    // with nothing to do between, straight onto `output` (which has a depth buffer). Colour
    // grading alone needs no pass of its own: the screen passes grade as they draw, which spares
    // a software rasteriser a full-screen read and write.
    const float scale = std::min(Clamp(renderScale, 0.1f, 1.f), q.resolutionScale);
    const int sw = std::max(1, RoundToInt(static_cast<float>(width) * scale));
    const int sh = std::max(1, RoundToInt(static_cast<float>(height) * scale));
    const int samples = q.antiAliasing > 1 ? q.antiAliasing : 0;
    const PostEffects& fx = PostEffects::Current();
    const bool bloom = q.postEffects && fx.bloom && DeviceScorer::AffordsBloom();
    // Drawing straight to the output is possible only when nothing has to read the finished scene:
    // no scaling, no multisample resolve and no bloom.
    const bool direct = sw == width && sh == height && samples == 0 && !bloom;
    // The grading is drawn with the scene unless the bloom is to be added before it: the
    // composite that scales the picture up then only copies it.
    const bool graded = !bloom && q.postEffects && fx.colorGrading;
    r.grade = Grade::Of(fx);
    if (!direct) EnsureTarget(r.sceneTarget, sw, sh, true, GL_RGBA8, samples);
    glBindFramebuffer(GL_FRAMEBUFFER, direct ? output : r.sceneTarget.fbo);
    glDisable(GL_SCISSOR_TEST);
    const Vec3 backdrop =
        graded ? r.grade.Apply(Vec3(0.02f, 0.02f, 0.03f)) : Vec3(0.02f, 0.02f, 0.03f);
    glClearColor(backdrop.x, backdrop.y, backdrop.z, 1);
    // A clear respects the depth mask, and it runs before any camera so that areas no camera
    // covers show the backdrop.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    for (Camera* c : screen) {
        Pass p = r.PassFor(c->View(), q.drawDistanceScale);
        p.screen = true;
        p.graded = graded;
        Impl::Viewport(p, c->rect, sw, sh);
        RenderSettings own;
        r.DrawPass(p, sun, shadows, Impl::LitFor(c->View(), settings, own), q, time);
        ++stats_.cameras;
    }
    for (const auto& [view, rect] : onScreen) {
        Pass p = r.PassFor(view, q.drawDistanceScale);
        // `screen` stays off for these requested views, so they get the grading but no rain.
        p.graded = graded;
        Impl::Viewport(p, rect, sw, sh);
        RenderSettings own;
        r.DrawPass(p, sun, shadows, Impl::LitFor(view, settings, own), q, time);
        ++stats_.cameras;
    }
    if (direct) {
        glBindVertexArray(0);
        // Comes last on both ways out, when all the frame's drawing has been issued.
        r.gpu.Sweep();
        return false;
    }
    GLuint sceneTexture = r.sceneTarget.color;
    // A multisampled image cannot be read as an ordinary texture, so it is first resolved into a
    // plain target; such a blit needs equal rectangles on both sides.
    if (samples > 1) {
        EnsureTarget(r.resolveTarget, sw, sh, false);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, r.sceneTarget.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, r.resolveTarget.fbo);
        glBlitFramebuffer(0, 0, sw, sh, 0, 0, sw, sh, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        sceneTexture = r.resolveTarget.color;
    }
    // Grading is asked for only together with bloom. Without bloom the passes have already graded
    // the picture, and doing it here too would apply it twice.
    r.PostProcess(sceneTexture, sw, sh, output, width, height, bloom,
                  bloom && q.postEffects && fx.colorGrading, cover);
    glBindVertexArray(0);
    r.gpu.Sweep();
    return cover.w > 0;
}

}  // namespace fw::platform::desktop
