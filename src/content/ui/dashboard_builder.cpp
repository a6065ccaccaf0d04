// "UI/DashBoard": the driving dashboard at the bottom centre of the screen, and the camera,
// headlight and tow buttons at the top right. The readouts start empty: the dashboard component
// writes them from the truck.

#include <cmath>
#include <numbers>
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

constexpr const char* kDashboard = paths::kDashboard;
// Where the opening parks the dashboard's rows before they slide in.
constexpr float kParkedY = -350;

// The revolutions needle turns to 100 − rpm/70 degrees. The dial is drawn for that turn over the
// engine's range, and the needle's pointer is turned back by kDialTurn so that the sweep stands
// symmetric above the speed readout (the needle object keeps the angle the dashboard gives it).
constexpr float kNeedleAtZero = 100;
constexpr float kRpmPerDegree = 70;
constexpr float kDialTurn = -82;
constexpr int kDialMaxRpm = 2500;
constexpr int kDialStepRpm = 250;
constexpr int kRedLineRpm = 2100;
constexpr float kTickRadius = 205;
constexpr float kNumberRadius = 168;
constexpr float kDialCentreY = 16;

constexpr Color kFuelColor = Color::FromBytes(255, 176, 32);
constexpr Color kConditionColor = Color::FromBytes(92, 214, 112);
constexpr Color kRedLine = Color::FromBytes(235, 70, 60);
constexpr Color kWarning = Color::FromBytes(190, 48, 38, 235);

float DialDegrees(float rpm) {
    return kNeedleAtZero - rpm / kRpmPerDegree + kDialTurn;
}

Vec2 OnDial(float degrees, float radius) {
    const float r = degrees * platform::kPi / 180.f;
    return {-std::sin(r) * radius, std::cos(r) * radius + kDialCentreY};
}

void BuildRpm(Transform& dash) {
    RectTransform& rpm = Node(dash, "RPM", At(0, 70, 340, 250, kBottom, kBottom));
    Picture(rpm.transform(), "Face", At(0, 0, 340, 250, kBottom, kBottom), sprites::Rounded(40),
            kGlass);
    for (int r = 0; r <= kDialMaxRpm; r += kDialStepRpm) {
        const bool major = r % 500 == 0;
        const float deg = DialDegrees(static_cast<float>(r));
        Image& tick = Picture(rpm.transform(), fmt::format("Tick{}", r),
                              At(0, 0, major ? 7.f : 4.f, major ? 26.f : 15.f, kBottom), nullptr,
                              r >= kRedLineRpm ? kRedLine : kText);
        tick.rectTransform()->anchoredPosition = OnDial(deg, kTickRadius);
        tick.transform().SetLocalEulerAngles({0, 0, deg});
        if (r % 1000 == 0) {
            // Hundreds of revolutions, as truck rev counters read.
            platform::Text& n =
                Label(rpm.transform(), fmt::format("Rpm{}", r), At(0, 0, 56, 28, kBottom), 20,
                      TextAnchor::MiddleCenter, kDim);
            n.text = std::to_string(r / 100);
            n.rectTransform()->anchoredPosition = OnDial(deg, kNumberRadius);
        }
    }
    // The needle: its own angle is the dashboard's; the pointer drawn on it is turned to the dial.
    RectTransform& needle =
        Node(rpm.transform(), "RpmNeedle", At(0, kDialCentreY, 10, 10, kBottom));
    needle.transform().SetLocalEulerAngles({0, 0, kNeedleAtZero});
    RectTransform& turn = Node(needle.transform(), "Turn", At(0, 0, 0, 0));
    turn.transform().SetLocalEulerAngles({0, 0, kDialTurn});
    Picture(turn.transform(), "Pointer", At(0, 204, 9, 58), sprites::Rounded(4), kAccent);

    platform::Text& speed = Label(rpm.transform(), "Speed", At(0, 104, 240, 92, kBottom), 78);
    speed.fontStyle = platform::FontStyle::Bold;
    // The unit caption; the dashboard writes "MPH" here when the game runs in miles.
    Label(rpm.transform(), "SpeedType", At(0, 48, 160, 30, kBottom), 24, TextAnchor::MiddleCenter,
          kDim)
        .text = "KM/H";
    Panel(rpm.transform(), "GearBox", At(122, 46, 70, 50, kBottom), Color::FromBytes(0, 0, 0, 160),
          sprites::Rounded(12))
        .raycastTarget = false;
    platform::Text& gear = Label(rpm.transform(), "Gear", At(122, 46, 70, 50, kBottom), 34,
                                 TextAnchor::MiddleCenter, kAccent);
    gear.fontStyle = platform::FontStyle::Bold;
    AddSlideIn(rpm, {rpm.anchoredPosition.x, kParkedY});
}

