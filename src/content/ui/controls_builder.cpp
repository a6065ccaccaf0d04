// "UI/Controls": what the driver's hands work. Pedals, retarder, handbrake, gear lever and cruise
// control at the bottom right; the steering set of the chosen method at the bottom left (buttons,
// tilt or the wheel: one of the three groups is shown at a time). Held controls are HoldButtons
// the control component reads every frame; pressed ones send their command to the dashboard.
//
// Every control of the three steering groups and the pedal column is anchored to the bottom
// edge, so a height means the same in each; the groups cover "UI/Controls" exactly, so a control
// moved from one group to another keeps its place by taking over anchors and position. Nothing
// reaches higher than 450 above the bottom edge: the opening parks the controls 450 lower, out of
// sight (the coupling prompt excepted, which is hidden then).

#include "catalogue/scene_paths.h"
#include "content/ui/main_ui.h"
#include "content/ui/ui_kit.h"
#include "vehicle/dashboard_buttons.h"

namespace fw::ui {
namespace {

using platform::Image;
using platform::RectTransform;
using platform::Transform;
using sprites::Icon;

constexpr const char* kDashboard = paths::kDashboard;
constexpr Color kPedal = Color::FromBytes(226, 230, 236, 230);
constexpr Color kControlBack = Color::FromBytes(0, 0, 0, 110);
// The turn-signal buttons at rest, as the dashboard paints them when the signal goes out.
constexpr Color kSignalIdle = DashboardButtons::kSignalIdle;

// A held control whose first child is its picture (the brake's and the retarder's pictures are
// mirrored when the tilt set moves them to the left).
platform::HoldButton& Pedal(Transform& parent, const char* name, Icon icon, const Place& place,
                            bool backed) {
    Image& hit =
        Panel(parent, name, place, backed ? kControlBack : Color(0, 0, 0, 0), sprites::Rounded(26));
    Image& picture =
        Picture(hit.transform(), "Icon", At(0, 0, place.size.x - 16, place.size.y - 16),
                sprites::IconSprite(icon), kPedal);
    picture.preserveAspect = true;
    auto& button = hit.gameObject().AddComponent<platform::HoldButton>();
    // The picture shows the press; the invisible hit area keeps its colour.
    button.targetGraphic = &picture;
    return button;
}

platform::Button& SignalButton(Transform& parent, const char* name, Icon icon, const Place& place,
                               const char* command) {
    // The arrow is the button's own image: the dashboard colours it while the signal blinks. A
    // green lamp on a dark badge, unlike the white steering arrows, even while it is off.
    Image& arrow = Panel(parent, name, place, kSignalIdle, sprites::IconSprite(icon, true));
    arrow.preserveAspect = true;
    auto& button = arrow.gameObject().AddComponent<platform::Button>();
    Send(arrow.gameObject(), kDashboard, "OnClick", command);
    return button;
}

platform::Button& ChevronButton(Transform& parent, const char* name, Icon icon, const Place& place,
                                const char* command) {
    Image& back = Panel(parent, name, place, kControlBack, sprites::Rounded(22));
    Picture(back.transform(), "Icon", At(0, 0, place.size.y * 0.8f, place.size.y * 0.8f),
            sprites::IconSprite(icon), kPedal);
    auto& button = back.gameObject().AddComponent<platform::Button>();
    Send(back.gameObject(), kDashboard, "OnClick", command);
    return button;
}

void BuildPedalColumn(Transform& controls) {
    Pedal(controls, "Gas", Icon::GasPedal, At(-110, 160, 150, 240, kBottomRight), false);
    Pedal(controls, "Brake", Icon::BrakePedal, At(-300, 120, 190, 160, kBottomRight), false);
    Pedal(controls, "Retarder", Icon::Retarder, At(-300, 270, 150, 100, kBottomRight), true);
    Pedal(controls, "Handbrake", Icon::Handbrake, At(-300, 390, 130, 100, kBottomRight), true);

    // The automatic lever: the dashboard moves the knob "img" up (D) or down and turned over (R)
    // and writes the letter "Text" on it.
    Image& gear = Panel(controls, "Gear", At(-110, 365, 90, 150, kBottomRight), kControlBack,
                        sprites::Rounded(22));
    gear.gameObject().AddComponent<platform::Button>();
    Picture(gear.transform(), "Slot", At(0, 0, 10, 112), sprites::Rounded(5),
            Color::FromBytes(0, 0, 0, 200));
    Image& knob =
        Picture(gear.transform(), "img", At(1.5f, 11.3f, 72, 72), sprites::Rounded(16), kPedal);
    Picture(knob.transform(), "Arrow", At(0, 27, 26, 12), sprites::ArrowUp(),
            Color::FromBytes(20, 24, 30));
    platform::Text& letter =
        Label(gear.transform(), "Text", At(1.4f, 13.9f, 60, 40), 32,
              platform::TextAnchor::MiddleCenter, Color::FromBytes(20, 24, 30));
    letter.fontStyle = platform::FontStyle::Bold;
    // The lever starts in drive.
    letter.text = "D";
    Send(gear.gameObject(), kDashboard, "OnClick", "Gear");

    // The manual gears (shown instead of the lever with the manual gearbox): up above the
    // throttle, down by the brake; the control component moves "Down" with the steering method.
    RectTransform& manual = Node(controls, "ManualGear", At(-186, 100, 0, 0, kBottomRight));
    ChevronButton(manual.transform(), "Up", Icon::GearUp, At(76, 265, 140, 110), "GearUp");
    ChevronButton(manual.transform(), "Down", Icon::GearDown, At(-294.7f, 42.3f, 160, 85),
                  "GearDown");
    manual.gameObject().SetActive(false);

    // Cruise control: the icon child "CC" shows on, cancelled and idle.
    Image& cc = Panel(controls, "CC", At(-470, 390, 104, 104, kBottomRight), kControlBack,
                      sprites::Circle());
    cc.gameObject().AddComponent<platform::Button>();
    Picture(cc.transform(), "CC", At(0, 0, 70, 70), sprites::IconSprite(Icon::Cruise), kIconOff);
    Send(cc.gameObject(), kDashboard, "OnClick", "CC");
}

void BuildSteeringSets(Transform& controls) {
    // Steering buttons.
    RectTransform& buttons = Fill(controls, "Button");
    Image& left = Panel(buttons.transform(), "Left", At(130, 150, 190, 190, kBottomLeft),
                        kControlBack, sprites::Rounded(30));
    Picture(left.transform(), "Icon", At(0, 0, 120, 120), sprites::IconSprite(Icon::IndicatorLeft),
            kPedal);
    left.gameObject().AddComponent<platform::HoldButton>();
    Image& right = Panel(buttons.transform(), "Right", At(340, 150, 190, 190, kBottomLeft),
                         kControlBack, sprites::Rounded(30));
    Picture(right.transform(), "Icon", At(0, 0, 120, 120),
            sprites::IconSprite(Icon::IndicatorRight), kPedal);
    right.gameObject().AddComponent<platform::HoldButton>();
    SignalButton(buttons.transform(), "SignalLeft", Icon::IndicatorLeft,
                 At(100, 330, 110, 80, kBottomLeft), "LeftIndicator");
    HoldIcon(buttons.transform(), "Horn", Icon::Horn, At(235, 330, 104, 104, kBottomLeft));
    SignalButton(buttons.transform(), "SignalRight", Icon::IndicatorRight,
                 At(370, 330, 110, 80, kBottomLeft), "RightIndicator");

    // Tilt: the brake and retarder take the steering buttons' place on the left.
    RectTransform& tilt = Fill(controls, "Accelerometer");
    SignalButton(tilt.transform(), "SignalLeft", Icon::IndicatorLeft,
                 At(300, 110, 110, 80, kBottomLeft), "LeftIndicator");
    SignalButton(tilt.transform(), "SignalRight", Icon::IndicatorRight,
                 At(420, 110, 110, 80, kBottomLeft), "RightIndicator");
    HoldIcon(tilt.transform(), "Horn", Icon::Horn, At(360, 240, 104, 104, kBottomLeft));
    tilt.gameObject().SetActive(false);

    // The on-screen wheel (the wheel widget joins "Steering Wheel"), the horn beside it, so the
    // whole wheel turns under the finger.
    RectTransform& wheel = Fill(controls, "SteeeringWheel");
    Image& rim = Panel(wheel.transform(), "Steering Wheel", At(250, 250, 380, 380, kBottomLeft),
                       kPedal, sprites::IconSprite(Icon::SteeringWheel));
    rim.preserveAspect = true;
    HoldIcon(wheel.transform(), "Horn", Icon::Horn, At(505, 120, 100, 100, kBottomLeft));
    SignalButton(wheel.transform(), "SignalLeft", Icon::IndicatorLeft,
                 At(495, 400, 100, 76, kBottomLeft), "LeftIndicator");
    SignalButton(wheel.transform(), "SignalRight", Icon::IndicatorRight,
                 At(610, 400, 100, 76, kBottomLeft), "RightIndicator");
    wheel.gameObject().SetActive(false);
}

}  // namespace

void BuildControls(Transform& ui) {
    RectTransform& controls = Fill(ui, "Controls");
    BuildSteeringSets(controls.transform());
    BuildPedalColumn(controls.transform());

    platform::Button& couple =
        IconTextButton(controls.transform(), "ConnectTrailer", "ConnectTrailer", Icon::Coupling,
                       At(0, 440, 440, 100, kBottom), kAccent, 36);
    Send(couple.gameObject(), kDashboard, "OnClick", "ConnectTrailer");
    couple.gameObject().SetActive(false);

    AddSlideIn(controls, {0, -450});
}

}  // namespace fw::ui
