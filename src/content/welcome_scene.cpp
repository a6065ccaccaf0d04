/*
 * Builds the welcome scene in code: a small 3D showroom rendered into a texture, and the menu
 * canvas that shows this texture behind its panels. BuildWelcome makes the showroom first, since
 * the leaderboard panel needs its WelcomeInit and the canvas its picture. The buttons hold little
 * logic of their own: most pass the tap to a component such as WelcomeButtons, ButtonMgr or
 * MusicManager. Panels are reached by scene path or by a guarded reference, so node names matter:
 * renaming one can break a lookup.
 */
#include "content/welcome_scene.h"

#include <fmt/format.h>

#include <memory>
#include <string>
#include <vector>

#include "catalogue/scene_paths.h"
#include "content/sprites.h"
#include "content/ui/ui_kit.h"
#include "content/world/mesh_builder.h"
#include "frontend/move_road.h"
#include "frontend/welcome_buttons.h"
#include "frontend/welcome_init.h"
#include "platform/animation/animation.h"
#include "platform/core/layers.h"
#include "platform/core/lookup.h"
#include "platform/core/scene.h"
#include "platform/render/rendering.h"
#include "platform/store/prefs_store.h"
#include "platform/ui/ui.h"
#include "profile/localization_text.h"
#include "profile/prefs.h"
#include "scene/truck_outfit.h"
#include "services/button_mgr.h"
#include "services/constant.h"
#include "services/music_manager.h"