// A radial gauge: the fill of "Radial" is the state (fuel level, truck condition); its siblings
// are the warning bubble "Message" (with "Image/Text") and the button offered when it runs out.
void BuildGauge(Transform& dash, const char* name, float x, Icon icon, Color fill,
                const char* captionKey, const char* failure, Icon failureIcon) {
    RectTransform& gauge = Node(dash, name, At(x, 170, 150, 150, kBottom));
    Picture(gauge.transform(), "Back", At(0, 0, 150, 150), sprites::Ring(0.24f),
            Color::FromBytes(255, 255, 255, 40));
    Image& radial =
        Picture(gauge.transform(), "Radial", At(0, 0, 150, 150), sprites::Ring(0.24f), fill);
    radial.type = platform::ImageType::Filled;
    radial.fillMethod = platform::FillMethod::Radial360;
    radial.fillOrigin = platform::fill_origin::Radial360Bottom;
    radial.fillClockwise = true;
    Picture(gauge.transform(), "Icon", At(0, 0, 62, 62), sprites::IconSprite(icon), kText);
    // The caption sits low, over the road: a glass pill keeps it readable on bright markings.
    Image& captionBack =
        Panel(gauge.transform(), "CaptionBack", At(0, -92, 136, 26), kGlass, sprites::Rounded(13));
    captionBack.raycastTarget = false;
    KeyLabel(gauge.transform(), "Caption", captionKey, At(0, -92, 230, 28), 22,
             TextAnchor::MiddleCenter, kDim);

    RectTransform& message = Node(gauge.transform(), "Message", At(0, 132, 330, 86));
    Image& bubble =
        Picture(message.transform(), "Image", At(0, 0, 330, 86), sprites::Rounded(20), kWarning);
    Label(bubble.transform(), "Text", At(0, 0, 310, 80), 28);
    message.gameObject().SetActive(false);

    Image& button =
        Panel(gauge.transform(), failure, At(0, 0, 150, 150), kWarning, sprites::Circle());
    button.gameObject().AddComponent<platform::Button>();
    Picture(button.transform(), "Icon", At(0, 0, 76, 76), sprites::IconSprite(failureIcon), kText);
    Send(button.gameObject(), kDashboard, "OnClick", failure);
    button.gameObject().SetActive(false);
    AddPopIn(gauge.gameObject());
}

void BuildNavStrip(Transform& dash) {
    Image& nav = Panel(dash, "Nav", At(0, 350, 360, 50, kBottom), kGlass, sprites::Rounded(25));
    nav.raycastTarget = false;
    RectTransform& text = Fill(nav.transform(), "Text");
    KeyLabel(text.transform(), "Caption", "KmLeft", At(-70, 0, 190, 44), 24, TextAnchor::MiddleLeft,
             kDim);
    platform::Text& left =
        Label(text.transform(), "KmLeft", At(95, 0, 150, 44), 28, TextAnchor::MiddleRight);
    left.fontStyle = platform::FontStyle::Bold;
    AddSlideIn(*nav.rectTransform(), {0, kParkedY});

    // The route progress bar, along the strip's lower edge; empty until a route is laid.
    Image& bar = Picture(dash, "NavPercentage", At(0, 329, 320, 6, kBottom), nullptr, kAccent);
    bar.type = platform::ImageType::Filled;
    bar.fillMethod = platform::FillMethod::Horizontal;
    bar.fillOrigin = platform::fill_origin::Left;
    bar.SetFillAmount(0);
    AddPopIn(bar.gameObject());
}

