#pragma once
// The rendering facility (platform/render): what is drawn, as plain data the backends read, and the
// device's speed measure.
//
// What the renderer draws, as plain data: meshes, materials and shaders, the renderer, camera,
// light and projector components, and the scene-wide render, quality and post-effect settings.
// Nothing here touches a GPU: tests read and assert on these, the desktop backend draws them.
//
// Meshes and materials are shared (std::shared_ptr): templates and their copies point at the same
// ones until code asks a renderer for its own `material()`.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/math.h"
#include "platform/core/component.h"
#include "platform/core/layers.h"
#include "platform/render/texture.h"

namespace fw::platform {

// --- meshes ---

/// A vertex colour as the GPU takes it: a byte a channel, 0 … 255 for 0 … 1 (a quarter of the
/// memory of a Color, for the world's hundreds of thousands of vertices).
struct VertexColor {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr VertexColor() = default;
    /// Channels clamped to 0 … 1.
    VertexColor(
        const Color& c);  // NOLINT(google-explicit-constructor): a colour is a vertex colour
    VertexColor(float r_, float g_, float b_, float a_ = 1.f)
        : VertexColor(Color(r_, g_, b_, a_)) {}
    Color color() const { return Color::FromBytes(r, g, b, a); }
    friend constexpr bool operator==(const VertexColor&, const VertexColor&) = default;
};

class Mesh {
  public:
    /// A range of `indices` drawn with one material (material i draws sub-mesh i).
    struct SubMesh {
        std::uint32_t first = 0;
        std::uint32_t count = 0;
    };
    using HeightFunction = std::function<float(float x, float z)>;
    using ColorFunction = std::function<Color(const Vec3& position, const Vec3& normal)>;

    std::string name;
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<VertexColor> colors;     ///< per vertex; empty draws white
    std::vector<Vec2> uvs;               ///< empty draws uv (0, 0)
    std::vector<std::uint32_t> indices;  ///< triangles, clockwise seen from the front
    std::vector<SubMesh> subMeshes;      ///< empty: one sub-mesh of every index

    std::size_t vertexCount() const { return positions.size(); }
    int subMeshCount() const { return subMeshes.empty() ? 1 : static_cast<int>(subMeshes.size()); }
    SubMesh GetSubMesh(int index) const;
    /// Starts a new sub-mesh at the end of the index list (the first call closes sub-mesh 0).
    void BeginSubMesh();

    const Bounds& bounds() const { return bounds_; }
    void RecalculateBounds();
    /// Smooth normals: each vertex gets the area-weighted normal of the triangles using it.
    void RecalculateNormals();
    /// Call after editing the arrays: fixes the bounds and refreshes the GPU copy.
    void MarkChanged();
    std::uint64_t version() const { return version_; }

    /// Appends `other` moved by `m` (normals turned with it), its colours multiplied by `tint`.
    /// Sub-meshes are not kept: the appended triangles join the last sub-mesh.
    void Append(const Mesh& other, const Mat4& m = Mat4(1.f), const Color& tint = {});

