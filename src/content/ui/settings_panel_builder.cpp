// "UI/SettingsPanel", the pause panel: the tab header and the four pages. Each settings control
// carries its command word and sends OnClicked(<command>) to itself when used, where the panel's
// settings component answers it. The options show no choice until the panel, opening, shows the
// stored settings on them.

#include <string>

#include <fmt/format.h>

#include "catalogue/scene_paths.h"
#include "content/ui/main_ui.h"
#include "content/ui/ui_kit.h"

namespace fw::ui {
namespace {

using platform::Image;
using platform::RectTransform;
using platform::TextAnchor;
using platform::Transform;
using sprites::Icon;

constexpr const char* kPanelPath = paths::kSettingsPanel;
constexpr const char* kHeader = paths::kSettingsHeader;

struct Tab {
    const char* name;  ///< the page and the tab, as the tab switch names them
    const char* key;
    Icon icon;
};
constexpr Tab kTabs[] = {{"Settings", "Settings", Icon::Settings},
                         {"Navigation", "Navigation", Icon::MapPin},
                         {"Controls", "Controls", Icon::SteeringWheel},
                         {"Garage", "Garage", Icon::Garage}};
// The page the panel opens on.
constexpr const char* kFirstPage = "Navigation";

// Sends the settings command `command` to the control itself when it is used.
void Command(platform::GameObject& control, const char* command) {
    Send(control, {}, "OnClicked", command);
}

void Commands(Transform& row, std::initializer_list<std::pair<const char*, const char*>> commands) {
    for (const auto& [option, command] : commands) Command(row.Find(option)->gameObject(), command);
}

void BuildHeader(Transform& panel) {
    RectTransform& header = Node(panel, "Header", At(0, 410, 1600, 110));
    float x = -600;
    for (const Tab& tab : kTabs) {
        // The tab's own image is its highlight: white while its page is shown, clear otherwise.
        // The tabs start unlit with their own icons; the header's tab switch lights the first.
        Image& bg = Panel(header.transform(), tab.name, At(x, 0, 250, 96), Color(1, 1, 1, 0),
                          sprites::Rounded(22));
        bg.gameObject().AddComponent<platform::Button>();
        Picture(bg.transform(), "Image", At(-78, 0, 62, 62), sprites::IconSprite(tab.icon));
        KeyLabel(bg.transform(), "Text", tab.key, At(34, 0, 170, 80), 30, TextAnchor::MiddleLeft,
                 kAccent);
        for (const Tab& other : kTabs)
            if (&other == &tab)
                ShowOnUse(bg.gameObject(), std::string(kPanelPath) + "/" + other.name);
            else
                HideOnUse(bg.gameObject(), std::string(kPanelPath) + "/" + other.name);
        Send(bg.gameObject(), kHeader, "OnMenuChanged", tab.name);
        x += 270;
    }
    Send(header.transform().Find("Garage")->gameObject(), paths::kGarageMarket, "SetList");

    platform::Button& resume = IconTextButton(header.transform(), "Resume", "Resume", Icon::Close,
                                              At(-130, 0, 260, 90, kRight), kGo, 32);
    Send(resume.gameObject(), kHeader, "hidePause");
    HideOnUse(resume.gameObject(), kPanelPath);
}

}  // namespace

Transform& SettingsPage(Transform& panel, const char* name) {
    RectTransform& page = Node(panel, name, At(0, -50, 1600, 800));
    page.gameObject().SetActive(std::string(name) == kFirstPage);
    return page.transform();
}

void BuildSettingsPage(Transform& panel) {
    Transform& page = SettingsPage(panel, "Settings");
    const float x = -200;
    Commands(ChoiceRow(page, "Resolution", "Resolution", {x, 310},
                       {{"100", "", "100%"}, {"75", "", "75%"}, {"50", "", "50%"}})
                 .transform(),
             {{"100", "Res100"}, {"75", "Res75"}, {"50", "Res50"}});
    Commands(ChoiceRow(page, "Graphics", "Graphics", {x, 212},
                       {{"High", "High"}, {"Medium", "Medium"}, {"Low", "Low"}})
                 .transform(),
             {{"High", "QualityHigh"}, {"Medium", "QualityMedium"}, {"Low", "QualityLow"}});
    Commands(
        ChoiceRow(page, "Shadows", "Shadows", {x, 114}, {{"On", "On"}, {"Off", "Off"}}).transform(),
        {{"On", "ShadowOn"}, {"Off", "ShadowOff"}});
    platform::Slider& sound = SliderRow(page, "Sound", "Sound", {x, 16});
    Command(sound.gameObject(), "Sound");
    Commands(
        ChoiceRow(page, "Grass", "Grass", {x, -82}, {{"On", "On"}, {"Off", "Off"}}).transform(),
        {{"On", "GrassOn"}, {"Off", "GrassOff"}});
    Commands(
        ChoiceRow(page, "ImageEffects", "ImageEffects", {x, -180}, {{"On", "On"}, {"Off", "Off"}})
            .transform(),
        {{"On", "ColorOn"}, {"Off", "ColorOff"}});
    Commands(
        ChoiceRow(page, "Bloom", "Bloom", {x, -278}, {{"On", "On"}, {"Off", "Off"}}).transform(),
        {{"On", "BloomOn"}, {"Off", "BloomOff"}});
    Commands(ChoiceRow(page, "Autodrive", "Autodrive", {x, -376}, {{"On", "On"}, {"Off", "Off"}})
                 .transform(),
             {{"On", "AutodriveOn"}, {"Off", "AutodriveOff"}});

    // The language switch and the video reward; the reward component fills "Money" and gives the
    // video button its action.
    Image& reward = Panel(page, "Reward", At(590, 150, 380, 380), kCard, sprites::Rounded(24));
    reward.raycastTarget = false;
    platform::Button& language =
        TextButton(reward.transform(), "Language", "Language", At(0, 120, 320, 90), kNeutral, 34);
    Send(language.gameObject(), paths::kSettingsReward, "onChangeLangClick");
    Label(reward.transform(), "Money", At(0, 20, 340, 60), 36, TextAnchor::MiddleCenter, kAccent);
    IconTextButton(reward.transform(), "Video", "FreeMoney", Icon::Video, At(0, -100, 340, 100),
                   kNeutral, 26);

    // One hour on for the clock.
    platform::Button& time = IconButton(page, "Time", Icon::Clock, At(500, -150, 110, 110));
    Command(time.gameObject(), "Time");
    platform::Button& quit =
        TextButton(page, "Quit", "QuitToMenu", At(590, -290, 380, 96), kStop, 32);
    Send(quit.gameObject(), paths::kDashboard, "OnClick", "Quit");
}

void BuildControlsPage(Transform& panel) {
    Transform& page = SettingsPage(panel, "Controls");
    Commands(
        ChoiceRow(page, "Controllers", "Steering", {-120, 250},
                  {{"Button", "SteerButtons"}, {"Tilt", "SteerTilt"}, {"Steering", "SteerWheel"}})
            .transform(),
        {{"Button", "ControllerButton"},
         {"Tilt", "ControllerTilt"},
         {"Steering", "ControllerSteer"}});
    Commands(ChoiceRow(page, "Gear", "Gearbox", {-120, 130},
                       {{"Auto", "GearAuto"}, {"Manual", "GearManual"}})
                 .transform(),
             {{"Auto", "GearAutomatic"}, {"Manual", "GearManual"}});
    platform::Slider& sensitivity = SliderRow(page, "Sensitivity", "Sensitivity", {-120, 10});
    // Around the stored default 0: lower turns the steering more slowly, higher faster.
    sensitivity.SetMinValue(-0.5f);
    sensitivity.SetMaxValue(0.5f);
    sensitivity.SetValueWithoutNotify(0);
    Command(sensitivity.gameObject(), "Sensitivity");

    // The keyboard and gamepad layout, for the desktop: shown where those controls drive the
    // screen. Key and button names read the same in both languages.
    RectTransform& keys = Node(page, "Keys", At(0, -250, 1500, 260));
    const struct {
        Icon icon;
        const char* key;
        const char* pad;
    } layout[] = {
        {Icon::GasPedal, "W / ↑", "RT"},
        {Icon::BrakePedal, "S / ↓", "LT"},
        {Icon::SteeringWheel, "A D / ← →", "L"},
        {Icon::Handbrake, "Space", "B"},
        {Icon::Retarder, "Left Shift", "R↓"},
        {Icon::Engine, "E", "A"},
        {Icon::GearUp, "R", "LB RB"},
        {Icon::Horn, "H", "LS"},
        {Icon::Headlights, "L", "▲"},
        {Icon::IndicatorLeft, "[  ]", "◀ ▶"},
        {Icon::Hazard, "F", "Back"},
        {Icon::Wipers, "P", "▼"},
        {Icon::Cruise, "C", "RS"},
        {Icon::Camera, "V", "Y"},
        {Icon::Coupling, "T", "X"},
        {Icon::Pause, "Esc", "Start"},
    };
    int cell = 0;
    for (const auto& entry : layout) {
        const float x = -562.5f + 375.f * static_cast<float>(cell % 4);
        const float y = 93 - 62.f * static_cast<float>(cell / 4);
        RectTransform& row = Node(keys.transform(), fmt::format("Key{}", cell), At(x, y, 360, 56));
        Picture(row.transform(), "Icon", At(-150, 0, 46, 46), sprites::IconSprite(entry.icon),
                kDim);
        // The key, then the gamepad's button in the accent colour.
        Label(row.transform(), "Key", At(30, 0, 290, 56), 28, TextAnchor::MiddleLeft).text =
            fmt::format("{}   <color=#ffb020ff>{}</color>", entry.key, entry.pad);
        ++cell;
    }
    keys.gameObject().SetActive(false);
}

void BuildSettingsPanel(Transform& ui, const ScreenTextures& textures) {
    RectTransform& panel = Fill(ui, "SettingsPanel");
    panel.gameObject().AddComponent<Image>().color = Color::FromBytes(0, 0, 0, 170);
    // The window is drawn first; the header and the pages lie on it as the panel's own children.
    Panel(panel.transform(), "Window", At(0, 0, 1680, 960), kPanel, sprites::Rounded(34));
    BuildHeader(panel.transform());
    BuildSettingsPage(panel.transform());
    BuildNavigationPage(panel.transform(), textures);
    BuildControlsPage(panel.transform());
    BuildGaragePage(panel.transform(), textures);
    panel.gameObject().SetActive(false);
}

}  // namespace fw::ui
