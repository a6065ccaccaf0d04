// The rendering data model without a GPU: meshes, materials and their instances, shaders by
// name, cameras' render requests, and the scene-wide settings.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/base/log.h"
#include "platform/core/engine.h"
#include "platform/core/resources.h"
#include "platform/core/scene.h"
#include "platform/render/rendering.h"

namespace fw::platform {
namespace {

// One builder and the size its mesh must have. The mesh comes from a function, so it is built
// inside the running test and not while the cases are being registered.
struct MeshCase {
    const char* name;
    std::function<std::shared_ptr<Mesh>()> build;
    Vec3 size;  // expected extent of the bounds
};

class MeshBuilderTest : public ::testing::TestWithParam<MeshCase> {};

// For each triangle the cross product of two edges is compared with the sum of its three stored
// normals. The sum stands for the face as a whole, which matters on smooth shapes where no single
// vertex normal equals the face normal. Only the sign counts, so nothing is normalised.
TEST_P(MeshBuilderTest, TrianglesFaceTheirNormalsAndFitTheBounds) {
    const auto mesh = GetParam().build();
    // An empty mesh would pass the loop below without a single check.
    ASSERT_FALSE(mesh->indices.empty());
    ASSERT_EQ(mesh->indices.size() % 3, 0u);
    // Normals are looked up with the position indices, so the two arrays have to match in length.
    ASSERT_EQ(mesh->normals.size(), mesh->positions.size());
    for (std::size_t i = 0; i < mesh->indices.size(); i += 3) {
        const Vec3 a = mesh->positions[mesh->indices[i]], b = mesh->positions[mesh->indices[i + 1]],
                   c = mesh->positions[mesh->indices[i + 2]];
        // The length of this vector is twice the triangle's area, so the strict comparison below
        // also fails for a triangle squashed to a line or a point.
        const Vec3 face = glm::cross(b - a, c - a);
        const Vec3 n = mesh->normals[mesh->indices[i]] + mesh->normals[mesh->indices[i + 1]] +
                       mesh->normals[mesh->indices[i + 2]];
        // Clockwise seen from the front: the winding's normal agrees with the stored one.
        EXPECT_GT(glm::dot(face, n), 0.f) << GetParam().name << " triangle " << i / 3;
    }
    // Extents are half sizes: a box of 2 x 3 x 4 has extents 1, 1.5 and 2.
    const Vec3 size = mesh->bounds().extents * 2.f;
    EXPECT_NEAR(size.x, GetParam().size.x, 1e-3f) << GetParam().name;
    EXPECT_NEAR(size.y, GetParam().size.y, 1e-3f) << GetParam().name;
    EXPECT_NEAR(size.z, GetParam().size.z, 1e-3f) << GetParam().name;
}

const std::vector<Vec3> kStraight = {{0, 0, 0}, {0, 0, 10}, {0, 0, 20}};

// The last argument turns each case's name into the suffix of its test name, so names must be
// unique and consist of letters, digits or underscores. The round shapes have side counts
// divisible by four, which lets vertices fall on both axes and the bounds reach the full diameter
// of 2.
INSTANTIATE_TEST_SUITE_P(
    Builders, MeshBuilderTest,
    ::testing::Values(
        MeshCase{"box",
                 [] {
                     return Mesh::Box({2, 3, 4});
                 },
                 {2, 3, 4}},
        MeshCase{"cylinder", [] { return Mesh::Cylinder(1, 2, 16); }, {2, 2, 2}},
        MeshCase{"cone", [] { return Mesh::Cylinder(1, 3, 8, {}, 0); }, {2, 3, 2}},
        MeshCase{"wedge",
                 [] {
                     return Mesh::Wedge({2, 1, 3});
                 },
                 {2, 1, 3}},
        MeshCase{"grid",
                 [] {
                     // The height is a tenth of x and x spans 10, so the bounds are 1 high.
                     return Mesh::Grid({10, 20}, 5, 4, [](float x, float) { return x * 0.1f; });
                 },
                 {10, 1, 20}},
        MeshCase{"road", [] { return Mesh::Ribbon(kStraight, {.width = 8.f}); }, {8, 0, 20}},
        MeshCase{"sphere", [] { return Mesh::Sphere(1, 12, 8); }, {2, 2, 2}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Mesh, DashedRibbonCoversTheDashesOnly) {
    const auto solid = Mesh::Ribbon(kStraight, {.width = 0.2f});
    const auto dashed = Mesh::Ribbon(kStraight, {.width = 0.2f, .dash = 3, .gap = 2});
    // Adds up half the cross product of two edges for every triangle, which gives the surface area
    // whatever way the ribbon is cut into triangles.
    const auto area = [](const Mesh& m) {
        float sum = 0;
        for (std::size_t i = 0; i < m.indices.size(); i += 3)
            sum += 0.5f * glm::length(glm::cross(
                              m.positions[m.indices[i + 1]] - m.positions[m.indices[i]],
                              m.positions[m.indices[i + 2]] - m.positions[m.indices[i]]));
        return sum;
    };
    // 0.2 m wide over 20 m is 4 square metres.
    EXPECT_NEAR(area(*solid), 4.f, 1e-3f);
    EXPECT_NEAR(area(*dashed), 0.2f * 12.f, 1e-3f);  // dashes at 0, 5, 10, 15 metres, 3 m each
}

TEST(Mesh, AppendMovesAndKeepsFrontFacesUnderAMirror) {
    Mesh merged;
    const auto box = Mesh::Box({1, 1, 1});
    merged.Append(*box, glm::translate(Mat4(1.f), Vec3(10, 0, 0)));
    // A scale of -1 on one axis mirrors the box and reverses the turning sense of its triangles.
    // Append has to swap the index order for such a matrix, or the loop below finds the windings
    // pointing against the normals.
    merged.Append(*box, glm::scale(Mat4(1.f), Vec3(-1, 1, 1)));
    EXPECT_EQ(merged.vertexCount(), 2 * box->vertexCount());
    // The unit box reaches 0.5 from its centre, and the first copy is centred on x = 10.
    EXPECT_NEAR(merged.bounds().max().x, 10.5f, 1e-4f);
    for (std::size_t i = 0; i < merged.indices.size(); i += 3) {
        const Vec3 a = merged.positions[merged.indices[i]],
                   b = merged.positions[merged.indices[i + 1]],
                   c = merged.positions[merged.indices[i + 2]];
        EXPECT_GT(glm::dot(glm::cross(b - a, c - a), merged.normals[merged.indices[i]]), 0.f);
    }
}

// Runs a test with an engine of its own and collects what is logged at Warning or above, so that
// tests can count the complaints.
class RenderingModelTest : public ::testing::Test {
  protected:
    RenderingModelTest() {
        // Set in the constructor body, after the members exist: the sink writes into the vector
        // through this, and anything logged while the engine was being built is not counted.
        SetLogSink([this](LogLevel level, std::string_view text) {
            if (level >= LogLevel::Warning) logged.emplace_back(text);
        });
    }
    // The destructor body runs before the members are destroyed, so the sink is gone before the
    // vector it writes to.
    ~RenderingModelTest() override { SetLogSink({}); }

    // Makes an object with everything needed to draw: a unit box and a renderer that shares the
    // given material.
    GameObject& Drawn(const char* name, std::shared_ptr<Material> m) {
        GameObject& o = NewObject(name);
        o.AddComponent<MeshFilter>(Mesh::Box({1, 1, 1}));
        o.AddComponent<MeshRenderer>(std::move(m));
        return o;
    }

    Engine engine;
    std::vector<std::string> logged;
};

TEST_F(RenderingModelTest, MaterialInstanceLeavesTheSharedMaterialAlone) {
    auto cab = std::make_shared<Material>(Shader::Find("Standard"), "Cab");
    cab->color = {1, 0, 0, 1};
    GameObject& a = Drawn("A", cab);
    GameObject& b = Drawn("B", cab);
    MeshRenderer& ra = *a.GetComponent<MeshRenderer>();
    // The first ask replaces the shared material with a private copy, which can then be changed
    // without touching other users of the original.
    Material& own = ra.material();
    own.color = {0, 0, 1, 1};
    EXPECT_EQ(&ra.material(), &own) << "asking again gives the same instance";
    EXPECT_EQ(own.name, "Cab (Instance)");
    EXPECT_EQ(cab->color, Color(1, 0, 0, 1));
    // The second object never asked for an instance, so it still draws with the original.
    EXPECT_EQ(b.GetComponent<MeshRenderer>()->sharedMaterial(), cab.get());
    // A copy of the object shares what the source draws with, but makes its own instance.
    GameObject& copy = Instantiate(a);
    MeshRenderer& rc = *copy.GetComponent<MeshRenderer>();
    // The source's instance has by now become its shared material, so the copy starts from the
    // blue instance and not from the red original.
    EXPECT_EQ(rc.sharedMaterial(), &own);
    EXPECT_NE(&rc.material(), &own);
    // Setting a shared material again means a new instance on the next ask.
    ra.SetSharedMaterial(cab);
    // Though the original was set a moment ago, asking for a writable material still does not hand
    // out the original itself.
    EXPECT_NE(&ra.material(), cab.get());
    EXPECT_EQ(cab->color, Color(1, 0, 0, 1));
}

TEST_F(RenderingModelTest, RendererWithoutMaterialGetsADefaultOne) {
    GameObject& o = NewObject("Bare");
    o.AddComponent<MeshFilter>(Mesh::Box({1, 1, 1}));
    MeshRenderer& r = o.AddComponent<MeshRenderer>();
    // Reading the shared material creates nothing; only the writable ask on the next line makes
    // the default.
    EXPECT_EQ(r.sharedMaterial(), nullptr);
    EXPECT_EQ(r.material().shader()->name(), "Standard");
    // Exactly one warning for the whole test: the missing material is reported, not silently
    // replaced.
    EXPECT_EQ(logged.size(), 1u);
}

TEST_F(RenderingModelTest, ShadersByName) {
    // The order matters: from the cheapest lighting model to the dearest, as the loop requires
    // each to rank strictly above the last.
    const char* lit[] = {"Mobile/Diffuse", "Legacy Shaders/Diffuse", "Standard",
                         "Standard (Specular setup)"};
    // Below every valid model, so that the first shader passes even if its model is number 0.
    int previous = -1;
    for (const char* name : lit) {
        const Shader* s = Shader::Find(name);
        ASSERT_NE(s, nullptr) << name;
        // The shader keeps the very name it was asked for.
        EXPECT_EQ(s->name(), name);
        EXPECT_EQ(s->renderType(), "Opaque");
        EXPECT_GT(static_cast<int>(s->model()), previous)
            << name << " costs more than the one before";
        previous = static_cast<int>(s->model());
    }
    EXPECT_EQ(Shader::Find("Unlit")->model(), Shader::Model::Unlit);
    // Unknown names give null. The lookup is made twice so that the count below can tell one
    // report per name from one per call.
    EXPECT_EQ(Shader::Find("Standrad"), nullptr);
    EXPECT_EQ(Shader::Find("Standrad"), nullptr);
    EXPECT_EQ(logged.size(), 1u) << "an unknown shader is reported once";
    Material m;
    // Null is accepted and falls back to the standard shader, so a material always has one to draw
    // with.
    m.SetShader(nullptr);
    EXPECT_EQ(m.shader()->name(), "Standard");
}

TEST_F(RenderingModelTest, MaterialPropertiesAndKeywords) {
    Material m(Shader::Find("Standard (Specular setup)"));
    // This property name is tied to the color field; other names go into the material's own
    // property store.
    m.SetColor("_Color", {0.5f, 0.5f, 0.5f, 1});
    EXPECT_EQ(m.color, Color(0.5f, 0.5f, 0.5f, 1));
    m.SetColor("_EmisColor", {0.2f, 0.3f, 0.4f, 1});
    EXPECT_EQ(m.GetColor("_EmisColor"), Color(0.2f, 0.3f, 0.4f, 1));
    EXPECT_EQ(m.GetColor("_Missing", Color(1, 1, 1, 1)), Color(1, 1, 1, 1));
    // A stored zero is still a stored value: HasProperty asks whether it was set, not whether it
    // differs from 0.
    m.SetFloat("_SpecularHighlights", 0);
    EXPECT_TRUE(m.HasProperty("_SpecularHighlights"));
    // Never set above, so the caller's fallback comes back.
    EXPECT_EQ(m.GetFloat("_GlossMapScale", 0.7f), 0.7f);
    auto detail = std::make_shared<Texture>("detail", 4, 4);
    m.SetTexture("_DetailAlbedoMap", detail);
    EXPECT_EQ(m.GetTexture("_DetailAlbedoMap"), detail);
    m.EnableKeyword("_SPECULARHIGHLIGHTS_OFF");
    // Keywords form a set: enabling one twice leaves a single entry, and one disable is enough to
    // remove it.
    m.EnableKeyword("_SPECULARHIGHLIGHTS_OFF");
    EXPECT_EQ(m.shaderKeywords().size(), 1u);
    m.DisableKeyword("_SPECULARHIGHLIGHTS_OFF");
    EXPECT_FALSE(m.IsKeywordEnabled("_SPECULARHIGHLIGHTS_OFF"));
}

TEST_F(RenderingModelTest, OnDemandRendersKeepTheViewOfTheMomentAndDoNotPileUp) {
    GameObject& o = NewObject("Mirror");
    Camera& cam = o.AddComponent<Camera>();
    cam.targetTexture = std::make_shared<RenderTexture>("mirror", 64, 32);
    // Render() works on demand, so a disabled camera still takes requests.
    cam.SetEnabled(false);
    for (int i = 0; i < 100; ++i)
        cam.Render();  // a mirror asks 20 times a second; headless nobody draws
    // A repeated request takes the place of the waiting one, so the queue cannot grow while nobody
    // draws. The counter below counts the asks, not the pictures drawn.
    EXPECT_EQ(cam.pendingRequests().size(), 1u);
    EXPECT_EQ(cam.targetTexture->renderCount, 100);
    // The shape comes from the target: 64 / 32.
    EXPECT_FLOAT_EQ(cam.aspect(), 2.f);

    auto cube = std::make_shared<RenderTexture>("Cubemap", 32, 32);
    // Needed before the call: a texture not marked as a cubemap is refused, as the last line of
    // the test shows.
    cube->isCubemap = true;
    o.transform().SetPosition({0, 10, 0});
    cam.farClipPlane = 1500;
    ASSERT_TRUE(cam.RenderToCubemap(cube));
    o.transform().SetPosition({0, 0, 0});  // moved back straight after, as the reflection step does
    cam.farClipPlane = 300;
    // The newest request carries its own copy of the position and clip distance from the time of
    // the call. If it read the camera when drawn, it would see height 0 and a far plane of 300.
    const Camera::Request& r = cam.pendingRequests().back();
    EXPECT_TRUE(r.cube);
    EXPECT_EQ(r.view.position, Vec3(0, 10, 0));
    EXPECT_FLOAT_EQ(r.view.farClip, 1500.f);
    EXPECT_FALSE(cam.RenderToCubemap(std::make_shared<RenderTexture>("flat", 32, 32)));
}

TEST_F(RenderingModelTest, MainCameraIsTheEnabledTaggedOne) {
    EXPECT_EQ(Camera::main(), nullptr);
    GameObject& o = NewObject("Main Camera");
    o.SetTag("MainCamera");
    Camera& cam = o.AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), &cam);
    cam.SetEnabled(false);
    // There is no fallback to a disabled camera, so callers have to expect null even when a tagged
    // camera exists.
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(RenderingModelTest, ViewportPointOfTheCentreAhead) {
    GameObject& o = NewObject("Cam");
    o.transform().SetPosition({1, 2, 3});
    Camera& cam = o.AddComponent<Camera>();
    // The point lies 10 units straight ahead along +z. The result has x and y as fractions of the
    // view, with 0.5 in the middle, and z as the distance in world units.
    const Vec3 p = cam.WorldToViewportPoint({1, 2, 13});
    EXPECT_NEAR(p.x, 0.5f, 1e-4f);
    EXPECT_NEAR(p.y, 0.5f, 1e-4f);
    EXPECT_NEAR(p.z, 10.f, 1e-4f);
    EXPECT_GT(cam.WorldToViewportPoint({3, 2, 13}).x, 0.5f) << "+x is to the right";
}

TEST(RenderSettings, EachEngineStartsFromTheDefaults) {
    {
        // The inner scope destroys this engine before the second one is built.
        Engine first;
        RenderSettings::Current().fogEndDistance = 42;
        QualitySettings::Current().SetQualityLevel(6);
        PostEffects::Current().bloom = true;
        Resources::UnloadUnusedAssets();  // the game unloads unused resources; settings stay
        EXPECT_EQ(RenderSettings::Current().fogEndDistance, 42);
    }
    Engine second;
    // Compared with a freshly built struct, so the test holds when a default is changed.
    EXPECT_EQ(RenderSettings::Current().fogEndDistance, RenderSettings{}.fogEndDistance);
    EXPECT_EQ(QualitySettings::Current().level, QualitySettings{}.level);
    EXPECT_FALSE(PostEffects::Current().bloom);
}

// Compares each level with the one below. Equal values are allowed, a drop is not.
TEST(QualitySettings, LevelsCostMoreAsTheyRise) {
    for (int i = 1; i < QualitySettings::kLevelCount; ++i) {
        const QualityLevel& lo = QualitySettings::Level(i - 1);
        const QualityLevel& hi = QualitySettings::Level(i);
        EXPECT_GE(hi.shadowResolution, lo.shadowResolution);
        EXPECT_GE(hi.drawDistanceScale, lo.drawDistanceScale);
        EXPECT_GE(hi.pixelLights, lo.pixelLights);
    }
    // The lowest level has no shadow map at all.
    EXPECT_EQ(QualitySettings::Level(0).shadowResolution, 0);
    Engine engine;
    QualitySettings& q = QualitySettings::Current();
    // Out-of-range levels are clamped to the ends: 9 becomes 6 and -1 becomes 0.
    q.SetQualityLevel(9);
    EXPECT_EQ(q.level, 6);
    q.SetQualityLevel(-1);
    EXPECT_EQ(q.level, 0);
}

TEST(Bounds, TransformedBoxContainsTheTurnedCorners) {
    const Bounds b{{0, 0, 0}, {1, 2, 3}};
    // Read from the right: the box is turned first and then moved, so the move is not rotated and
    // the centre lands on x = 5.
    const Mat4 m = glm::translate(Mat4(1.f), Vec3(5, 0, 0)) * glm::mat4_cast(Euler(0, 90, 0));
    const Bounds t = b.Transformed(m);
    EXPECT_NEAR(t.center.x, 5, 1e-5f);
    // A quarter turn about y swaps the x and z extents, 1 and 3, and leaves the height alone.
    EXPECT_NEAR(t.extents.x, 3, 1e-5f);
    EXPECT_NEAR(t.extents.z, 1, 1e-5f);
    // Distance is measured to the surface: the box ends at z = 3, so a point at z = 5 is 2 away.
    // Points inside are at 0.
    EXPECT_FLOAT_EQ(b.Distance({0, 0, 5}), 2.f);
    EXPECT_FLOAT_EQ(b.Distance({0, 0, 1}), 0.f);
}

}  // namespace
}  // namespace fw::platform
