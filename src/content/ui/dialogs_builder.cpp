// The screen's own buttons (pause, the fold-out group, the opening's start button), the
// navigation minimap, the touch area the cameras orbit with, and the dialogs that open over the
// drive. Dialog texts that depend on the situation are written by the game; they start empty.

#include "catalogue/scene_paths.h"
#include "content/ui/main_ui.h"
#include "content/ui/ui_kit.h"
#include "platform/animation/animation.h"

namespace fw::ui {
namespace {

using platform::Image;
using platform::RectTransform;
using platform::TextAnchor;
using platform::Transform;
using sprites::Icon;

constexpr const char* kDashboard = paths::kDashboard;
constexpr Color kDimmer = Color::FromBytes(0, 0, 0, 150);

// A dialog: `name` covers the screen with a dimmer that keeps fingers off the drive, and holds
// the window `window`.
Image& Dialog(Transform& ui, const char* name, const char* window, Vec2 size) {
    RectTransform& root = Fill(ui, name);
    root.gameObject().AddComponent<Image>().color = kDimmer;
    root.gameObject().SetActive(false);
    return Panel(root.transform(), window, At(0, 0, size.x, size.y), kPanel, sprites::Rounded(30));
}

platform::Button& CloseButton(Transform& window) {
    return IconButton(window, "Close", Icon::Close, At(-50, -50, 84, 84, kTopRight));
}

// A button that offers a rewarded video: its label is written by the feature ("Free Fuel").
platform::Button& VideoButton(Transform& parent, const char* name, const Place& place) {
    return IconTextButton(parent, name, "", Icon::Video, place, kNeutral, 34);
}

void BuildWarn(Transform& ui) {
    Image& warn = Panel(ui, "Warn", At(0, 160, 980, 230), kPanel, sprites::Rounded(28));
    KeyLabel(warn.transform(), "Text", "DriveSafely", At(0, 40, 920, 110), 36);
    platform::Button& ok = TextButton(warn.transform(), "Ok", "Ok", At(0, -62, 240, 80), kGo, 32);
    HideOnUse(ok.gameObject(), paths::kWarn);
    warn.gameObject().SetActive(false);
}

void BuildShowJobList(Transform& ui) {
    RectTransform& prompt = Node(ui, "ShowJobList", At(0, -180, 860, 220, kTop));
    Image& bg = Panel(prompt.transform(), "Bg", At(0, 0, 860, 220), kPanel, sprites::Rounded(28));
    KeyLabel(bg.transform(), "Text", "ShowJobList", At(0, 45, 800, 90), 34);
    // The job station gives "Yes" its action when the truck drives in.
    TextButton(bg.transform(), "Yes", "Yes", At(-150, -58, 240, 80), kGo, 32);
    platform::Button& no =
        TextButton(bg.transform(), "No", "No", At(150, -58, 240, 80), kNeutral, 32);
    HideOnUse(no.gameObject(), paths::kShowJobList);
    prompt.gameObject().SetActive(false);
}

void BuildAutopark(Transform& ui) {
    RectTransform& root = Fill(ui, "Autopark");
    Image& bg =
        Panel(root.transform(), "Bg", At(-280, 60, 480, 280, kRight), kPanel, sprites::Rounded(28));
    // The delivery area gives the button its action; the parking spot moves the slider.
    TextButton(bg.transform(), "Button", "AutoPark", At(0, 0, 380, 110), kAccent, 38);
    Image& track =
        Panel(bg.transform(), "Slider", At(0, -30, 380, 28), kNeutral, sprites::Rounded(14));
    auto& slider = track.gameObject().AddComponent<platform::Slider>();
    RectTransform& area = Fill(track.transform(), "Fill Area");
    Image& fill = Picture(area.transform(), "Fill", At(0, 0, 0, 0), sprites::Rounded(14), kGo);
    fill.rectTransform()->Stretch();
    slider.fillRect = fill.rectTransform();
    // It shows how well the trailer stands in the spot; the player does not set it.
    slider.SetInteractable(false);
    slider.colors.disabled = slider.colors.normal;
    slider.SetValueWithoutNotify(0);
    KeyLabel(track.transform(), "Caption", "ParkingAccuracy", At(0, 70, 400, 50), 30);
    track.gameObject().SetActive(false);
    Image& wrong = Panel(bg.transform(), "Wrong", At(0, 0, 420, 170), Color::FromBytes(190, 48, 38),
                         sprites::Rounded(22));
    KeyLabel(wrong.transform(), "Text", "WrongWay", At(0, 0, 400, 160), 34);
    wrong.gameObject().SetActive(false);

    // The panel's animation: the window slides in from the right edge.
    auto clip = std::make_shared<platform::AnimationClip>("Show");
    clip->AddCurve("Bg", platform::AnimatedProperty::AnchoredPosition,
                   {{0, {300, 60, 0}}, {0.4f, {-280, 60, 0}}}, platform::Interpolation::Ease);
    root.gameObject().AddComponent<platform::Animation>().AddClip(std::move(clip));
    root.gameObject().SetActive(false);
}

void BuildRepairGas(Transform& ui) {
    Image& bg = Dialog(ui, "RepairGas", "Bg", {960, 560});
    Label(bg.transform(), "Text", At(0, 80, 860, 260), 34);
    // The service writes both buttons' labels and actions when it opens the dialog.
    TextButton(bg.transform(), "Pay", "", At(-220, -180, 380, 110), kGo, 38);
    VideoButton(bg.transform(), "Watch", At(220, -180, 380, 110));
    HideOnUse(CloseButton(bg.transform()).gameObject(), paths::kRepairGas);
}

void BuildRescueMenu(Transform& ui) {
    Image& window = Dialog(ui, "RescueMenu", "Window", {980, 620});
    KeyLabel(window.transform(), "Title", "RoadRescue", At(0, 240, 800, 70), 46,
             TextAnchor::MiddleCenter, kAccent);
    Label(window.transform(), "Text", At(0, 50, 880, 260), 32);
    platform::Button& yes =
        TextButton(window.transform(), "Yes", "", At(-220, -210, 380, 110), kGo, 38);
    Send(yes.gameObject(), paths::kRescueMenu, "Rescue", "false");
    platform::Button& video = VideoButton(window.transform(), "Video", At(220, -210, 380, 110));
    Send(video.gameObject(), paths::kRescueMenu, "Video");
    Send(CloseButton(window.transform()).gameObject(), paths::kRescueMenu, "HideUI");
}

void ValueRow(Transform& content, const char* captionKey, const char* money, const char* xp,
              float y, bool total) {
    const int size = total ? 38 : 32;
    KeyLabel(content, std::string(money) + "Caption", captionKey, At(-300, y, 420, 60), size,
             TextAnchor::MiddleLeft, total ? kAccent : kText);
    Label(content, money, At(120, y, 300, 60), size, TextAnchor::MiddleRight,
          total ? kAccent : kText);
    Label(content, xp, At(400, y, 200, 60), size, TextAnchor::MiddleRight, total ? kAccent : kText);
}

void BuildJobDone(Transform& ui) {
    Image& panel = Dialog(ui, "JobDone", "Panel", {1240, 880});
    RectTransform& top = Node(panel.transform(), "Top", At(0, 250, 1180, 300));
    LevelRing(top.transform(), At(-430, 20, 220, 220), 0.12f, 164);
    Label(top.transform(), "Lvl", At(-430, -120, 240, 40), 30, TextAnchor::MiddleCenter, kAccent);
    Label(top.transform(), "XP", At(-430, -160, 320, 36), 26, TextAnchor::MiddleCenter, kDim);
    KeyLabel(top.transform(), "Title", "JobDone", At(140, 80, 760, 80), 56,
             TextAnchor::MiddleCenter, kAccent);
    RectTransform& dist = Node(top.transform(), "Dist", At(-20, -40, 320, 110));
    KeyLabel(dist.transform(), "Caption", "Distance", At(0, 28, 320, 40), 28,
             TextAnchor::MiddleCenter, kDim);
    Label(dist.transform(), "Text", At(0, -22, 320, 54), 40);
    RectTransform& time = Node(top.transform(), "Time", At(320, -40, 320, 110));
    KeyLabel(time.transform(), "Caption", "Time", At(0, 28, 320, 40), 28, TextAnchor::MiddleCenter,
             kDim);
    Label(time.transform(), "Text", At(0, -22, 320, 54), 40);

    RectTransform& content = Node(panel.transform(), "Content", At(0, -90, 1120, 330));
    KeyLabel(content.transform(), "XPCaption", "Experience", At(400, 140, 220, 50), 28,
             TextAnchor::MiddleRight, kDim);
    ValueRow(content.transform(), "Reward", "Reward", "RewardXP", 80, false);
    ValueRow(content.transform(), "ParkingBonus", "Park", "ParkXP", 20, false);
    ValueRow(content.transform(), "DamagePenalty", "Damage", "DamageXP", -40, false);
    Picture(content.transform(), "Line", At(50, -85, 960, 3), nullptr, kDim);
    ValueRow(content.transform(), "Total", "Total", "TotalXP", -130, true);

    // The completion panel writes the doubling button's label; continuing also ends the slow
    // motion the panel runs under (the pause button's menu mode).
    platform::Button& twice = VideoButton(panel.transform(), "Double", At(-230, -350, 420, 110));
    Send(twice.gameObject(), paths::kJobDone, "Double");
    platform::Button& go =
        TextButton(panel.transform(), "Continue", "Continue", At(230, -350, 420, 110), kGo, 40);
    Send(go.gameObject(), paths::kJobDone, "Continue");
    Send(go.gameObject(), paths::kPause, "Disabled");
}

}  // namespace

void BuildScreenButtons(Transform& ui, const ScreenTextures& textures) {
    // Behind everything: held to orbit or look around.
    RectTransform& orbit = Fill(ui, "OrBitArea");
    orbit.gameObject().AddComponent<Image>().color = Color(0, 0, 0, 0);
    orbit.gameObject().AddComponent<platform::TouchArea>();

    // The minimap: the navigation view, cut to the mask's rect.
    RectTransform& mask = Node(ui, "NavMask", At(-200, 745, 340, 214, kBottomRight));
    mask.gameObject().AddComponent<platform::RectMask>();
    RectTransform& view = Node(mask.transform(), "Masked", At(0, 0, 340, 214));
    view.gameObject().AddComponent<platform::RawImage>().texture = textures.navigationView;
    AddPopIn(view.gameObject());

    platform::Button& pause = IconButton(ui, "Pause", Icon::Pause, At(90, -90, 120, 120, kTopLeft));
    ShowOnUse(pause.gameObject(), paths::kSettingsPanel);
    Send(pause.gameObject(), paths::kSettingsHeader, "clickPause");
    AddPopIn(pause.gameObject());

    // The fold-out group: its own button opens and closes the row of three.
    platform::Button& more =
        IconButton(ui, "OtherButtons", Icon::More, At(232, -90, 110, 110, kTopLeft));
    Send(more.gameObject(), kDashboard, "OnClick", "OtherButtons");
    const struct {
        const char* name;
        Icon icon;
        const char* command;
    } folded[] = {{"Wiper", Icon::Wipers, "Wiper"},
                  {"Hazard", Icon::Hazard, "HazardLights"},
                  {"StartEngine", Icon::Engine, "StartStop"}};
    float x = 132;
    for (const auto& f : folded) {
        platform::Button& b = IconButton(more.transform(), f.name, f.icon, At(x, 0, 104, 104));
        Send(b.gameObject(), kDashboard, "OnClick", f.command);
        b.gameObject().SetActive(false);
        x += 122;
    }
    AddPopIn(more.gameObject());
}

void BuildDialogs(Transform& ui) {
    // The opening's button: the engine starts and the drive begins.
    platform::Button& start = IconTextButton(ui, "StartEngine", "StartEngine", Icon::Engine,
                                             At(0, 250, 480, 130, kBottom), kGo, 44);
    Send(start.gameObject(), kDashboard, "OnClick", "StartEngine");
    start.gameObject().SetActive(false);
    BuildWarn(ui);
    BuildShowJobList(ui);
    BuildAutopark(ui);
    BuildRepairGas(ui);
    BuildRescueMenu(ui);
    BuildJobDone(ui);
}

}  // namespace fw::ui
