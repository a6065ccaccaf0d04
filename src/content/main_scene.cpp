#include "content/main_scene.h"

#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include <glm/geometric.hpp>

#include "catalogue/sounds.h"
#include "content/menu_map.h"
#include "content/ui/main_ui.h"
#include "content/world/world.h"
#include "platform/audio/audio.h"
#include "platform/base/log.h"
#include "platform/core/layers.h"
#include "platform/core/scene.h"
#include "platform/physics/physics.h"
#include "platform/render/rendering.h"
#include "platform/sky/sky_controller.h"
#include "platform/traffic/traffic.h"
#include "platform/vehicle/follow.h"
#include "services/banner_ad.h"
#include "services/interstitial_ad_manager.h"
#include "services/rewarded_ads_manager.h"

namespace fw {

struct MainSceneHookSet {
    MainSceneHook sceneLogic;
    std::vector<std::pair<std::string, MainSceneHook>> byPath;
};

namespace {

using platform::Color;
using platform::GameObject;
using platform::Mesh;
using platform::Transform;
using platform::Vec3;

// The running engine's: the game installs its hooks into each engine it runs in.
MainSceneHookSet& TheHooks() {
    return platform::Engine::Current().State<MainSceneHookSet>();
}

BuiltWorld& TheWorld() {
    return platform::Engine::Current().State<BuiltWorld>();
}

// The catalogue's trucks: the one driven is loaded when the scene is made, so an asynchronous
// load builds them all ahead, with the templates the drive uses at its start.
const std::vector<std::string> kPreloaded{
    "Truck/Renault",  "Truck/Daf",    "Truck/Iveco", "Truck/Volvo", "Truck/Ford",
    "Truck/Mercedes", "Truck/Scania", "Navigation",  "ParkSpot",    "Tutorial"};

// The cameras see the world; the menu map (layer "UI") and the garage preview (layer "Upgrade")
// are seen only by their own cameras.
constexpr std::uint32_t kWorldLayers = platform::kAllLayers &
                                       ~platform::LayerBit(platform::layer::UI) &
                                       ~platform::LayerBit(platform::layer::Upgrade);
// The garage's preview stage stands far from the world, where no world camera looks.
constexpr Vec3 kShowroom{-18000, 0, 0};
// The minimap's ground before its camera first draws.
constexpr Color kMinimapBlank = Color::FromBytes(24, 32, 42);
// The day of the year whose sun the sky keeps (20 April).
constexpr int kSeasonDay = 110;
// How far from the view the ground wears its full materials, metres.
constexpr float kSplatRadius = 150.f;
// The guide arrow rides this far above the cab it follows.
constexpr Vec3 kArrowLift{0, 4.6f, 0};

std::shared_ptr<platform::Material> Unlit(Color color) {
    auto m = std::make_shared<platform::Material>(platform::Shader::Find("Unlit"));
    m->color = color;
    return m;
}

GameObject& BuildMainCamera() {
    GameObject& eye = platform::NewObject(kMainCameraName);
    eye.SetTag("MainCamera");
    eye.transform().SetPosition({0, 4, -12});
    eye.transform().LookAt({0, 1.5f, 0});
    auto& camera = eye.AddComponent<platform::Camera>();
    camera.fieldOfView = 60;
    camera.nearClipPlane = 0.3f;
    camera.farClipPlane = 1500;
    camera.cullingMask = kWorldLayers;
    eye.AddComponent<platform::AudioListener>();
    // The ground within its reach wears its full materials; it meets the ground pieces only.
    GameObject& splat = platform::NewObject("Splat", &eye.transform());
    splat.SetLayer(platform::layer::Ground);
    splat.AddComponent<platform::Rigidbody>().SetKinematic(true);
    auto& reach = splat.AddComponent<platform::SphereCollider>();
    reach.SetRadius(kSplatRadius);
    reach.SetTrigger(true);
    return eye;
}

// The driving screen's minimap: the navigation component renders it on demand from above.
void BuildNavigationCamera(std::shared_ptr<platform::RenderTexture> target) {
    GameObject& eye = platform::NewObject("Navigation Camera");
    eye.transform().SetPosition({0, 70, -80});
    eye.transform().LookAt({0, 0, 0});
    auto& camera = eye.AddComponent<platform::Camera>();
    camera.fieldOfView = 50;
    camera.farClipPlane = 400;
    camera.cullingMask = kWorldLayers;
    camera.clearFlags = platform::CameraClear::SolidColor;
    camera.backgroundColor = kMinimapBlank;
    camera.targetTexture = std::move(target);
    // It draws only when asked (Camera::Render), about 11 times a second. One render of nothing
    // now gives the minimap a plain ground until the first real view: a new render target holds
    // whatever the GPU left in it.
    camera.cullingMask = 0;
    camera.Render();
    camera.cullingMask = kWorldLayers;
    camera.SetEnabled(false);
}

// A flat arrow pointing along +z, its tip 1.3 m ahead of its middle.
std::shared_ptr<Mesh> ArrowMesh() {
    const std::vector<platform::Vec2> outline{{-0.28f, -1.2f}, {0.28f, -1.2f}, {0.28f, 0.1f},
                                              {0.75f, 0.1f},   {0, 1.3f},      {-0.75f, 0.1f},
                                              {-0.28f, 0.1f}};
    constexpr float kHalfThick = 0.15f;
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Arrow";
    auto face = [&](std::initializer_list<Vec3> corners, Vec3 n) {
        const auto first = static_cast<std::uint32_t>(mesh->positions.size());
        for (const Vec3& p : corners) {
            mesh->positions.push_back(p);
            mesh->normals.push_back(n);
        }
        for (std::uint32_t i = 1; i + 1 < corners.size(); ++i)
            for (std::uint32_t k : {0u, i, i + 1}) mesh->indices.push_back(first + k);
    };
    // The outline runs counter-clockwise seen from above; faces wind clockwise seen from outside.
    // Top and bottom are fans from the middle, which sees every edge.
    const Vec3 up{0, kHalfThick, 0};
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const platform::Vec2 a = outline[i], b = outline[(i + 1) % outline.size()];
        const Vec3 ta{a.x, kHalfThick, a.y}, tb{b.x, kHalfThick, b.y};
        const Vec3 ba{a.x, -kHalfThick, a.y}, bb{b.x, -kHalfThick, b.y};
        face({up, tb, ta}, {0, 1, 0});
        face({-up, ba, bb}, {0, -1, 0});
        const platform::Vec2 e = b - a;
        face({ta, tb, bb, ba}, glm::normalize(Vec3(e.y, 0, -e.x)));
    }
    mesh->MarkChanged();
    return mesh;
}

void BuildTruckHolder() {
    GameObject& holder = platform::NewObject("Truck");
    // The traffic spawner waits here until the drive moves it under the truck.
    GameObject& camera = platform::NewObject("Camera", &holder.transform());
    // Few enough on a road with one lane each way that they find gaps to overtake in.
    platform::NewObject("TrafficSpawner", &camera.transform())
        .AddComponent<platform::TrafficSpawner>()
        .maxCars = 14;

    GameObject& arrow = platform::NewObject("Arrow", &holder.transform());
    arrow.AddComponent<platform::MeshFilter>(ArrowMesh());
    auto& look = arrow.AddComponent<platform::MeshRenderer>(Unlit(Color::FromBytes(255, 170, 20)));
    look.castShadows = false;
    arrow.AddComponent<platform::FollowTarget>().offset = kArrowLift;
    arrow.AddComponent<platform::LookAtTarget>().yawOnly = true;
    // Shown, aimed and given its cab to follow when a job's trailer waits.
    arrow.SetActive(false);
}

void BuildAds(Transform& assets) {
    GameObject& ads = platform::NewObject("Ads", &assets);
    GameObject& interstitial = platform::NewObject("Interstitial", &ads.transform());
    interstitial.AddComponent<InterstitialAdManager>();
    GameObject& banner = platform::NewObject("Banner", &ads.transform());
    banner.AddComponent<BannerAd>();
    GameObject& rewarded = platform::NewObject("RewardedVideo", &ads.transform());
    rewarded.AddComponent<RewardedAdsManager>();
    // The drive shows them on its first frame (the first two only when ads are on).
    for (GameObject* o : {&interstitial, &banner, &rewarded}) o->SetActive(false);
}

void BuildWeather(Transform& assets) {
    GameObject& weather = platform::NewObject("Weather", &assets);
    // The wiper sound; heard in the cabin only, as the cabin view unmutes it.
    auto& wiper = weather.AddComponent<platform::AudioSource>();
    wiper.SetClip(sounds::kWiper);
    wiper.SetLoop(true);
    wiper.playOnAwake = false;
    wiper.SetMute(true);
    // The rain on the roof and the glass, the second source: heard in the cabin as the wipers.
    auto& rain = weather.AddComponent<platform::AudioSource>();
    rain.SetClip(sounds::kRain);
    rain.SetLoop(true);
    rain.playOnAwake = false;
    rain.SetMute(true);
}

std::shared_ptr<Mesh> BoltMesh(unsigned seed) {
    // A jagged bolt from the cloud base down to the ground, 20 segments of random sideways steps.
    std::vector<Vec3> points;
    Vec3 p{0, 320, 0};
    unsigned state = seed;
    auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 24) - 0.5f;
    };
    for (int i = 0; i <= 20; ++i) {
        points.push_back(p);
        p += Vec3(next() * 36, -16, next() * 12);
    }
    return Mesh::Ribbon(points, {.width = 2.2f, .color = Color::FromBytes(220, 232, 255)});
}

