#pragma once
// The driving screen of the main scene, the "UI" canvas: what each part of it holds and where.
// Objects carry plain names a script or a test can address ("UI/Controls/Gas"); the game's
// components find them by these paths. Controls that run a command send it as a message
// (UiAction): the dashboard's buttons send OnClick(<command word>) to "UI/DashBoard".

#include <memory>

namespace fw::platform {
class Transform;
struct RenderTexture;
}  // namespace fw::platform

namespace fw::ui {

/// The pictures the screen shows from cameras of the scene.
struct ScreenTextures {
    std::shared_ptr<platform::RenderTexture> navigationView;  ///< the driving minimap
    std::shared_ptr<platform::RenderTexture> menuMap;         ///< the job board's map
    std::shared_ptr<platform::RenderTexture> showroom;        ///< the customisation preview
};

/// The whole canvas "UI" with every screen, in drawing order.
void BuildMainUi(const ScreenTextures& textures);

// The parts, each under `ui` (the canvas root).
/// "UI/DashBoard": gauges, readouts, lamps, the job line and the camera/headlight/tow buttons.
void BuildDashboard(platform::Transform& ui);
/// "UI/Controls": pedals, the three steering sets, gear lever and buttons, cruise, coupling.
void BuildControls(platform::Transform& ui);
/// "UI/OrBitArea", "UI/NavMask", "UI/Pause", "UI/OtherButtons".
void BuildScreenButtons(platform::Transform& ui, const ScreenTextures& textures);
/// Over the drive: "StartEngine" (the opening's button) and the dialogs "Warn", "ShowJobList",
/// "Autopark", "RepairGas", "RescueMenu", "JobDone".
void BuildDialogs(platform::Transform& ui);
/// "UI/SettingsPanel" with its header and four pages.
void BuildSettingsPanel(platform::Transform& ui, const ScreenTextures& textures);

/// A page of the settings panel, "UI/SettingsPanel/<name>": hidden unless it is the page the
/// panel opens on.
platform::Transform& SettingsPage(platform::Transform& panel, const char* name);
// The settings panel's pages, each a child of the panel "UI/SettingsPanel" laid over its window.
void BuildSettingsPage(platform::Transform& panel);
void BuildControlsPage(platform::Transform& panel);
void BuildNavigationPage(platform::Transform& panel, const ScreenTextures& textures);
void BuildGaragePage(platform::Transform& panel, const ScreenTextures& textures);

}  // namespace fw::ui
