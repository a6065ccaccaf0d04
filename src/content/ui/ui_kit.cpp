/*
 * Builds the screens' elements in the current engine's scene, in layers: Node and Fill lay an
 * object out, Panel, Picture and Label put one graphic on it, and the buttons, choices and rows
 * add a control component. The functions return references into the scene, so callers adjust the
 * element in place. Send, ShowOnUse and HideOnUse attach a UiAction to a finished control, and the
 * two animation helpers take the current layout as the resting state, so both come after the
 * element is built and placed.
 */
#include "content/ui/ui_kit.h"

#include <memory>
#include <utility>

#include "content/ui/ui_action.h"
#include "platform/animation/animation.h"
#include "platform/core/scene.h"
#include "profile/localization_text.h"

namespace fw::ui {
namespace {

using platform::RectTransform;
using platform::Transform;

constexpr Color kChoiceOff = Color::FromBytes(52, 64, 78);
// The same values as kAccent, so a chosen option matches the slider fill and the level ring;
// change them together.
constexpr Color kChoiceOn = Color::FromBytes(255, 176, 32);
constexpr Color kTrack = Color::FromBytes(52, 64, 78);
// The opening brings the elements back briskly but visibly.
constexpr float kSlideSeconds = 0.45f;
constexpr float kPopSeconds = 0.35f;

// Both anchors go to one point, so the rect does not stretch with its parent and sizeDelta is its
// full size.
void Apply(RectTransform& rt, const Place& place) {
    rt.SetAnchors(place.anchor, place.anchor);
    rt.pivot = place.pivot;
    rt.anchoredPosition = place.pos;
    rt.sizeDelta = place.size;
}

void AddAction(platform::GameObject& control, UiAction::Kind kind, std::string target,
               std::string method, std::string argument) {
    // Awake looks only for the control and reads none of these fields, so they can be filled in
    // after the component is added. The Button, Toggle or Slider itself must already be on the
    // object.
    auto& action = control.AddComponent<UiAction>();
    action.kind = kind;
    action.target = std::move(target);
    action.method = std::move(method);
    action.argument = std::move(argument);
}

}  // namespace

RectTransform& Node(Transform& parent, std::string name, const Place& place) {
    RectTransform& rt =
        platform::CreateUiObject(platform::Engine::Current().scene(), std::move(name), &parent);
    Apply(rt, place);
    return rt;
}

RectTransform& Fill(Transform& parent, std::string name) {
    RectTransform& rt =
        platform::CreateUiObject(platform::Engine::Current().scene(), std::move(name), &parent);
    rt.Stretch();
    return rt;
}

platform::Image& Panel(Transform& parent, std::string name, const Place& place, Color color,
                       sprites::SpritePtr sprite) {
    auto& image = Node(parent, std::move(name), place).gameObject().AddComponent<platform::Image>();
    image.sprite = std::move(sprite);
    image.color = color;
    return image;
}

platform::Image& Picture(Transform& parent, std::string name, const Place& place,
                         sprites::SpritePtr sprite, Color color) {
    platform::Image& image = Panel(parent, std::move(name), place, color, std::move(sprite));
    image.raycastTarget = false;
    return image;
}

platform::Text& Label(Transform& parent, std::string name, const Place& place, int fontSize,
                      platform::TextAnchor alignment, Color color) {
    auto& text = Node(parent, std::move(name), place).gameObject().AddComponent<platform::Text>();
    text.fontSize = fontSize;
    text.alignment = alignment;
    text.color = color;
    text.raycastTarget = false;
    return text;
}

platform::Text& KeyLabel(Transform& parent, std::string name, std::string key, const Place& place,
                         int fontSize, platform::TextAnchor alignment, Color color) {
    platform::Text& text = Label(parent, std::move(name), place, fontSize, alignment, color);
    text.gameObject().AddComponent<LocalizationText>().key = std::move(key);
    return text;
}

namespace {
// A rounded button and its child "Text", the label laid over `text` (in the button's own space).
platform::Button& LabelledButton(Transform& parent, std::string name, std::string key,
                                 const Place& place, Color color, int fontSize, const Place& text) {
    platform::Image& bg = Panel(parent, std::move(name), place, color, sprites::Rounded(20));
    auto& button = bg.gameObject().AddComponent<platform::Button>();
    // An empty key adds no LocalizationText, which leaves the child's text to whoever holds the
    // button.
    if (key.empty())
        Label(bg.transform(), "Text", text, fontSize);
    else
        KeyLabel(bg.transform(), "Text", std::move(key), text, fontSize);
    return button;
}
}  // namespace

platform::Button& TextButton(Transform& parent, std::string name, std::string key,
                             const Place& place, Color color, int fontSize) {
    return LabelledButton(parent, std::move(name), std::move(key), place, color, fontSize,
                          At(0, 0, place.size.x - 16, place.size.y));
}

platform::Button& IconTextButton(Transform& parent, std::string name, std::string key,
                                 sprites::Icon icon, const Place& place, Color color,
                                 int fontSize) {
    // The icon is 62 percent of the height and the label takes what remains. In a 400 by 100
    // button the icon is 62 wide and runs from 20 to 82, measured from the left edge. The label is
    // 400 - 62 - 40 = 298 wide and shifted right by 31, so it runs from 82 to 380 and leaves a
    // margin of 20 at the right too.
    const float iconSize = place.size.y * 0.62f;
    platform::Button& button =
        LabelledButton(parent, std::move(name), std::move(key), place, color, fontSize,
                       At(iconSize * 0.5f, 0, place.size.x - iconSize - 40, place.size.y));
    Picture(button.transform(), "Icon", At(20 + iconSize * 0.5f, 0, iconSize, iconSize, kLeft),
            sprites::IconSprite(icon));
    return button;
}

platform::Button& IconButton(Transform& parent, std::string name, sprites::Icon icon,
                             const Place& place) {
    // The object has one image, which is both the icon and the area that catches the press, so it
    // is made with Panel and not Picture.
    platform::Image& image =
        Panel(parent, std::move(name), place, kIconOff, sprites::IconSprite(icon, true));
    image.preserveAspect = true;
    return image.gameObject().AddComponent<platform::Button>();
}

platform::HoldButton& HoldIcon(Transform& parent, std::string name, sprites::Icon icon,
                               const Place& place, bool disc) {
    platform::Image& image =
        Panel(parent, std::move(name), place, Color::FromBytes(235, 238, 242, 215),
              sprites::IconSprite(icon, disc));
    image.preserveAspect = true;
    return image.gameObject().AddComponent<platform::HoldButton>();
}

platform::Toggle& Choice(Transform& parent, std::string name, std::string key, const Place& place,
                         platform::ToggleGroup& group, std::string text) {
    platform::Image& bg = Panel(parent, std::move(name), place, kChoiceOff, sprites::Rounded(18));
    platform::Image& check =
        Picture(bg.transform(), "Checkmark", At(0, 0, place.size.x, place.size.y),
                sprites::Rounded(18), kChoiceOn);
    const Place label = At(0, 0, place.size.x - 12, place.size.y);
    if (key.empty())
        Label(bg.transform(), "Label", label, 32).text = std::move(text);
    else
        KeyLabel(bg.transform(), "Label", std::move(key), label, 32);
    auto& toggle = bg.gameObject().AddComponent<platform::Toggle>();
    toggle.graphic = &check;
    // Off until the panel shows the stored setting: no option claims to be chosen before that.
    toggle.SetIsOnWithoutNotify(false);
    check.SetEnabled(false);
    // Joined last, with the toggle already off, so no option enters the group as the chosen one.
    toggle.SetGroup(&group);
    return toggle;
}

platform::ToggleGroup& ChoiceRow(Transform& parent, std::string name, std::string captionKey,
                                 Vec2 pos, std::initializer_list<Option> options) {
    RectTransform& row = Node(parent, std::move(name), At(pos.x, pos.y, 1100, 84));
    KeyLabel(row.transform(), "Caption", std::move(captionKey), At(-390, 0, 300, 84), 34,
             platform::TextAnchor::MiddleLeft);
    auto& group = row.gameObject().AddComponent<platform::ToggleGroup>();
    // A radio row: one option on once the panel has shown the stored setting.
    group.allowSwitchOff = false;
    // Options are 200 wide and their centres 220 apart. Three of them sit at -120, 100 and 320 and
    // span -220 to 420, clear of the caption, which ends at -240. The row reaches 550 from its
    // centre, so a fourth option at 540 would stick out by 90.
    float x = -120;
    for (const Option& option : options) {
        Choice(row.transform(), option.name, option.key, At(x, 0, 200, 72), group, option.text);
        x += 220;
    }
    return group;
}

platform::Slider& SliderRow(Transform& parent, std::string name, std::string captionKey, Vec2 pos) {
    RectTransform& row = Node(parent, std::move(name), At(pos.x, pos.y, 1100, 84));
    KeyLabel(row.transform(), "Caption", std::move(captionKey), At(-390, 0, 300, 84), 34,
             platform::TextAnchor::MiddleLeft);
    // The track spans -190 to 430 in the row, beginning 50 to the right of the caption's end. It
    // is a Panel, so it catches the finger itself, while the fill and the handle are Pictures that
    // let the touch through to it.
    platform::Image& track =
        Panel(row.transform(), "Slider", At(120, 0, 620, 26), kTrack, sprites::Rounded(13));
    auto& slider = track.gameObject().AddComponent<platform::Slider>();
    RectTransform& area = Fill(track.transform(), "Fill Area");
    platform::Image& fill =
        Picture(area.transform(), "Fill", At(0, 0, 0, 0), sprites::Rounded(13), kAccent);
    fill.rectTransform()->Stretch();
    RectTransform& handleArea = Fill(track.transform(), "Handle Slide Area");
    platform::Image& handle =
        Picture(handleArea.transform(), "Handle", At(0, 0, 54, 30), sprites::Circle(), kText);
    slider.fillRect = fill.rectTransform();
    slider.handleRect = handle.rectTransform();
    slider.SetValueWithoutNotify(0);
    return slider;
}

RectTransform& ScrollList(Transform& parent, const Place& place) {
    platform::Image& view =
        Panel(parent, "ScrollView", place, Color::FromBytes(0, 0, 0, 60), sprites::Rounded(16));
    auto& scroll = view.gameObject().AddComponent<platform::ScrollRect>();
    scroll.horizontal = false;
    RectTransform& viewport = Fill(view.transform(), "Viewport");
    viewport.gameObject().AddComponent<platform::RectMask>();
    RectTransform& content = Fill(viewport.transform(), "Content");
    // Anchored across the viewport's top edge with the pivot in the top left corner, so the list
    // grows downwards as its height increases. sizeDelta is added to the anchored span: the width
    // is the viewport's plus 1, and the height is 0 until whoever adds the items sets it.
    content.SetAnchors({0, 1}, {1, 1});
    content.pivot = {0, 1};
    content.sizeDelta = {1, 0};
    scroll.content = &content;
    scroll.viewport = &viewport;
    return content;
}

void Send(platform::GameObject& control, std::string target, std::string method,
          std::string argument) {
    AddAction(control, UiAction::Kind::Message, std::move(target), std::move(method),
              std::move(argument));
}

void ShowOnUse(platform::GameObject& control, std::string target) {
    AddAction(control, UiAction::Kind::Show, std::move(target), {}, {});
}

void HideOnUse(platform::GameObject& control, std::string target) {
    AddAction(control, UiAction::Kind::Hide, std::move(target), {}, {});
}

void AddSlideIn(RectTransform& rect, Vec2 hiddenPos) {
    // Taken at the time of the call, so the rect must already stand where it should end up; moving
    // it away comes afterwards.
    const Vec2 home = rect.anchoredPosition;
    auto clip = std::make_shared<platform::AnimationClip>("SlideIn");
    clip->AddCurve({}, platform::AnimatedProperty::AnchoredPosition,
                   {{0, {hiddenPos.x, hiddenPos.y, 0}}, {kSlideSeconds, {home.x, home.y, 0}}},
                   platform::Interpolation::Ease);
    rect.gameObject().AddComponent<platform::Animation>().AddClip(std::move(clip));
}

void AddPopIn(platform::GameObject& object) {
    // Read before the object is hidden: with the scale already at 0, all three keys would be 0 and
    // nothing would appear.
    const platform::Vec3 home = object.transform().localScale();
    auto clip = std::make_shared<platform::AnimationClip>("PopIn");
    // Grows from nothing to 12 percent too large at 0.245 s, then settles at the original scale at
    // 0.35 s. The keys are multiples of the scale found, so an object laid out at scale 2 peaks at
    // 2.24.
    clip->AddCurve({}, platform::AnimatedProperty::LocalScale,
                   {{0, {0, 0, 0}}, {kPopSeconds * 0.7f, home * 1.12f}, {kPopSeconds, home}},
                   platform::Interpolation::Ease);
    object.AddComponent<platform::Animation>().AddClip(std::move(clip));
}

platform::RectTransform& LevelRing(platform::Transform& parent, const Place& place, float ringWidth,
                                   float pictureSize) {
    platform::RectTransform& logo = Node(parent, "Logo", place);
    const Place whole = At(0, 0, place.size.x, place.size.y);
    platform::Image& ring =
        Picture(logo.transform(), "Ring", whole, sprites::Ring(ringWidth), kAccent);
    // Filled radially from the top, so the fill amount, 0 to 1, is the part of the ring that is
    // drawn. It starts empty, and whoever shows the level raises it.
    ring.type = platform::ImageType::Filled;
    ring.fillMethod = platform::FillMethod::Radial360;
    ring.fillOrigin = platform::fill_origin::Radial360Top;
    ring.SetFillAmount(0);
    const Place picture = At(0, 0, pictureSize, pictureSize);
    platform::RectTransform& mask = Node(logo.transform(), "Mask", picture);
    mask.gameObject().AddComponent<platform::RectMask>();
    // Both the badge and this picture are named Logo, so a lookup has to tell them apart by path.
    Picture(mask.transform(), "Logo", picture, sprites::IconSprite(sprites::Icon::Truck, true));
    return logo;
}

}  // namespace fw::ui