namespace fw {
namespace {

using platform::Color;
using platform::GameObject;
using platform::RectTransform;
using platform::Transform;
using platform::Vec3;
using ui::At;

// The showroom picture: half the screen's size, without the header's and the buttons' bands.
constexpr int kPictureWidth = 960, kPictureHeight = 420;
// The road: two lanes, the truck in the right one (x 0), overtaking cars in the left (x -4).
constexpr float kRoadCentre = -2, kRoadWidth = 9, kPieceLength = 83;
// Scroll speeds: the road and the trees pass at about 80 km/h, the mountains far slower.
constexpr float kRoadSpeed = 22, kMountainSpeed = 2.5f, kTreeSpeed = 22;
// One turn of a wheel, seconds: as fast as reads, not as fast as the road.
constexpr float kSpinSeconds = 0.45f;
// Jobs completed before the rating prompt asks.
constexpr int kJobsBeforeVote = 3;

constexpr Color kSky = Color::FromBytes(128, 176, 222);
constexpr Color kGrass = Color::FromBytes(92, 140, 70);
constexpr Color kAsphalt = Color::FromBytes(58, 60, 64);
constexpr Color kPaint = Color::FromBytes(236, 236, 228);
constexpr Color kRock = Color::FromBytes(112, 118, 132);
constexpr Color kSnow = Color::FromBytes(236, 240, 246);
constexpr Color kLeaves = Color::FromBytes(46, 104, 58);
constexpr Color kTrunk = Color::FromBytes(96, 70, 48);

// No colour is set on the material. The colours go into the meshes as they are built, which lets
// one material serve grass, rock, leaves and cars alike.
std::shared_ptr<platform::Material> Lit(const char* name) {
    return std::make_shared<platform::Material>(platform::Shader::Find("Standard"), name);
}

// The position is relative to the parent. Objects made here cast no shadows, although the
// showroom's sun has hard shadows on.
GameObject& Scenery(Transform& parent, std::string name, const Vec3& at,
                    std::shared_ptr<platform::Mesh> mesh,
                    const std::shared_ptr<platform::Material>& material) {
    GameObject& o = platform::NewObject(std::move(name), &parent);
    o.transform().SetLocalPosition(at);
    o.AddComponent<platform::MeshFilter>(std::move(mesh));
    auto& r = o.AddComponent<platform::MeshRenderer>(material);
    r.castShadows = false;
    return o;
}

// A piece has its origin in the middle and is laid every 83 units. The tops rise in steps, grass
// at -0.01, asphalt at 0.02 and paint at 0.04, so no layer shares a plane with the one beneath and
// flickers. Grass and asphalt run a little past the length, 83.2 and 83.05, to cover the joints.
// The dashes are 6 long, centred from z -38.5 to 33.5 in steps of 12, seven in all; the first
// begins exactly at the piece's edge, -41.5.
std::shared_ptr<platform::Mesh> RoadPiece() {
    MeshBuilder b("MenuRoad");
    b.Box({0, -0.06f, 0}, {400, 0.1f, kPieceLength + 0.2f}, kGrass);
    b.Box({kRoadCentre, 0, 0}, {kRoadWidth, 0.04f, kPieceLength + 0.05f}, kAsphalt);
    for (float side : {-1.f, 1.f})
        b.Box({kRoadCentre + side * (kRoadWidth * 0.5f - 0.35f), 0.03f, 0},
              {0.15f, 0.02f, kPieceLength}, kPaint);
    // The dashes between the lanes, so the road is seen to move.
    for (float z = -kPieceLength * 0.5f + 3; z < kPieceLength * 0.5f; z += 12)
        b.Box({kRoadCentre, 0.03f, z}, {0.15f, 0.02f, 6}, kPaint);
    return b.Finish();
}

// Five peaks on either side of the road. The same seed gives the same range every time, so the
// order of the next() calls is part of the picture: adding or moving one reshapes every peak after
// it.
std::shared_ptr<platform::Mesh> MountainRange(unsigned seed) {
    MeshBuilder b("MenuMountains");
    unsigned s = seed;
    auto next = [&s] {
        // The unsigned product wraps round by design. Dropping the low 8 bits leaves 24, which a
        // float holds exactly, so the result runs from 0 up to but not including 1.
        s = s * 1664525u + 1013904223u;
        return static_cast<float>(s >> 8) / static_cast<float>(1u << 24);
    };
    for (float side : {-1.f, 1.f})
        for (int i = 0; i < 5; ++i) {
            // Peaks stand 420 to 680 units out, at z -300, -180, -60, 60 and 180. The 120 step
            // carries on into the next range, as ranges are placed 600 apart.
            const float x = side * (420 + next() * 260), z = -300 + 120.f * static_cast<float>(i);
            const float radius = 110 + next() * 90, height = 120 + next() * 130;
            b.Cylinder({x, -2, z}, radius, height, 7, kRock, 0);
            // The cap follows the slope of the rock: at 70% of the height the cone has narrowed to
            // 30% of its radius. With radius 150 and height 200 the cap starts at y 138, is 45
            // wide in radius and ends at 198, the rock's own tip.
            b.Cylinder({x, height * 0.7f - 2, z}, radius * 0.3f, height * 0.3f, 7, kSnow, 0);
        }
    return b.Finish();
}

// Six trees on either side of the road, repeatable from the seed in the same way as MountainRange.
std::shared_ptr<platform::Mesh> TreeRow(unsigned seed) {
    MeshBuilder b("MenuTrees");
    unsigned s = seed;
    auto next = [&s] {
        s = s * 22695477u + 1u;
        return static_cast<float>(s >> 8) / static_cast<float>(1u << 24);
    };
    for (float side : {-1.f, 1.f})
        for (int i = 0; i < 6; ++i) {
            // Trunks stand 10 to 50 units from the road's centre, so x is 8 or more on the right
            // and -12 or less on the left. With crowns at most 3 in radius, they stay off the
            // asphalt, which ends at 2.5 and -6.5.
            const float x = kRoadCentre + side * (10 + next() * 40);
            // The random part is below 10 and the step is 32, so trees on one side keep their
            // order and stay at least 22 apart.
            const float z = -95 + 32.f * static_cast<float>(i) + next() * 10;
            const float h = 6 + next() * 5;
            b.Cylinder({x, 0, z}, 0.35f, h * 0.35f, 5, kTrunk);
            // The crown starts below the top of the trunk so that no gap shows between them. For h
            // 10 the trunk ends at 3.5 and the crown runs from 3 to 10.5.
            b.Cylinder({x, h * 0.3f, z}, 2 + next(), h * 0.75f, 7, kLeaves, 0);
        }
    return b.Finish();
}

// A car of the menu road: body, glass house and four wheels under "Wheels" (the front-left and
// rear-left ones turn with the wheel-spin clip; each wheel's tyre lies in a child of its own).
GameObject& Car(Transform& parent, std::string name, Color paint,
                const std::shared_ptr<platform::Material>& material, bool van) {
    GameObject& car = platform::NewObject(std::move(name), &parent);
    MeshBuilder b("MenuCar");
    const float length = van ? 5 : 4.4f, roof = van ? 2.1f : 1.45f;
    b.Box({0, 0.65f, 0}, {1.8f, 0.6f, length}, paint);
    // The upper box stands on the body, whose top is at 0.95, and reaches up to the roof. A van
    // gets a long one in its own paint, 3.8 of its 5 units; a car gets a shorter one in dark
    // glass.
    b.Box({0, (0.95f + roof) * 0.5f, van ? -0.3f : -0.2f},
          {1.7f, roof - 0.95f, van ? length - 1.2f : length * 0.55f},
          van ? paint : Color::FromBytes(40, 52, 64));
    b.Box({0, 0.5f, length * 0.5f}, {1.7f, 0.25f, 0.08f}, Color::FromBytes(30, 30, 32));
    Scenery(car.transform(), "Body", {0, 0, 0}, b.Finish(), material);
    GameObject& wheels = platform::NewObject("Wheels", &car.transform());
    // The hub height equals the tyre's radius, 0.34, so the wheels just touch the car's y 0.
    const std::pair<const char*, Vec3> at[] = {{"FL", {-0.85f, 0.34f, length * 0.32f}},
                                               {"FR", {0.85f, 0.34f, length * 0.32f}},
                                               {"RL", {-0.85f, 0.34f, -length * 0.32f}},
                                               {"RR", {0.85f, 0.34f, -length * 0.32f}}};
    for (const auto& [wheel, pos] : at) {
        GameObject& hub = platform::NewObject(wheel, &wheels.transform());
        hub.transform().SetLocalPosition(pos);
        GameObject& tyre = Scenery(
            hub.transform(), "Tyre", {0, 0, 0},
            platform::Mesh::Cylinder(0.34f, 0.24f, 10, Color::FromBytes(20, 20, 22)), material);
        // This turn lays the cylinder's axis across the car. It sits on the child because the spin
        // clip writes all three Euler angles of the object it plays on; on the hub itself it would
        // be overwritten with zero.
        tyre.transform().SetLocalEulerAngles({0, 0, 90});
    }
    return car;
}

// The empty path makes the curve act on the very object that plays it. The turn ends at 360 and
// begins again at 0, the same pose, so the loop shows no jump.
std::shared_ptr<const platform::AnimatorController> WheelSpin() {
    auto clip = std::make_shared<platform::AnimationClip>("WheelSpin", platform::WrapMode::Loop);
    clip->AddCurve("", platform::AnimatedProperty::LocalEulerAngles,
                   {{0, {0, 0, 0}}, {kSpinSeconds, {360, 0, 0}}});
    auto controller = std::make_shared<platform::AnimatorController>();
    controller->name = "Spin";
    controller->clip = std::move(clip);
    return controller;
}

// "Bg": the light, the road scroller and the camera; WelcomeInit puts the truck and the trailer
// under it when it wakes.
WelcomeInit& BuildShowroom(std::shared_ptr<platform::RenderTexture> picture) {
    GameObject& bg = platform::NewObject("Bg");
    GameObject& sun = platform::NewObject("Light", &bg.transform());
    sun.transform().SetLocalEulerAngles({42, -50, 0});
    auto& light = sun.AddComponent<platform::Light>();
    light.type = platform::LightType::Directional;
    light.shadows = platform::LightShadows::Hard;
    platform::RenderSettings& settings = platform::RenderSettings::Current();
    // The settings keep a plain pointer to the light, so it is good only as long as the light
    // under "Bg" lives.
    settings.sun = &light;
    settings.wetness = 0;

    GameObject& road = platform::NewObject("Road", &bg.transform());
    auto& scroll = road.AddComponent<MoveRoad>();
    scroll.roadSpeed = kRoadSpeed;
    scroll.mountainSpeed = kMountainSpeed;
    scroll.treeSpeed = kTreeSpeed;
    // One material for the ground, the mountains, the trees and the traffic cars.
    auto ground = Lit("MenuGround");
    // The pieces are laid from the restart point towards smaller z, one piece length apart, so
    // together they form an unbroken 249 units of road.
    for (int i = 0; i < 3; ++i)
        scroll.roads.emplace_back(&Scenery(road.transform(), fmt::format("Road{}", i + 1),
                                           {0, 0, MoveRoad::kRoadRestart - kPieceLength * i},
                                           RoadPiece(), ground));
    // The step of 600 is five peaks of 120. Each range has its own seed, 11 to 14, so neighbours
    // don't look alike.
    for (int i = 0; i < 4; ++i)
        scroll.mountains.emplace_back(
            &Scenery(road.transform(), fmt::format("Mountains{}", i + 1),
                     {0, 0, MoveRoad::kMountainRestart - 600.f * static_cast<float>(i)},
                     MountainRange(11u + static_cast<unsigned>(i)), ground));
    // The rows follow every 190 units: a row's last tree stands 65 to 75 from its middle, the next
    // row's first 95 to 105.
    for (int i = 0; i < 4; ++i)
        scroll.trees.emplace_back(
            &Scenery(road.transform(), fmt::format("Trees{}", i + 1),
                     {0, 0, MoveRoad::kTreeRestart - 190.f * static_cast<float>(i)},
                     TreeRow(5u + static_cast<unsigned>(i)), ground));
    // The cars wait in the traffic holder, level with the road; their templates stay hidden.
    GameObject& cars = platform::NewObject("Traffic", &road.transform());
    // The offset cancels the height of kTrafficStart: a car placed at that point under this holder
    // comes out at the road's y 0.
    cars.transform().SetLocalPosition({0, -MoveRoad::kTrafficStart.y, 0});
    GameObject& templates = platform::NewObject("Cars", &road.transform());
    const Color paints[] = {Color::FromBytes(190, 32, 28), Color::FromBytes(36, 78, 170),
                            Color::FromBytes(220, 222, 226)};
    for (int i = 0; i < 3; ++i)
        scroll.traffic.emplace_back(
            &Car(templates.transform(), fmt::format("Car{}", i + 1), paints[i], ground, i == 2));
    // The holder is switched off, not the cars themselves, so each car's own active flag stays on.
    templates.SetActive(false);

    GameObject& eye = platform::NewObject("RenderCam", &bg.transform());
    // The eye stands left of the asphalt, which ends at x -6.5, and looks across to the right-hand
    // lane. Cars overtaking at x -4 therefore pass between it and the truck.
    eye.transform().SetLocalPosition({-9.5f, 3.2f, 10.5f});
    eye.transform().LookAt({0.5f, 1.4f, -2.5f});
    auto& camera = eye.AddComponent<platform::Camera>();
    camera.fieldOfView = 42;
    // The peaks stand 420 units or more to the side, so a short far plane would cut them off.
    camera.farClipPlane = 2500;
    camera.clearFlags = platform::CameraClear::SolidColor;
    camera.backgroundColor = kSky;
    // A copy of the shared pointer, taken before the picture is moved into WelcomeInit below. In
    // the other order the camera would get an empty target.
    camera.targetTexture = picture;
    camera.lighting.fog = false;
    auto& welcome = eye.AddComponent<WelcomeInit>();
    welcome.spin = WheelSpin();
    welcome.rt = std::move(picture);
    // The action captures nothing and makes a TruckOutfit for each call, so it depends on no
    // object of this function.
    welcome.SetSceneActions({.setUpgrade = [](GameObject& truck) { TruckOutfit().Apply(truck); }});
    return welcome;
}

// Turns a button into a menu command. The word tells OnClick which command was tapped, so it must
// be one that WelcomeButtons knows. The listener keeps a guarded reference: if the component is
// gone, the tap does nothing.
WelcomeButtons& Command(platform::Button& button, const char* word) {
    auto& command = button.gameObject().AddComponent<WelcomeButtons>();
    command.Button = word;
    button.onClick.AddListener([target = platform::Ref<WelcomeButtons>(&command)] {
        if (WelcomeButtons* c = target.get()) c->OnClick();
    });
    return command;
}

// Builds the profile card. The name and level value labels get no text here; the other captions
// come from localization keys.
void BuildHeader(Transform& ui) {
    RectTransform& header = ui::Node(ui, "Header", At(0, -10, 1900, 110, ui::kTop, ui::kTop));
    platform::Image& card = ui::Panel(header.transform(), "Profile",
                                      At(20, 0, 620, 110, ui::kLeft, ui::kLeft), ui::kPanel);
    Transform& profile = card.transform();
    RectTransform& image = ui::Node(profile, "Image", At(60, 0, 92, 92, ui::kLeft, ui::kCenter));
    ui::Picture(image.transform(), "Ring", At(0, 0, 92, 92), sprites::Ring(0.12f), ui::kAccent);
    // The mask is 78 wide inside a ring of 92, which leaves a border of 7 all round and clips
    // whatever picture is put in "Img".
    RectTransform& mask = ui::Node(image.transform(), "Mask", At(0, 0, 78, 78));
    mask.gameObject().AddComponent<platform::RectMask>();
    ui::Picture(mask.transform(), "Img", At(0, 0, 78, 78),
                sprites::IconSprite(sprites::Icon::Truck), ui::kDim);
    ui::KeyLabel(profile, "Driver", "Driver", At(120, 24, 300, 40, ui::kLeft, ui::kLeft), 26,
                 platform::TextAnchor::MiddleLeft, ui::kDim);
    ui::Label(profile, "Name", At(120, -18, 330, 56, ui::kLeft, ui::kLeft), 40,
              platform::TextAnchor::MiddleLeft);
    ui::KeyLabel(profile, "Lvl", "Level", At(-100, 24, 120, 40, ui::kRight, ui::kCenter), 26,
                 platform::TextAnchor::MiddleCenter, ui::kDim);
    ui::Label(profile, "LvlVal", At(-100, -18, 120, 56, ui::kRight, ui::kCenter), 44,
              platform::TextAnchor::MiddleCenter, ui::kAccent);
    platform::Button& rename = ui::IconButton(profile, "Rename", sprites::Icon::Settings,
                                              At(-20, 0, 60, 60, ui::kRight, ui::kRight));
    // The dialog is named by path because it doesn't exist yet: BuildDialogs runs after the
    // header.
    ui::ShowOnUse(rename.gameObject(), paths::kWelcomeEnterName);
}

// The commands along the bottom; gives back Play's.
WelcomeButtons& BuildCommands(Transform& ui) {
    // The three left buttons are 330 wide and 350 apart, so 20 lies between them; Play hangs from
    // the right edge.
    RectTransform& bar = ui::Node(ui, "Buttons", At(0, 14, 1900, 110, ui::kBottom, ui::kBottom));
    Command(
        ui::IconTextButton(bar.transform(), "Achievements", "Achievements", sprites::Icon::Check,
                           At(20, 0, 330, 96, ui::kLeft, ui::kLeft), ui::kNeutral, 32),
        "Achievements");
    Command(ui::IconTextButton(bar.transform(), "LeaderBoard", "LeaderBoard", sprites::Icon::More,
                               At(370, 0, 330, 96, ui::kLeft, ui::kLeft), ui::kNeutral, 32),
            "LeaderBoard");
    // The command word and the label key are separate: this button is labelled by the key
    // "SocialPage" but sends "Facebook".
    Command(ui::IconTextButton(bar.transform(), "Facebook", "SocialPage", sprites::Icon::MapPin,
                               At(720, 0, 330, 96, ui::kLeft, ui::kLeft), ui::kNeutral, 32),
            "Facebook");
    return Command(ui::TextButton(bar.transform(), "Play", "Play",
                                  At(-20, 0, 460, 110, ui::kRight, ui::kRight), ui::kGo, 60),
                   "Play");
}

// Builds the board's frame and hands WelcomeInit the row template and the sprite for a selected
// row. It puts no entries in the list itself.
void BuildLeaderBoard(Transform& ui, WelcomeInit& welcome) {
    platform::Image& panel =
        ui::Panel(ui, "LeaderBoard", At(20, 10, 520, 760, ui::kLeft, ui::kLeft), ui::kPanel);
    Transform& board = panel.transform();
    ui::KeyLabel(board, "Title", "LeaderBoard", At(0, -40, 480, 56, ui::kTop), 38);
    RectTransform& show = ui::Node(board, "Show", At(0, -104, 480, 60, ui::kTop));
    auto& group = show.gameObject().AddComponent<platform::ToggleGroup>();
    platform::Toggle& me =
        ui::Choice(show.transform(), "Me", "LeaderBoardMe", At(-120, 0, 220, 56), group);
    ui::Choice(show.transform(), "Top", "LeaderBoardTop", At(120, 0, 220, 56), group);
    // Set silently and before the listener is added, so building the panel asks for no list.
    me.SetIsOnWithoutNotify(true);
    // Only Me has a listener, and it ignores the new value. The two choices share a group, so
    // picking Top switches Me off and also comes through here.
    me.onValueChanged.AddListener([target = platform::Ref<WelcomeInit>(&welcome)](bool) {
        if (WelcomeInit* w = target.get()) w->ChangeLeaderBoard("");
    });

    RectTransform& users = ui::Node(board, "Users", At(0, -30, 470, 560, ui::kCenter));
    platform::Image& row = ui::Panel(users.transform(), "User", At(0, 0, 450, 68, ui::kTop),
                                     ui::kCard, sprites::Rounded(12));
    Transform& r = row.transform();
    RectTransform& rank = ui::Node(r, "Rank", At(34, 0, 52, 52, ui::kLeft));
    ui::Label(rank.transform(), "Text", At(0, 0, 52, 52), 28, platform::TextAnchor::MiddleCenter,
              ui::kAccent);
    ui::Picture(r, "Img", At(96, 0, 48, 48, ui::kLeft), sprites::Circle(), ui::kDim);
    ui::Label(r, "UserName", At(130, 14, 300, 30, ui::kLeft, ui::kLeft), 24,
              platform::TextAnchor::MiddleLeft);
    ui::Label(r, "Distance", At(130, -16, 310, 28, ui::kLeft, ui::kLeft), 20,
              platform::TextAnchor::MiddleLeft, ui::kDim);
    // The row is a hidden template, not an entry; WelcomeInit gets a plain pointer to it, so it
    // must stay in the scene as long as the board is used.
    row.gameObject().SetActive(false);
    welcome.user = &row.gameObject();
    welcome.selected = sprites::Rounded(12);

    // The three messages are hidden at first and lie on the same spot, so whoever shows one must
    // hide the others or they overlap.
    ui::KeyLabel(board, "Loading", "LeaderBoardLoading", At(0, -20, 460, 60), 28)
        .gameObject()
        .SetActive(false);
    ui::KeyLabel(board, "Empty", "LeaderBoardEmpty", At(0, -20, 460, 120), 28,
                 platform::TextAnchor::MiddleCenter, ui::kDim)
        .gameObject()
        .SetActive(false);
    ui::KeyLabel(board, "Error", "LeaderBoardError", At(0, -20, 460, 60), 28,
                 platform::TextAnchor::MiddleCenter, ui::kDim)
        .gameObject()
        .SetActive(false);
}

// A channel button; `click` is its click operation, none for the buttons that only inform.
void ChannelButton(Transform& row, const char* name, float x, const char* key, ButtonMgr::BTN kind,
                   void (ButtonMgr::*click)() = nullptr) {
    platform::Button& button =
        ui::TextButton(row, name, key, At(x, 0, 200, 64, ui::kRight, ui::kRight), ui::kNeutral, 26);
    // The kind tells the component which channel button it sits on; the same class serves all of
    // them.
    auto& mgr = button.gameObject().AddComponent<ButtonMgr>();
    mgr.name = kind;
    if (kind == ButtonMgr::BTN::AGE)
        ui::Picture(button.transform(), "img", At(0, 0, 60, 60), nullptr)
            .gameObject()
            .SetActive(false);
    // A watched video says so on the screen.
    if (kind == ButtonMgr::BTN::REWARD)
        mgr.rewarded = [] { platform::SetActive(platform::Find(paths::kWelcomeRewardNote), true); };
    // Without a click operation no listener is added, as for CustomerService and Age. Otherwise
    // the member pointer is called on the component, if it still exists.
    if (click)
        button.onClick.AddListener([target = platform::Ref<ButtonMgr>(&mgr), click] {
            if (ButtonMgr* m = target.get()) (m->*click)();
        });
}

// Buttons are placed from the right edge leftwards, 200 wide and 210 apart. The last one, at
// -1260, ends at -1460 and so still fits the row's 1500; an eighth would not.
void BuildChannel(Transform& ui) {
    RectTransform& row =
        ui::Node(ui, "Channel", At(-20, -20, 1500, 64, ui::kTopRight, ui::kTopRight));
    Transform& r = row.transform();
    using BTN = ButtonMgr::BTN;
    ChannelButton(r, "Exit", 0, "Exit", BTN::EXIT, &ButtonMgr::exit);
    ChannelButton(r, "Video", -210, "WatchVideo", BTN::REWARD, &ButtonMgr::clickReward);
    ChannelButton(r, "Language", -420, "Language", BTN::LANG, &ButtonMgr::changeLang);
    ChannelButton(r, "Privacy", -630, "Privacy", BTN::YINSI, &ButtonMgr::clickYS);
    ChannelButton(r, "MoreGames", -840, "MoreGames", BTN::MOREGAME, &ButtonMgr::more);
    ChannelButton(r, "CustomerService", -1050, "CustomerService", BTN::KEFU);
    ChannelButton(r, "Age", -1260, "AgeRating", BTN::AGE);

    RectTransform& sound =
        ui::Node(ui, "Sound", At(-20, -94, 330, 60, ui::kTopRight, ui::kTopRight));
    ui::KeyLabel(sound.transform(), "Label", "Sound", At(-110, 0, 140, 56), 28);
    auto& music = sound.gameObject().AddComponent<MusicManager>();
    // On and Off take the same spot. Both are handed to MusicManager, and this function doesn't
    // choose which of them shows.
    platform::Button& on =
        ui::TextButton(sound.transform(), "On", "SoundOn", At(80, 0, 150, 56), ui::kGo, 26);
    platform::Button& off =
        ui::TextButton(sound.transform(), "Off", "SoundOff", At(80, 0, 150, 56), ui::kStop, 26);
    music.music_on = &on.gameObject();
    music.music_off = &off.gameObject();
    // Each listener gets its own copy of this closure with its guarded reference. The On button
    // passes 0 and the Off button 1.
    auto set = [target = platform::Ref<MusicManager>(&music)](int num) {
        if (MusicManager* m = target.get()) m->setMusic(num);
    };
    on.onClick.AddListener([set] { set(0); });
    off.onClick.AddListener([set] { set(1); });
}

// A centred dialog "name/Bg" over a dimmed screen.
Transform& Dialog(Transform& ui, const char* name, float width, float height) {
    platform::Image& dim =
        ui::Panel(ui, name, At(0, 0, 0, 0), Color::FromBytes(0, 0, 0, 150), nullptr);
    dim.rectTransform()->Stretch();
    platform::Image& bg = ui::Panel(dim.transform(), "Bg", At(0, 0, width, height), ui::kPanel);
    dim.gameObject().SetActive(false);
    return bg.transform();
}

void BuildDialogs(Transform& ui) {
    // Shown while the game services sign in; its picture only on a first launch.
    platform::Image& signing =
        ui::Panel(ui, "Signing", At(0, 120, 420, 70, ui::kBottom), ui::kGlass);
    ui::KeyLabel(signing.transform(), "Text", "SigningIn", At(0, 0, 400, 60), 28);
    // Two separate switches: activating the object shows the text alone, and the panel's picture
    // appears only if the image is enabled as well.
    signing.SetEnabled(false);
    signing.gameObject().SetActive(false);

    Transform& quality = Dialog(ui, "Quality", 900, 430);
    ui::KeyLabel(quality, "Title", "QualityTitle", At(0, -50, 860, 60, ui::kTop), 40);
    const std::pair<const char*, float> tiers[] = {{"Low", -260}, {"Medium", 0}, {"High", 260}};
    // The tier word is both the node's name and the label's localization key, so changing it
    // affects the two together.
    for (const auto& [tier, x] : tiers) {
        platform::Image& option = ui::Panel(quality, tier, At(x, 40, 230, 80), ui::kNeutral);
        ui::KeyLabel(option.transform(), "Label", tier, At(0, 0, 220, 70), 32);
        // The marker bar spans 42 to 50 below the option's middle, just under its edge at 40. All
        // three start hidden, so no tier is marked yet.
        ui::Picture(option.transform(), "Green", At(0, -46, 200, 8), sprites::Rounded(4), ui::kGo)
            .gameObject()
            .SetActive(false);
    }
    ui::Label(quality, "Text", At(0, -60, 860, 50), 28);
    ui::HideOnUse(
        ui::TextButton(quality, "Ok", "Ok", At(0, 40, 240, 76, ui::kBottom), ui::kGo).gameObject(),
        "UI/Quality");

    Transform& name = Dialog(ui, "EnterName", 900, 420);
    ui::KeyLabel(name, "Title", "EnterNameTitle", At(0, -50, 860, 60, ui::kTop), 40);
    platform::Image& field = ui::Panel(name, "InputField", At(0, 10, 700, 90), ui::kCard);
    auto& input = field.gameObject().AddComponent<platform::InputField>();
    input.characterLimit = 24;
    platform::Text& typed = ui::Label(field.transform(), "Text", At(0, 0, 660, 80), 40);
    // What the player types is shown letter for letter; with rich text on, markup in a name would
    // be taken as formatting.
    typed.richText = false;
    input.textComponent = &typed;
    platform::Text& hint =
        ui::KeyLabel(field.transform(), "Placeholder", "NamePlaceholder", At(0, 0, 660, 80), 40,
                     platform::TextAnchor::MiddleCenter, ui::kDim);
    input.placeholder = &hint;
    // Unlike the Ok of the quality dialog, this one has no HideOnUse: the tap only reaches the
    // command, so closing the dialog is not settled here.
    Command(ui::TextButton(name, "Ok", "Ok", At(0, 40, 240, 76, ui::kBottom), ui::kGo),
            "EnterName");

    Transform& vote = Dialog(ui, "Vote", 900, 440);
    ui::KeyLabel(vote, "Title", "VoteTitle", At(0, -50, 860, 60, ui::kTop), 40);
    ui::KeyLabel(vote, "Text", "VoteText", At(0, 20, 860, 60), 32);
    Command(ui::TextButton(vote, "Vote", "Vote", At(-280, 40, 260, 76, ui::kBottom), ui::kGo),
            "Vote");
    Command(ui::TextButton(vote, "NeverVote", "NeverVote", At(0, 40, 260, 76, ui::kBottom),
                           ui::kNeutral, 30),
            "NeverVote");
    // Later only closes the dialog and stores no answer, so the check at the end of BuildWelcome
    // can ask again on another visit.
    ui::HideOnUse(
        ui::TextButton(vote, "Later", "Later", At(280, 40, 260, 76, ui::kBottom), ui::kNeutral)
            .gameObject(),
        paths::kWelcomeVote);

    // Until a tap closes it.
    platform::Image& note =
        ui::Panel(ui, "RewardNote", At(0, 200, 900, 90, ui::kBottom), ui::kGlass);
    ui::KeyLabel(note.transform(), "Text", "VideoWatched", At(0, 0, 880, 80), 32);
    // The panel itself becomes the button, so a tap anywhere on the note counts.
    note.gameObject().AddComponent<platform::Button>();
    ui::HideOnUse(note.gameObject(), "");
    note.gameObject().SetActive(false);
}

// Builds the hidden loading screen and gives back its "Loading" label, not the screen. The two are
// switched off separately, so showing the screen alone leaves the label hidden.
GameObject& BuildLoadScreen(Transform& ui) {
    platform::Image& screen =
        ui::Panel(ui, "LoadScreen", At(0, 0, 0, 0), Color::FromBytes(12, 18, 26), nullptr);
    screen.rectTransform()->Stretch();
    RectTransform& panel = ui::Node(screen.transform(), "Panel", At(0, -300, 1200, 200));
    platform::Text& loading =
        ui::KeyLabel(panel.transform(), "Loading", "Loading", At(0, 70, 800, 60), 40);
    loading.gameObject().SetActive(false);
    platform::Image& track = ui::Panel(panel.transform(), "Slider", At(0, -20, 1100, 44),
                                       ui::kNeutral, sprites::Rounded(22));
    auto& slider = track.gameObject().AddComponent<platform::Slider>();
    // The slider serves as a progress bar: the player can't drag it, and only code moves it.
    slider.SetInteractable(false);
    RectTransform& area = ui::Fill(track.transform(), "Fill Area");
    platform::Image& fill =
        ui::Picture(area.transform(), "Fill", At(0, 0, 0, 0), sprites::Rounded(22), ui::kAccent);
    fill.rectTransform()->Stretch();
    // As a child of the fill, the text stays at the middle of the filled part and travels with it.
    ui::Label(fill.transform(), "Text", At(0, 0, 200, 44), 30, platform::TextAnchor::MiddleCenter,
              Color::FromBytes(20, 24, 30));
    slider.fillRect = fill.rectTransform();
    slider.SetValueWithoutNotify(0);
    ui::Label(screen.transform(), "Title", At(0, 120, 1400, 160), 120,
              platform::TextAnchor::MiddleCenter, ui::kAccent)
        .text = "Fifth Wheel";
    screen.gameObject().SetActive(false);
    return loading.gameObject();
}

// Builds the whole scene, then opens at most one dialog. The name comes first: a "Guest" with five
// jobs sees only the name dialog. A named player who hasn't answered sees the rating dialog from
// three jobs on, but not at two. Both dialogs are found by path, so this check has to stay after
// BuildDialogs.
void BuildWelcome() {
    platform::World& world = platform::Engine::Current().scene();
    world.Create("Constant").AddComponent<Constant>();

    auto picture =
        std::make_shared<platform::RenderTexture>("WelcomeShowroom", kPictureWidth, kPictureHeight);
    // Passes a copy of the pointer, since the canvas below needs the same texture for its
    // RawImage.
    WelcomeInit& welcome = BuildShowroom(picture);

    RectTransform& canvas = platform::CreateUiObject(world, "UI", nullptr);
    canvas.gameObject().AddComponent<platform::Canvas>();
    Transform& ui = canvas.transform();
    platform::Image& ground =
        ui::Panel(ui, "Background", At(0, 0, 0, 0), Color::FromBytes(18, 26, 36), nullptr);
    ground.rectTransform()->Stretch();
    // The showroom between the header's band and the buttons' band.
    RectTransform& view = ui::Node(ui, "Showroom", At(0, 0, 1920, 840));
    // Anchored across the full width at mid-height, so only the height is fixed. On a canvas 1920
    // wide the 960 by 420 picture is doubled evenly both ways; other widths stretch it sideways.
    view.SetAnchors({0, 0.5f}, {1, 0.5f});
    view.sizeDelta = {0, 840};
    auto& shown = view.gameObject().AddComponent<platform::RawImage>();
    shown.texture = picture;
    // The view covers the middle of the screen, so it must not catch taps.
    shown.raycastTarget = false;

    // In drawing order: the dialogs and the loading screen cover the menus.
    BuildHeader(ui);
    BuildLeaderBoard(ui, welcome);
    BuildChannel(ui);
    WelcomeButtons& play = BuildCommands(ui);
    BuildDialogs(ui);
    // Built last so that it lies over everything else. Play is the only command given a Loading
    // object.
    play.Loading = &BuildLoadScreen(ui);

    // What first shows the name and rating dialogs: a player without a name, a player who has
    // driven a few jobs and not answered yet.
    if (Prefs::Player() == "Guest")
        platform::SetActive(platform::Find(paths::kWelcomeEnterName), true);
    else if (platform::PlainPrefs::GetInt(Prefs::kVoted) == 0 &&
             Prefs::CompetedJobs() >= kJobsBeforeVote)
        platform::SetActive(platform::Find(paths::kWelcomeVote), true);
}

}  // namespace

// Only stores the builder under the scene's name; nothing is built until the scene manager calls
// it.
void RegisterWelcomeScene() {
    platform::SceneManager::Register(kWelcomeScene, BuildWelcome);
}

}  // namespace fw
