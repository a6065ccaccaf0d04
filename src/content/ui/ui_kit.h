#pragma once
// The building blocks of the main scene's screens: laid-out nodes, panels, labels, buttons,
// choices, sliders and lists in the game's look, made in the running scene. Labels and pictures do
// not catch fingers unless asked to, so a caption never steals a press from the control under it.

#include <initializer_list>
#include <string>

#include "content/sprites.h"
#include "platform/base/math.h"
#include "platform/ui/ui.h"

namespace fw::platform {
class Transform;
class GameObject;
}  // namespace fw::platform

namespace fw::ui {

using platform::Color;
using platform::Vec2;

/// Anchor points in the parent's rect.
inline constexpr Vec2 kCenter{0.5f, 0.5f};
inline constexpr Vec2 kBottom{0.5f, 0.f};
inline constexpr Vec2 kTop{0.5f, 1.f};
inline constexpr Vec2 kLeft{0.f, 0.5f};
inline constexpr Vec2 kRight{1.f, 0.5f};
inline constexpr Vec2 kBottomLeft{0.f, 0.f};
inline constexpr Vec2 kBottomRight{1.f, 0.f};
inline constexpr Vec2 kTopLeft{0.f, 1.f};
inline constexpr Vec2 kTopRight{1.f, 1.f};

/// The look.
inline constexpr Color kText = Color::FromBytes(236, 240, 244);
inline constexpr Color kDim = Color::FromBytes(170, 180, 190);
inline constexpr Color kAccent = Color::FromBytes(255, 176, 32);
inline constexpr Color kPanel = Color::FromBytes(16, 22, 30, 225);
inline constexpr Color kCard = Color::FromBytes(34, 44, 56, 235);
inline constexpr Color kGlass = Color::FromBytes(0, 0, 0, 140);
inline constexpr Color kGo = Color::FromBytes(46, 160, 67);
inline constexpr Color kStop = Color::FromBytes(190, 58, 50);
inline constexpr Color kNeutral = Color::FromBytes(58, 72, 88);
/// The dashboard icon colour of a switch that is off (the game's own "off" colour).
inline constexpr Color kIconOff = Color::FromBytes(255, 255, 255, 200);

/// Where an object sits in its parent: the pivot `pos` away from the anchor point.
struct Place {
    Vec2 pos{0, 0};
    Vec2 size{100, 100};
    Vec2 anchor = kCenter;
    Vec2 pivot = kCenter;
};
inline Place At(float x, float y, float w, float h, Vec2 anchor = kCenter, Vec2 pivot = kCenter) {
    return {{x, y}, {w, h}, anchor, pivot};
}

/// A laid-out object.
platform::RectTransform& Node(platform::Transform& parent, std::string name, const Place& place);
/// An object covering its parent.
platform::RectTransform& Fill(platform::Transform& parent, std::string name);
/// A coloured shape that catches fingers (backgrounds of windows and cards).
platform::Image& Panel(platform::Transform& parent, std::string name, const Place& place,
                       Color color, sprites::SpritePtr sprite = sprites::Rounded(22));
/// A picture that lets fingers through.
platform::Image& Picture(platform::Transform& parent, std::string name, const Place& place,
                         sprites::SpritePtr sprite, Color color = {1, 1, 1, 1});
/// A label whose text code sets (empty until then).
platform::Text& Label(platform::Transform& parent, std::string name, const Place& place,
                      int fontSize,
                      platform::TextAnchor alignment = platform::TextAnchor::MiddleCenter,
                      Color color = kText);
/// A fixed label: the dictionary text of `key` in the current language.
platform::Text& KeyLabel(platform::Transform& parent, std::string name, std::string key,
                         const Place& place, int fontSize,
                         platform::TextAnchor alignment = platform::TextAnchor::MiddleCenter,
                         Color color = kText);

/// A rounded button with a child "Text": a fixed label of `key`, or (empty key) one code fills.
platform::Button& TextButton(platform::Transform& parent, std::string name, std::string key,
                             const Place& place, Color color, int fontSize = 36);
/// A text button with an icon at its left end.
platform::Button& IconTextButton(platform::Transform& parent, std::string name, std::string key,
                                 sprites::Icon icon, const Place& place, Color color,
                                 int fontSize = 36);
/// A round button showing an icon on a dark badge; its own image is the icon.
platform::Button& IconButton(platform::Transform& parent, std::string name, sprites::Icon icon,
                             const Place& place);
/// A control held with a finger, showing an icon (pedals, steering, horn).
platform::HoldButton& HoldIcon(platform::Transform& parent, std::string name, sprites::Icon icon,
                               const Place& place, bool disc = true);

/// One option of a group: a rounded switch with a label, lit while on. The label is the
/// dictionary text of `key`, or `text` as it is when there is no key (numbers).
platform::Toggle& Choice(platform::Transform& parent, std::string name, std::string key,
                         const Place& place, platform::ToggleGroup& group, std::string text = {});
/// One option of a ChoiceRow: its object name, and its label's key (or plain text).
struct Option {
    const char* name;
    const char* key;
    const char* text = "";
};
/// A captioned row of options of which one is on, as a radio group: "name/<option name>".
/// No option is on until the game shows the stored setting.
platform::ToggleGroup& ChoiceRow(platform::Transform& parent, std::string name,
                                 std::string captionKey, Vec2 pos,
                                 std::initializer_list<Option> options);
/// A captioned row with a horizontal slider "name/Slider" (its fill and handle inside).
platform::Slider& SliderRow(platform::Transform& parent, std::string name, std::string captionKey,
                            Vec2 pos);

/// A vertical list: "ScrollView/Viewport/Content", the content anchored to the top.
platform::RectTransform& ScrollList(platform::Transform& parent, const Place& place);

/// The player's level badge: "Logo" holding an empty radial "Ring" (the experience towards the
/// next level) around the truck picture "Mask/Logo".
platform::RectTransform& LevelRing(platform::Transform& parent, const Place& place, float ringWidth,
                                   float pictureSize);

/// Sends `method(argument)` to the object at `target` (empty: the control itself) when used.
void Send(platform::GameObject& control, std::string target, std::string method,
          std::string argument = {});
/// Shows / hides the object at `target` when used.
void ShowOnUse(platform::GameObject& control, std::string target);
void HideOnUse(platform::GameObject& control, std::string target);

/// The slide-in the opening plays when the engine starts: from `hiddenPos` back to where the
/// object is laid out now.
void AddSlideIn(platform::RectTransform& rect, Vec2 hiddenPos);
/// The pop-in of an element hidden at scale 0.
void AddPopIn(platform::GameObject& object);

}  // namespace fw::ui