void BuildSky(Transform& assets, GameObject& mainCamera) {
    GameObject& dome = platform::NewObject("Sky Dome", &assets);
    // The sky goes where the camera goes, so the lightning always strikes in view.
    dome.AddComponent<platform::FollowTarget>().SetTarget(&mainCamera);
    auto& sky = dome.AddComponent<platform::SkyController>();
    // The sun of late April all year: about 14 hours of day and 10 of night at this latitude, so
    // a drive started at noon has seven minutes of daylight and every night ends.
    sky.seasonDay = kSeasonDay;

    GameObject& sun = platform::NewObject("Light", &dome.transform());
    auto& light = sun.AddComponent<platform::Light>();
    light.type = platform::LightType::Directional;
    light.shadows = platform::LightShadows::Hard;
    sky.SetLight(&light);

    // The bolts stand 600 m ahead of the dome; the lightning turns their parent towards the view.
    GameObject& lightning = platform::NewObject("Lightning", &dome.transform());
    const std::pair<const char*, Vec3> bolts[] = {{"1", {-80, 0, 600}}, {"2", {140, 0, 640}}};
    unsigned seed = 7;
    for (const auto& [name, at] : bolts) {
        GameObject& bolt = platform::NewObject(name, &lightning.transform());
        bolt.transform().SetLocalPosition(at);
        bolt.AddComponent<platform::MeshFilter>(BoltMesh(seed++));
        auto& r = bolt.AddComponent<platform::MeshRenderer>(Unlit(Color::FromBytes(220, 232, 255)));
        r.castShadows = false;
        bolt.SetActive(false);
    }
    lightning.SetActive(false);
}

