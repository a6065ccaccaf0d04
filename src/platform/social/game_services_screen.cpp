/*
 * Builds a modal window out of UI objects, filled from a Content value that the caller has already
 * put into words. Open creates a root with its own Canvas, then a full-size shade, the panel, the
 * labels, one object for each row and the close button, in that order. Place, Box and Label do the
 * repeated work of positioning, painting and writing, and BuildRow combines them for a row. The
 * screen keeps no state beyond its objects: Find recognises it by its component on a root object,
 * and Close destroys that root.
 */
#include "platform/social/game_services_screen.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/ui/ui.h"

namespace fw::platform {
namespace {

// Above every canvas the scenes build, so the screen is drawn and hit first.
constexpr int kSortOrder = 1000;
constexpr Vec2 kPanelSize{1560, 940};
constexpr int kRowsPerColumn = 8;
constexpr float kRowGap = 12;

constexpr Color kShade = Color::FromBytes(0, 0, 0, 170);
constexpr Color kPanel = Color::FromBytes(18, 24, 32);
constexpr Color kRow = Color::FromBytes(36, 46, 58, 240);
constexpr Color kBright = Color::FromBytes(236, 240, 244);
constexpr Color kDim = Color::FromBytes(140, 150, 162);
constexpr Color kAccent = Color::FromBytes(255, 176, 32);
constexpr Color kLitBadge = Color::FromBytes(102, 210, 60);
constexpr Color kDarkBadge = Color::FromBytes(70, 80, 92);
constexpr Color kClose = Color::FromBytes(58, 72, 88);

std::shared_ptr<Sprite> Shape(SpriteShape shape, float radius = 0) {
    auto sprite = std::make_shared<Sprite>();
    sprite->shape = shape;
    sprite->radius = radius;
    return sprite;
}

// Both anchors are set to the same point, so `size` is the whole size of the object and `pos` the
// offset of its pivot from that point. By default that is centre to centre.
RectTransform& Place(World& scene, Transform& parent, std::string name, Vec2 pos, Vec2 size,
                     Vec2 anchor = {0.5f, 0.5f}, Vec2 pivot = {0.5f, 0.5f}) {
    RectTransform& rt = CreateUiObject(scene, std::move(name), &parent);
    rt.SetAnchors(anchor, anchor);
    rt.pivot = pivot;
    rt.anchoredPosition = pos;
    rt.sizeDelta = size;
    return rt;
}

// `catches` decides whether the image takes touches. The shade, the panel and the close button do;
// row backgrounds and badges are decoration and do not.
Image& Box(RectTransform& rt, Color color, std::shared_ptr<Sprite> sprite, bool catches) {
    Image& image = rt.gameObject().AddComponent<Image>();
    image.color = color;
    image.sprite = std::move(sprite);
    image.raycastTarget = catches;
    return image;
}

// Texts here come from a service or a player: shown as they are, never read as markup.
Text& Label(World& scene, Transform& parent, std::string name, Vec2 pos, Vec2 size, int fontSize,
            TextAnchor alignment, Color color, std::string text) {
    // A label never takes touches, so the one on the close button leaves the press to the image
    // beneath it.
    Text& label =
        Place(scene, parent, std::move(name), pos, size).gameObject().AddComponent<Text>();
    label.text = std::move(text);
    label.fontSize = fontSize;
    label.alignment = alignment;
    label.color = color;
    label.richText = false;
    label.wrap = false;
    label.raycastTarget = false;
    return label;
}

void BuildRow(World& scene, Transform& rows, const GameServicesScreen::Row& row, Vec2 pos,
              Vec2 size) {
    // Anchor and pivot are both the top centre, so `pos.y` is the distance of the row's top edge
    // below the top of the list, as a negative number.
    RectTransform& rt = Place(scene, rows, row.id, pos, size, {0.5f, 1.f}, {0.5f, 1.f});
    Box(rt, kRow, Shape(SpriteShape::RoundedRect, 18), false);
    Transform& t = rt.transform();
    // The badge shrinks with the row to keep 12 units free above and below: a row 67 high gets a
    // badge of 43, and from 80 upwards it stays at 56.
    const float badge = std::min(56.f, size.y - 24);
    Box(Place(scene, t, "Badge", {24 + badge * 0.5f, 0}, {badge, badge}, {0, 0.5f}),
        row.lit ? kLitBadge : kDarkBadge, Shape(SpriteShape::Circle), false);
    // The title and detail get what the badge and the status leave over. A row 1100 wide with a 56
    // badge has its text start at 104 and run 752 wide, which ends 12 short of the status. Labels
    // are placed by their centre from the row's centre, hence textX = 104 + 376 - 550 = -70.
    const float textLeft = 48 + badge;
    const float statusWidth = 220;
    const float textWidth = size.x - textLeft - statusWidth - 24;
    const float textX = textLeft + textWidth * 0.5f - size.x * 0.5f;
    const bool twoLines = !row.detail.empty();
    // Without a detail the title sits in the middle of the row; with one it moves up to make room
    // for the second line.
    Label(scene, t, "Title", {textX, twoLines ? size.y * 0.18f : 0}, {textWidth, size.y * 0.5f}, 30,
          TextAnchor::MiddleLeft, row.lit ? kBright : kDim, row.title);
    if (twoLines)
        Label(scene, t, "Detail", {textX, -size.y * 0.2f}, {textWidth, size.y * 0.42f}, 22,
              TextAnchor::MiddleLeft, kDim, row.detail);
    Label(scene, t, "Status", {size.x * 0.5f - 12 - statusWidth * 0.5f, 0}, {statusWidth, size.y},
          28, TextAnchor::MiddleRight, row.lit ? kAccent : kDim, row.status);
}

}  // namespace

GameServicesScreen* GameServicesScreen::Find(World& scene) {
    // Only the roots themselves are looked at, not their children, so the component has to stay on
    // the root object that Open creates.
    for (Transform* root : scene.roots())
        if (auto* screen = root->gameObject().GetComponent<GameServicesScreen>()) return screen;
    return nullptr;
}

GameServicesScreen& GameServicesScreen::Open(World& scene, const Content& content) {
    if (GameServicesScreen* open = Find(scene)) open->Close();

    RectTransform& root = CreateUiObject(scene, kName, nullptr);
    Canvas& canvas = root.gameObject().AddComponent<Canvas>();
    canvas.sortOrder = kSortOrder;
    auto& screen = root.gameObject().AddComponent<GameServicesScreen>();

    // Covers the whole canvas and catches touches, so a press beside the panel stops here instead
    // of reaching the game. The panel comes after it and is therefore drawn on top.
    RectTransform& shade = CreateUiObject(scene, "Shade", &root.transform());
    shade.Stretch();
    Box(shade, kShade, nullptr, true);

    RectTransform& panel = Place(scene, root.transform(), "Panel", {0, 0}, kPanelSize);
    Box(panel, kPanel, Shape(SpriteShape::RoundedRect, 32), true);
    Transform& p = panel.transform();
    Label(scene, p, "Title", {0, kPanelSize.y * 0.5f - 60}, {kPanelSize.x - 80, 80}, 54,
          TextAnchor::MiddleCenter, kAccent, content.title);
    Label(scene, p, "Subtitle", {0, kPanelSize.y * 0.5f - 122}, {kPanelSize.x - 80, 44}, 30,
          TextAnchor::MiddleCenter, kDim, content.subtitle);

    // The rows fill one column, or two side by side when there are more than a column holds.
    const Vec2 area{kPanelSize.x - 80, kPanelSize.y - 320};
    RectTransform& rows = Place(scene, p, "Rows", {0, 10}, area);
    const int count = static_cast<int>(content.rows.size());
    const int columns = count > kRowsPerColumn ? 2 : 1;
    // An odd count puts the extra row in the left column: 9 rows become 5 and 4. The minimum of 1
    // keeps the height below from dividing by zero when the list is empty.
    const int perColumn = columns == 2 ? (count + 1) / 2 : std::max(count, 1);
    // Rows share the 620 units of the area with 12 between them, up to 120 each. Four rows reach
    // that cap, eight get (620 - 84) / 8 = 67, and nine in two columns get (620 - 48) / 5 = 114.4.
    // There is no scrolling, so longer lists only make the rows lower.
    const float rowHeight = std::min(120.f, (area.y - kRowGap * static_cast<float>(perColumn - 1)) /
                                                static_cast<float>(perColumn));
    const float columnWidth = columns == 2 ? (area.x - 30) * 0.5f : std::min(area.x, 1100.f);
    for (int i = 0; i < count; ++i) {
        const int column = i / perColumn, line = i % perColumn;
        // Two columns of 725 with a gap of 30 have their centres at -377.5 and 377.5; a single
        // column is centred.
        const float x = columns == 2 ? (column == 0 ? -1.f : 1.f) * (columnWidth + 30) * 0.5f : 0;
        BuildRow(scene, rows.transform(), content.rows[static_cast<std::size_t>(i)],
                 {x, -static_cast<float>(line) * (rowHeight + kRowGap)}, {columnWidth, rowHeight});
    }
    if (count == 0)
        Label(scene, rows.transform(), "Empty", {0, 0}, {area.x, 80}, 34, TextAnchor::MiddleCenter,
              kDim, content.empty);

    RectTransform& close = Place(scene, p, "Close", {0, 40}, {340, 96}, {0.5f, 0.f}, {0.5f, 0.f});
    Image& closeLook = Box(close, kClose, Shape(SpriteShape::RoundedRect, 22), true);
    Button& button = close.gameObject().AddComponent<Button>();
    button.targetGraphic = &closeLook;
    Label(scene, close.transform(), "Text", {0, 0}, {320, 96}, 36, TextAnchor::MiddleCenter,
          kBright, content.close);
    // The listener holds a Ref and tests it before use, so a click that finds no screen does
    // nothing.
    button.onClick.AddListener([target = Ref<GameServicesScreen>(&screen)] {
        if (target) target->Close();
    });
    return screen;
}

void GameServicesScreen::Close() {
    // The shade, the panel and everything in it hang below this object and go with it.
    gameObject().world().Destroy(gameObject());
}

}  // namespace fw::platform
