// Interim: this welcome scene stands in for the front end's until that lands, and is then dropped.

#include "content/interim_welcome_scene.h"

#include <memory>

#include "platform/core/scene.h"
#include "platform/ui/ui.h"
#include "profile/localization_text.h"
#include "profile/prefs.h"
#include "services/button_mgr.h"
#include "services/constant.h"
#include "services/music_manager.h"

namespace fw {
namespace {
using platform::Color;
using platform::RectTransform;
using platform::Vec2;

constexpr Color kText = Color::FromBytes(235, 240, 245);

std::shared_ptr<platform::Sprite> Rounded(float radius) {
    return std::make_shared<platform::Sprite>(platform::Sprite{
        .name = "rounded", .shape = platform::SpriteShape::RoundedRect, .radius = radius});
}

RectTransform& Node(platform::World& world, const char* name, platform::Transform& parent,
                    Vec2 position, Vec2 size) {
    RectTransform& rt = platform::CreateUiObject(world, name, &parent);
    rt.anchoredPosition = position;
    rt.sizeDelta = size;
    return rt;
}

// Returns the Text and not its RectTransform, so that callers can set the text directly or reach
// the object to add a LocalizationText.
platform::Text& Label(platform::World& world, const char* name, platform::Transform& parent,
                      Vec2 position, Vec2 size, int fontSize) {
    auto& text =
        Node(world, name, parent, position, size).gameObject().AddComponent<platform::Text>();
    text.fontSize = fontSize;
    text.alignment = platform::TextAnchor::MiddleCenter;
    text.color = kText;
    return text;
}

// A button with a dictionary label as its child "Text".
platform::Button& Button(platform::World& world, const char* name, platform::Transform& parent,
                         Vec2 position, Vec2 size, const char* key, Color color,
                         int fontSize = 40) {
    RectTransform& rt = Node(world, name, parent, position, size);
    auto& image = rt.gameObject().AddComponent<platform::Image>();
    image.sprite = Rounded(18);
    image.color = color;
    auto& button = rt.gameObject().AddComponent<platform::Button>();
    platform::Text& label = Label(world, "Text", rt.transform(), {0, 0}, size, fontSize);
    label.gameObject().AddComponent<LocalizationText>().key = key;
    // The label is as large as the button and lies over it; it lets clicks through to the button's
    // own image.
    label.raycastTarget = false;
    return button;
}

// A channel button; `click` is its click operation, none for the buttons that only inform.
void ChannelButton(platform::World& world, const char* name, platform::Transform& parent, float x,
                   const char* key, ButtonMgr::BTN kind, void (ButtonMgr::*click)() = nullptr) {
    platform::Button& button =
        Button(world, name, parent, {x, 0}, {250, 80}, key, Color::FromBytes(52, 73, 94), 30);
    auto& mgr = button.gameObject().AddComponent<ButtonMgr>();
    // This `name` is the component's BTN value, which tells it which button it sits on; it is not
    // the object's name.
    mgr.name = kind;
    // The AGE button alone gets a child "img", 80 by 80 at its middle; its Image has no sprite set
    // here.
    if (kind == ButtonMgr::BTN::AGE)
        Node(world, "img", button.transform(), {0, 0}, {80, 80})
            .gameObject()
            .AddComponent<platform::Image>();
    // Without a `click` no listener is added, so pressing the button calls nothing from here. The
    // listener holds a Ref and tests it at each press: once the ButtonMgr is gone, the press does
    // nothing.
    if (click)
        button.onClick.AddListener([target = platform::Ref<ButtonMgr>(&mgr), click] {
            if (ButtonMgr* m = target.get()) (m->*click)();
        });
}

// The two buttons lie on the same spot, x = 120, so whichever is shown covers the other's place.
// The MusicManager on the row is given both objects, and both buttons report back to it through
// setMusic.
void SoundSwitch(platform::World& world, platform::Transform& parent) {
    RectTransform& sound = Node(world, "Sound", parent, {0, -430}, {600, 90});
    Label(world, "Label", sound.transform(), {-150, 0}, {260, 80}, 36)
        .gameObject()
        .AddComponent<LocalizationText>()
        .key = "Sound";
    auto& music = sound.gameObject().AddComponent<MusicManager>();
    platform::Button& on = Button(world, "On", sound.transform(), {120, 0}, {200, 80}, "SoundOn",
                                  Color::FromBytes(46, 160, 67), 34);
    platform::Button& off = Button(world, "Off", sound.transform(), {120, 0}, {200, 80}, "SoundOff",
                                   Color::FromBytes(150, 60, 60), 34);
    music.music_on = &on.gameObject();
    music.music_off = &off.gameObject();
    // Both listeners take a copy of this function, and each copy checks that the MusicManager
    // still exists before it calls it.
    auto set = [target = platform::Ref<MusicManager>(&music)](int num) {
        if (MusicManager* m = target.get()) m->setMusic(num);
    };
    // "On" passes 0 and "Off" passes 1, the reverse of the usual reading of a flag; swapping the
    // numbers would swap what the two buttons do.
    on.onClick.AddListener([set] { set(0); });
    off.onClick.AddListener([set] { set(1); });
}

void BuildWelcome() {
    platform::World& world = platform::Engine::Current().scene();
    // Made before the rest, since the build ends with a call through Constant::instance().
    world.Create("Constant").AddComponent<Constant>();

    RectTransform& ui = platform::CreateUiObject(world, "UI", nullptr);
    ui.gameObject().AddComponent<platform::Canvas>();
    // The zero size is only a start value: Stretch() then fits the background to the canvas.
    RectTransform& bg = Node(world, "Background", ui.transform(), {0, 0}, {0, 0});
    bg.Stretch();
    bg.gameObject().AddComponent<platform::Image>().color = Color::FromBytes(24, 38, 58);

    RectTransform& header = Node(world, "Header", ui.transform(), {0, 380}, {1200, 200});
    RectTransform& profile = Node(world, "Profile", header.transform(), {0, 0}, {900, 180});
    auto& box = profile.gameObject().AddComponent<platform::Image>();
    box.sprite = Rounded(24);
    box.color = Color::FromBytes(0, 0, 0, 120);
    Label(world, "Driver", profile.transform(), {0, 45}, {860, 60}, 36)
        .gameObject()
        .AddComponent<LocalizationText>()
        .key = "Driver";
    platform::Text& name = Label(world, "Name", profile.transform(), {0, -30}, {860, 80}, 60);
    // The name is typed by the player: shown as typed, never read as markup.
    name.richText = false;
    // Read once, as the scene is built; nothing here refreshes it if the stored name changes while
    // the scene is open.
    name.text = Prefs::Player();

    Button(world, "Play", ui.transform(), {0, 40}, {520, 150}, "Play",
           Color::FromBytes(46, 160, 67), 64)
        .onClick.AddListener([] { platform::Scenes().LoadScene("Main"); });

    // Seven buttons of width 250 stand 270 apart, which leaves gaps of 20. The outer ones are
    // centred at -810 and 810 and reach to -935 and 935, just inside the row's half width of 950;
    // an eighth needs a new spacing.
    RectTransform& row = Node(world, "Channel", ui.transform(), {0, -300}, {1900, 90});
    using BTN = ButtonMgr::BTN;
    ChannelButton(world, "Exit", row.transform(), -810, "Exit", BTN::EXIT, &ButtonMgr::exit);
    ChannelButton(world, "Privacy", row.transform(), -540, "Privacy", BTN::YINSI,
                  &ButtonMgr::clickYS);
    ChannelButton(world, "MoreGames", row.transform(), -270, "MoreGames", BTN::MOREGAME,
                  &ButtonMgr::more);
    // This button and "Age" pass no click operation, so they only show their label.
    ChannelButton(world, "CustomerService", row.transform(), 0, "CustomerService", BTN::KEFU);
    ChannelButton(world, "Age", row.transform(), 270, "AgeRating", BTN::AGE);
    ChannelButton(world, "Language", row.transform(), 540, "Language", BTN::LANG,
                  &ButtonMgr::changeLang);
    ChannelButton(world, "Video", row.transform(), 810, "WatchVideo", BTN::REWARD,
                  &ButtonMgr::clickReward);
    SoundSwitch(world, ui.transform());

    // Comes last, when the buttons, the sound switch and the player's name are in place, so
    // whatever reacts to the state finds a complete scene.
    Constant::instance().changeState(1);
}

}  // namespace

// Only stores the builder; the objects are made when the scene is loaded. InstallBootHook leaves a
// registered "Welcome" alone, so calling this before it keeps this scene, and calling it
// afterwards replaces the one registered there.
void RegisterInterimWelcomeScene() {
    platform::SceneManager::Register(kInterimWelcome, BuildWelcome);
}

}  // namespace fw