void BuildRain(Transform& assets) {
    GameObject& rain = platform::NewObject("Rain", &assets);
    rain.AddComponent<platform::RainEffect>();
    // The flash of a strike: a second sun, off between strikes.
    GameObject& flash = platform::NewObject("Ligtning", &rain.transform());
    flash.transform().SetLocalEulerAngles({60, 30, 0});
    auto& light = flash.AddComponent<platform::Light>();
    light.type = platform::LightType::Directional;
    light.color = Color::FromBytes(210, 222, 255);
    light.intensity = 2.4f;
    light.SetEnabled(false);
    flash.SetActive(false);
    // Dry until the weather brings a shower.
    rain.SetActive(false);
}

void BuildShowroom(Transform& assets, std::shared_ptr<platform::RenderTexture> target) {
    GameObject& stage = platform::NewObject("TruckDetail", &assets);
    stage.transform().SetPosition(kShowroom);
    GameObject& floor = platform::NewObject("Floor", &stage.transform());
    floor.AddComponent<platform::MeshFilter>(
        Mesh::Cylinder(9, 0.2f, 40, Color::FromBytes(60, 66, 74)));
    floor.AddComponent<platform::MeshRenderer>(
        std::make_shared<platform::Material>(platform::Shader::Find("Standard")));
    floor.transform().SetLocalPosition({0, -0.1f, 0});
    floor.SetLayer(platform::layer::Upgrade);

    GameObject& eye = platform::NewObject("Camera", &stage.transform());
    eye.transform().SetLocalPosition({0, 3, -12});
    eye.transform().LookAt(kShowroom + Vec3(0, 1.5f, 0));
    auto& camera = eye.AddComponent<platform::Camera>();
    camera.fieldOfView = 40;
    camera.clearFlags = platform::CameraClear::SolidColor;
    camera.backgroundColor = Color::FromBytes(30, 36, 46);
    camera.cullingMask = platform::LayerBit(platform::layer::Upgrade);
    camera.targetTexture = std::move(target);
    // The customisation page gives it the preview truck to circle.
    auto& orbit = eye.AddComponent<platform::OrbitCamera>();
    orbit.distance = 11;
    orbit.pitch = 12;
    orbit.autoRotateSpeed = 12;
    stage.SetActive(false);
}