    // Builders. Every shape is flat-shaded and centred on the origin unless stated.
    /// A box of `size`.
    static std::shared_ptr<Mesh> Box(const Vec3& size, const Color& color = {});
    /// An upright cylinder (axis y) of `radius` and `height`; `topRadius` < 0 means `radius`
    /// (0 makes a cone, the tree shape).
    static std::shared_ptr<Mesh> Cylinder(float radius, float height, int segments = 12,
                                          const Color& color = {}, float topRadius = -1.f);
    /// A ramp: full height `size.y` at the back (-z) sloping to nothing at the front (+z).
    static std::shared_ptr<Mesh> Wedge(const Vec3& size, const Color& color = {});
    /// A grid of `cellsX`×`cellsZ` quads over `size` (x by z) on y = height(x, z), smooth normals,
    /// uv 0..1 over the grid; `colorAt` paints vertices (grass, rock, snow by height).
    static std::shared_ptr<Mesh> Grid(const Vec2& size, int cellsX, int cellsZ,
                                      const HeightFunction& height = {},
                                      const ColorFunction& colorAt = {});
    /// A ribbon `width` wide along `points` (y up), `lift` above them. u runs 0..1 across,
    /// v = distance × `uvPerMetre` along. `offset` shifts it sideways (+ to the right of travel).
    /// With `dash` > 0 only dashes of that length separated by `gap` are made: lane markings.
    struct RibbonOptions {
        float width = 7.f;
        float offset = 0.f;
        float lift = 0.f;
        float uvPerMetre = 0.1f;
        float dash = 0.f;
        float gap = 0.f;
        bool closed = false;  ///< joins the last point back to the first
        Color color{};
    };
    static std::shared_ptr<Mesh> Ribbon(const std::vector<Vec3>& points,
                                        const RibbonOptions& options);
    /// A low-poly sphere (flat-shaded facets).
    static std::shared_ptr<Mesh> Sphere(float radius, int segments = 12, int rings = 8,
                                        const Color& color = {});

  private:
    Bounds bounds_;
    std::uint64_t version_ = 1;
};

// --- shaders and materials ---

/// A shading model by name. The four lit ones are real variants of rising cost.
class Shader {
  public:
    enum class Model {
        Unlit,             ///< colour × texture, no light
        MobileDiffuse,     ///< "Mobile/Diffuse": the sun per vertex, headlight beams, no shadows
        VertexLit,         ///< "Legacy Shaders/Diffuse": as Mobile plus point lights and shadows
        Standard,          ///< the sun per pixel, specular, reflections, detail texture, emission
        StandardSpecular,  ///< as Standard with a specular colour ("Standard (Specular setup)")
        Map,               ///< flat colours: colour × the texture's average, no light
    };
    enum class Blend { Opaque, Transparent, Additive };

    /// The shader of that name ("Standard", "Standard (Specular setup)", "Mobile/Diffuse",
    /// "Legacy Shaders/Diffuse", "Unlit", "Unlit/Transparent", "Transparent/Diffuse",
    /// "Particles/Additive", "Navigation/Map"); null (logged once) for an unknown name.
    static const Shader* Find(std::string_view name);

    const std::string& name() const { return name_; }
    Model model() const { return model_; }
    Blend blend() const { return blend_; }
    /// The "RenderType" tag ("Opaque", "Transparent"): replacement shaders match on it.
    const std::string& renderType() const { return renderType_; }
    int renderQueue() const { return blend_ == Blend::Opaque ? 2000 : 3000; }

    Shader(std::string name, Model model, Blend blend, std::string renderType);

  private:
    std::string name_;
    Model model_;
    Blend blend_;
    std::string renderType_;
};

/// Named properties the renderer reads:
///   "_Color" (= color), "_MainTex" (= mainTexture), "_DetailAlbedoMap" (texture, uv × 4),
///   "_EmisColor" / "_EmissionColor" (added light), "_SpecColor", "_Glossiness" / "_GlossMapScale"
///   (0..1), "_SpecularHighlights" (0 turns them off, as does keyword "_SPECULARHIGHLIGHTS_OFF"),
///   "_OcclusionStrength", "_Metallic", "_Wet" (0..1: how much rain darkens and shines it; roads
///   1).
class Material {
  public:
    explicit Material(const Shader* shader = Shader::Find("Standard"), std::string name = {});
    /// A copy with its own properties (what `MeshRenderer::material()` makes).
    Material(const Material&) = default;
    Material& operator=(const Material&) = default;

    std::string name;
    Color color{1, 1, 1, 1};
    std::shared_ptr<Texture> mainTexture;
    Vec2 mainTextureScale{1, 1};
    Vec2 mainTextureOffset{0, 0};
    /// Drawing order; -1 takes the shader's (2000 opaque, 3000 transparent).
    int renderQueue = -1;