void BuildBottomStrip(Transform& dash) {
    Image& bg =
        Panel(dash, "BottomBg", At(0, 0, 800, 60, kBottom, kBottom), kGlass, sprites::Rounded(18));
    bg.raycastTarget = false;
    Label(bg.transform(), "CurrentJob", At(18, 30, 270, 56, kBottomLeft, kLeft), 24,
          TextAnchor::MiddleLeft);
    Image& cargo = Picture(bg.transform(), "CargoDamage", At(152, 30, 290, 50, kBottomLeft),
                           sprites::Rounded(14), kWarning);
    KeyLabel(cargo.transform(), "Text", "CargoDamaged", At(0, 0, 280, 48), 26);
    cargo.gameObject().SetActive(false);
    // The right part of the strip; the cabin view widens it to the left.
    RectTransform& right = Node(bg.transform(), "Right", At(492, 30, 400, 60, kBottomLeft));
    Picture(right.transform(), "Clock", At(-150, 0, 34, 34, kRight),
            sprites::IconSprite(Icon::Clock), kDim);
    Label(right.transform(), "Hour", At(-14, 0, 110, 56, kRight, kRight), 30,
          TextAnchor::MiddleRight);
    AddSlideIn(*bg.rectTransform(), {0, kParkedY});
}

// The cabin view's strip: the dashboard of the cab shows the needles, this the numbers.
void BuildCabinStrip(Transform& dash) {
    Image& strip =
        Panel(dash, "InCam", At(0, 70, 620, 100, kBottom, kBottom), kGlass, sprites::Rounded(24));
    strip.raycastTarget = false;
    platform::Text& speed =
        Label(strip.transform(), "Speed", At(-200, 0, 180, 90), 64, TextAnchor::MiddleRight);
    speed.fontStyle = platform::FontStyle::Bold;
    platform::Text& gear =
        Label(strip.transform(), "Gear", At(-60, 0, 80, 60), 36, TextAnchor::MiddleCenter, kAccent);
    gear.fontStyle = platform::FontStyle::Bold;
    KeyLabel(strip.transform(), "Caption", "KmLeft", At(90, 18, 200, 36), 22,
             TextAnchor::MiddleLeft, kDim);
    Label(strip.transform(), "KmLeft", At(150, -18, 320, 40), 30, TextAnchor::MiddleLeft);
    strip.gameObject().SetActive(false);
}

// A dashboard button at the top right: the icon is the button's own image.
platform::Button& TopButton(Transform& dash, const char* name, Icon icon, float x,
                            const char* command) {
    platform::Button& button = IconButton(dash, name, icon, At(x, -90, 120, 120, kTopRight));
    Send(button.gameObject(), kDashboard, "OnClick", command);
    AddPopIn(button.gameObject());
    return button;
}

}  // namespace

void BuildDashboard(Transform& ui) {
    RectTransform& dash = Fill(ui, "DashBoard");
    BuildBottomStrip(dash.transform());
    BuildRpm(dash.transform());
    BuildCabinStrip(dash.transform());
    BuildNavStrip(dash.transform());
    BuildGauge(dash.transform(), "Fuel", -262, Icon::Fuel, kFuelColor, "Fuel", "FuelRunOut",
               Icon::Fuel);
    BuildGauge(dash.transform(), "TruckDamage", 262, Icon::Engine, kConditionColor,
               "TruckCondition", "Wreck", Icon::Wrench);
    // The turn-signal lamps: dark (white tint) until a signal lights them green.
    Picture(dash.transform(), "IndicatorLeft", At(-135, 278, 58, 42, kBottom),
            sprites::LampSprite(Icon::IndicatorLeft));
    Picture(dash.transform(), "IndicatorRight", At(135, 278, 58, 42, kBottom),
            sprites::LampSprite(Icon::IndicatorRight));

    platform::Button& camera =
        TopButton(dash.transform(), "Change Camera Button", Icon::Camera, -90, "Camera");
    // The dashboard writes the camera number here ("1/3").
    Label(camera.transform(), "Text", At(0, -80, 120, 34), 26);
    TopButton(dash.transform(), "Headlights Button", Icon::Headlights, -230, "Headlight");
    // The tow truck: road rescue.
    platform::Button& tow = IconButton(dash.transform(), "Tow Button", Icon::Rescue,
                                       At(-370, -90, 120, 120, kTopRight));
    Send(tow.gameObject(), paths::kRescueMenu, "ShowUI");
    AddPopIn(tow.gameObject());
}

}  // namespace fw::ui