void BuildAssets(GameObject& mainCamera, const ui::ScreenTextures& textures) {
    GameObject& assets = platform::NewObject("Assets");
    BuildAds(assets.transform());
    BuildWeather(assets.transform());
    BuildSky(assets.transform(), mainCamera);
    BuildRain(assets.transform());
    BuildMenuNavigation(assets.transform(), textures.menuMap);
    BuildShowroom(assets.transform(), textures.showroom);
}

void RunHooks(GameObject& mainCamera) {
    // A copy: a hook may add hooks for the next build.
    const MainSceneHookSet hooks = TheHooks();
    if (hooks.sceneLogic) hooks.sceneLogic(mainCamera);
    for (const auto& [path, hook] : hooks.byPath) {
        if (GameObject* o = platform::Find(path))
            hook(*o);
        else
            platform::LogWarning("Main: there is no \"{}\" for its components", path);
    }
}

void BuildMainScene() {
    const ui::ScreenTextures textures{
        std::make_shared<platform::RenderTexture>("NavigationView", 512, 314),
        std::make_shared<platform::RenderTexture>("MenuMap", 740, 720),
        std::make_shared<platform::RenderTexture>("Showroom", 860, 580)};
    GameObject& mainCamera = BuildMainCamera();
    BuildNavigationCamera(textures.navigationView);
    TheWorld() = BuildWorld(platform::Engine::Current().scene());
    // Before the screen, so that "Truck" finds the holder and no picture of that name.
    BuildTruckHolder();
    ui::BuildMainUi(textures);
    BuildAssets(mainCamera, textures);
    RunHooks(mainCamera);
}

}  // namespace

void RegisterMainScene() {
    platform::SceneManager::Register(kMainScene, BuildMainScene, kPreloaded);
}

void SetSceneLogicHook(MainSceneHook hook) {
    TheHooks().sceneLogic = std::move(hook);
}

void AddMainSceneHook(std::string path, MainSceneHook hook) {
    TheHooks().byPath.emplace_back(std::move(path), std::move(hook));
}

const BuiltWorld& MainSceneWorld() {
    return TheWorld();
}

ScopedMainSceneHooks::ScopedMainSceneHooks()
    : saved_(std::make_unique<MainSceneHookSet>(std::exchange(TheHooks(), {}))) {}

ScopedMainSceneHooks::~ScopedMainSceneHooks() {
    TheHooks() = std::move(*saved_);
}

}  // namespace fw