    const Shader* shader() const { return shader_; }
    /// A null shader is refused (logged): a material always has one.
    void SetShader(const Shader* shader);
    int effectiveRenderQueue() const {
        return renderQueue >= 0 ? renderQueue : shader_->renderQueue();
    }

    void SetColor(std::string_view property, const Color& value);
    /// The colour, or `fallback` when the material has no such property.
    Color GetColor(std::string_view property, const Color& fallback = {0, 0, 0, 0}) const;
    void SetFloat(std::string_view property, float value);
    float GetFloat(std::string_view property, float fallback = 0.f) const;
    void SetTexture(std::string_view property, std::shared_ptr<Texture> texture);
    std::shared_ptr<Texture> GetTexture(std::string_view property) const;
    bool HasProperty(std::string_view property) const;

    void EnableKeyword(std::string_view keyword);
    void DisableKeyword(std::string_view keyword);
    bool IsKeywordEnabled(std::string_view keyword) const;
    const std::vector<std::string>& shaderKeywords() const { return keywords_; }

  private:
    const Shader* shader_;
    std::map<std::string, Color, std::less<>> colors_;
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, std::shared_ptr<Texture>, std::less<>> textures_;
    std::vector<std::string> keywords_;
};

// --- components ---

/// The mesh an object draws.
class MeshFilter final : public ComponentOf<MeshFilter> {
  public:
    MeshFilter() = default;
    explicit MeshFilter(std::shared_ptr<Mesh> mesh) : sharedMesh(std::move(mesh)) {}
    std::shared_ptr<Mesh> sharedMesh;
};

/// Draws the object's MeshFilter mesh with one material per sub-mesh.
class MeshRenderer final : public ComponentOf<MeshRenderer> {
  public:
    MeshRenderer() = default;
    explicit MeshRenderer(std::shared_ptr<Material> material) {
        sharedMaterials_.push_back(std::move(material));
    }
    /// A copy shares the materials; it makes its own instance when `material()` is asked of it.
    MeshRenderer(const MeshRenderer& other);

    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const {
        return sharedMaterials_;
    }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
    /// The first shared material; null when there is none.
    Material* sharedMaterial() const {
        return sharedMaterials_.empty() ? nullptr : sharedMaterials_[0].get();
    }
    std::shared_ptr<Material> sharedMaterialPtr() const {
        return sharedMaterials_.empty() ? nullptr : sharedMaterials_[0];
    }
    void SetSharedMaterial(std::shared_ptr<Material> material);
    /// This renderer's own copy of its first material, made on first use ("<name> (Instance)"),
    /// so changing it leaves every other user of the shared one alone. With no material at all a
    /// default "Standard" one is made (and logged).
    Material& material();
    /// As `material()` for every slot.
    std::vector<Material*> materials();

    bool castShadows = true;
    bool receiveShadows = true;
    /// Never moves: the renderer may merge it with its neighbours into one draw.
    bool isStatic = false;

    /// The world box of the mesh; empty (zero extents at the object) without a mesh.
    Bounds bounds() const;

  private:
    std::vector<std::shared_ptr<Material>> sharedMaterials_;
    std::vector<bool> instanced_;
};

enum class CameraClear { Skybox, SolidColor, DepthOnly, Nothing };

/// Scene lighting one camera draws with in place of the scene's; an unset value keeps the scene's.
struct CameraLighting {
    std::optional<bool> fog;
    std::optional<Color> ambientLight;
    std::optional<Color> ambientSkyColor;
};

/// What a camera sees, captured at the moment a render is asked for: code may move the camera
/// and restore it straight after (the reflection cube map does).
struct CameraView {
    Vec3 position{0, 0, 0};
    Quat rotation = kIdentity;
    float fieldOfView = 60;
    float nearClip = 0.3f;
    float farClip = 1000;
    float aspect = 16.f / 9.f;
    bool orthographic = false;
    float orthographicSize = 5;
    std::uint32_t cullingMask = kAllLayers;
    CameraClear clearFlags = CameraClear::Skybox;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1};
    const Shader* replacementShader = nullptr;
    std::string replacementTag;
    CameraLighting lighting;
    Mat4 ViewMatrix() const;
    /// OpenGL clip space (-1..1 depth); looks down +z.
    Mat4 ProjectionMatrix() const;
};

