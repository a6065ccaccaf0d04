#include "content/game.h"

#include "content/demo_scene.h"
#include "content/health_scene.h"
#include "content/interim_welcome_scene.h"
#include "content/templates/vehicle_templates.h"
#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/event_system.h"
#include "platform/host_activity.h"
#include "platform/physics.h"
#include "platform/traffic.h"

namespace fw {
namespace {
void RegisterContentOnce() {
    static bool done = false;
    if (done) return;
    done = true;
    RegisterHealthScene();
    RegisterInterimWelcomeScene();
    RegisterDemoScene();
    RegisterVehicleTemplates();
}
}  // namespace

void InstallGame(platform::Engine& engine) {
    RegisterContentOnce();
    platform::InstallUiSystem(engine);
    platform::InstallPhysics(engine);
    platform::InstallTraffic(engine);
    platform::InstallAudioModel(engine);
    platform::InstallAnimation(engine);
    platform::InstallHostActivity(engine, platform::DesktopHostActivity::FromEnvironment());
}

}  // namespace fw
