/*
 * Builds the splash scene and makes it the first thing shown at launch. InstallBootHook registers
 * the scenes that are missing, sees that the engine has a host activity and listens for loaded
 * scenes; the first load then brings up "health". BuildHealth makes that scene's objects afresh at
 * each load and ends with the Health component, which receives the finished notice panel.
 */
#include "content/health_scene.h"

#include <memory>
#include <utility>

#include "content/welcome_scene.h"
#include "frontend/health.h"
#include "platform/base/log.h"
#include "platform/core/scene.h"
#include "platform/host/host_activity.h"
#include "platform/ui/ui.h"
#include "profile/localization_text.h"
#include "services/bridge_settings.h"
#include "services/constant.h"
#include "services/reward_node.h"

namespace fw {
namespace {
using platform::Color;
using platform::RectTransform;
using platform::Vec2;

constexpr const char* kHealth = "health";

RectTransform& Panel(platform::World& world, const char* name, platform::Transform* parent,
                     Color color, float radius = 0) {
    RectTransform& rt = platform::CreateUiObject(world, name, parent);
    auto& image = rt.gameObject().AddComponent<platform::Image>();
    image.color = color;
    if (radius > 0)
        image.sprite = std::make_shared<platform::Sprite>(platform::Sprite{
            .name = "rounded", .shape = platform::SpriteShape::RoundedRect, .radius = radius});
    return rt;
}

// `key` goes to the LocalizationText component and the Text is left empty here, so the wording
// depends on the dictionary and not on this call.
RectTransform& Label(platform::World& world, const char* name, platform::Transform* parent,
                     const char* key, int fontSize, Vec2 position, Vec2 size) {
    RectTransform& rt = platform::CreateUiObject(world, name, parent);
    rt.anchoredPosition = position;
    rt.sizeDelta = size;
    auto& text = rt.gameObject().AddComponent<platform::Text>();
    text.fontSize = fontSize;
    text.alignment = platform::TextAnchor::MiddleCenter;
    text.color = Color::FromBytes(235, 240, 245);
    rt.gameObject().AddComponent<LocalizationText>().key = key;
    return rt;
}

void BuildHealth() {
    platform::World& world = platform::Engine::Current().scene();
    world.Create("Constant").AddComponent<Constant>();
    world.Create(RewardNode::kObjectName).AddComponent<RewardNode>();

    RectTransform& ui = platform::CreateUiObject(world, "UI", nullptr);
    ui.gameObject().AddComponent<platform::Canvas>();
    Panel(world, "Background", &ui.transform(), Color::FromBytes(18, 28, 44)).Stretch();

    RectTransform& title = platform::CreateUiObject(world, "Title", &ui.transform());
    title.anchoredPosition = {0, 300};
    title.sizeDelta = {1400, 160};
    auto& name = title.gameObject().AddComponent<platform::Text>();
    name.text = "Fifth Wheel";
    name.fontSize = 120;
    name.alignment = platform::TextAnchor::MiddleCenter;
    name.color = Color::FromBytes(255, 196, 64);

    RectTransform& notice =
        Panel(world, "Notice", &ui.transform(), Color::FromBytes(0, 0, 0, 150), 24);
    notice.anchoredPosition = {0, -120};
    notice.sizeDelta = {1300, 560};
    Label(world, "Header", &notice.transform(), "HealthNoticeTitle", 64, {0, 200}, {1200, 90});
    const char* lines[] = {"HealthNotice1", "HealthNotice2", "HealthNotice3", "HealthNotice4"};
    // Each key also names its object. The rows are centred at y = 70, -25, -120 and -215; at 80
    // high and 95 apart they leave gaps of 15. The last one ends at -255, inside the panel's lower
    // edge at -280, so a fifth row would not fit.
    for (int i = 0; i < 4; ++i)
        Label(world, lines[i], &notice.transform(), lines[i], 40,
              {0, 70.f - 95.f * static_cast<float>(i)}, {1240, 80});

    world.Create("Health").AddComponent<Health>().notice = &notice.gameObject();
}

}  // namespace

void RegisterHealthScene() {
    platform::SceneManager::Register(kHealth, BuildHealth);
}

void InstallBootHook(platform::Engine& engine) {
    // Scenes registered earlier under these names are kept, so a caller can put in its own before
    // this call.
    if (!platform::SceneManager::Exists(kHealth)) RegisterHealthScene();
    if (!platform::SceneManager::Exists(kWelcomeScene)) RegisterWelcomeScene();
    if (!platform::HostActivityOf(engine)) InstallDesktopBridge(engine);
    // Launch: the first scene, then the splash; the splash hands over to "Welcome".
    auto first = std::make_shared<bool>(true);
    // The flag is shared, so copies of the listener clear the same one. The exchange stands first
    // in the condition to clear it on the first load whatever the scene is. If "Main" loads first,
    // the flag drops and "health" is loaded; the event for "health" then finds it false and stops.
    // If "health" itself loads first, the flag drops too, so a later scene does not bring the
    // splash back.
    engine.scenes().AddLoadedListener([&engine, first](const std::string& scene) {
        if (std::exchange(*first, false) && scene != kHealth) engine.scenes().LoadScene(kHealth);
    });
}

}  // namespace fw