class Camera final : public ComponentOf<Camera> {
  public:
    float fieldOfView = 60;  ///< vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    std::uint32_t cullingMask = kAllLayers;  ///< LayerBit(layer) of the layers it sees
    CameraClear clearFlags = CameraClear::Skybox;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1};
    /// Cameras draw in rising depth; a later one draws over an earlier one.
    float depth = 0;
    bool orthographic = false;
    float orthographicSize = 5;  ///< half the view height, metres
    /// Normalised viewport (x, y, w, h) on the screen or target.
    Vec4 rect{0, 0, 1, 1};
    /// Draws into this texture instead of the screen.
    std::shared_ptr<RenderTexture> targetTexture;
    /// Fog and ambient light of this camera's views only (the menu map draws without fog).
    CameraLighting lighting;

    /// Draws this camera once at the end of the frame, as it is now, even when disabled, into
    /// its target or over the screen (on-demand cameras: mirrors, the navigation view, the
    /// showroom).
    void Render();
    /// Draws the view from here into the six faces of `cubemap` at the end of the frame; false
    /// (logged) when it is not a cube render texture.
    bool RenderToCubemap(std::shared_ptr<RenderTexture> cubemap);
    /// Draws objects whose shader has the same `tag` value as `shader` with `shader` instead;
    /// others are skipped. An empty tag replaces every shader.
    void SetReplacementShader(const Shader* shader, std::string tag);
    void ResetReplacementShader();
    const Shader* replacementShader() const { return replacementShader_; }

    /// Width over height of the target, or of the screen.
    float aspect() const;
    CameraView View() const;
    /// World point → viewport (0..1 across, 0..1 up, z = distance in front).
    Vec3 WorldToViewportPoint(const Vec3& world) const;
    Vec3 WorldToScreenPoint(const Vec3& world) const;

    /// The first enabled camera on an active object tagged "MainCamera"; null when none.
    static Camera* main();

    // --- for the backend ---
    struct Request {
        CameraView view;
        std::shared_ptr<RenderTexture> target;  ///< null: the camera's own target or the screen
        bool cube = false;
    };
    /// The renders asked for and not yet drawn (one per target), taken by the backend.
    std::vector<Request>& pendingRequests() { return requests_; }

  private:
    const Shader* replacementShader_ = nullptr;
    std::string replacementTag_;
    std::vector<Request> requests_;
};

enum class LightType { Directional, Point, Spot };
enum class LightShadows { None, Hard, Soft };

/// Directional lights shine along the object's +z; point and spot lights fall off to `range`.
class Light final : public ComponentOf<Light> {
  public:
    LightType type = LightType::Directional;
    Color color{1, 0.96f, 0.9f, 1};
    float intensity = 1;
    float range = 10;
    float spotAngle = 30;  ///< full cone angle, degrees
    LightShadows shadows = LightShadows::None;
    float shadowStrength = 1;
    std::uint32_t cullingMask = kAllLayers;
};

/// A beam cast along +z (headlights): the renderer lights what lies in its frustum like a spot
/// light of `color` × `intensity`, out to `farClipPlane`. The object's layer and `ignoreLayers`
/// decide who sees and receives it.
class Projector final : public ComponentOf<Projector> {
  public:
    float nearClipPlane = 0.1f;
    float farClipPlane = 50;
    float fieldOfView = 70;  ///< degrees
    float aspectRatio = 1;
    Color color{1, 0.93f, 0.78f, 1};
    float intensity = 2.5f;
    std::uint32_t ignoreLayers = 0;      ///< layers it does not light
    std::shared_ptr<Material> material;  ///< optional; its colour tints the beam
};

/// Rain falling around the camera with `intensity` 0..1. Hiding the object stops it, and so
/// does disabling the component (tunnels do that while the object stays shown).
class RainEffect final : public ComponentOf<RainEffect> {
  public:
    float intensity = 0;
};

// --- scene-wide settings (one set per engine; a new engine starts from these defaults) ---

/// The sky as the sky controller drives it: colours, sun and moon, stars.
struct SkyState {
    Color topColor{0.25f, 0.5f, 0.9f, 1};
    Color horizonColor{0.7f, 0.82f, 0.95f, 1};
    Color groundColor{0.35f, 0.35f, 0.33f, 1};
    Vec3 sunDirection{0.3f, 0.8f, 0.5f};  ///< towards the sun (need not be unit)
    Color sunColor{1, 0.95f, 0.85f, 1};
    float sunSize = 0.04f;  ///< disc radius, radians; 0 hides it
    Vec3 moonDirection{-0.3f, -0.8f, -0.5f};
    float starVisibility = 0;  ///< 0 day … 1 clear night
    float cloudCoverage = 0;   ///< 0..1 greys the sky
};

struct RenderSettings {
    bool fog = true;
    Color fogColor{0.7f, 0.8f, 0.9f, 1};
    float fogStartDistance = 0;
    float fogEndDistance = 300;
    Color ambientLight{0.45f, 0.47f, 0.5f, 1};    ///< the light every surface gets
    Color ambientSkyColor{0.5f, 0.6f, 0.75f, 1};  ///< extra light on up-facing surfaces
    float reflectionIntensity = 1;
    SkyState sky;
    /// 0 dry … 1 soaked: wet materials ("_Wet") darken and shine.
    float wetness = 0;
    /// The sun or moon (the renderer otherwise takes the first enabled directional light).
    Ref<Light> sun;
    /// The reflection cube map; a sky-coloured one when null.
    std::shared_ptr<RenderTexture> reflection;

    /// The running engine's settings (defaults until changed).
    static RenderSettings& Current();
};

/// One quality level's real costs.
struct QualityLevel {
    std::string name;
    int shadowResolution;     ///< 0: no shadows at all
    float shadowDistance;     ///< metres covered by the shadow map
    bool softShadows;         ///< off: lights asking for soft shadows get hard ones
    float drawDistanceScale;  ///< multiplies every camera's far clip
    int pixelLights;          ///< point/spot lights and beams per frame
    bool perPixelLighting;    ///< off: "Standard" falls back to per-vertex light
    bool rainStreaks;
    bool postEffects;  ///< bloom and colour grading allowed
    int antiAliasing;  ///< MSAA samples (0 off)
    /// The 3D view is drawn at no more than this fraction of the screen and scaled up.
    float resolutionScale;
    /// Renders into one texture (a mirror, the minimap) per second at most, 0 as often as asked;
    /// in between the texture keeps its last picture.
    float textureRendersPerSecond;
};

struct QualitySettings {
    static constexpr int kLevelCount = 7;
    /// Level 0 (fastest) … 6 (best).
    static const QualityLevel& Level(int level);

    int level = 3;
    /// The current level; out-of-range values are clamped (logged).
    void SetQualityLevel(int newLevel);
    const QualityLevel& current() const { return Level(level); }
    /// The 3D view is drawn at this fraction of the screen and scaled up (1 / the resolution
    /// divisor); the UI stays sharp.
    float renderScale = 1;
    int vSyncCount = 0;

    /// The running engine's quality (defaults until changed).
    static QualitySettings& Current();
};

/// The post-processing stack. The effects run only where the quality level allows them.
struct PostEffects {
    bool bloom = false;
    float bloomThreshold = 0.75f;
    float bloomIntensity = 0.7f;
    bool colorGrading = false;
    float postExposure = 0;  ///< stops: the image × 2^postExposure
    float saturation = 1.1f;
    float contrast = 1.08f;
    Color colorFilter{1, 1, 1, 1};

    /// The running engine's stack (defaults until changed).
    static PostEffects& Current();
};

}  // namespace fw::platform
