/*
 * Fills the template roots of three props: a bolt-on vehicle item, a parking bay and the tutorial
 * panel. Each builder adds to the root it is given, in place. The item and the bay's lines get
 * their shapes from the models functions, while the tutorial is put together from small UI helpers
 * that nest: a button is a node with an image and a label inside it.
 */
#include <memory>
#include <string>

#include "content/templates/template_builders.h"
#include "content/templates/tutorial_pages.h"
#include "content/templates/vehicle_models.h"
#include "jobs/park_spot.h"
#include "platform/core/layers.h"
#include "platform/core/world.h"
#include "platform/physics/physics.h"
#include "platform/ui/ui.h"
#include "platform/vehicle/vehicle_settings.h"

namespace fw::templates {

namespace {

namespace fp = platform;
using fp::Color;
using fp::RectTransform;
using fp::Vec2;

constexpr Color kPanel = Color::FromBytes(22, 30, 44, 240);
constexpr Color kTitleBar = Color::FromBytes(10, 14, 22, 200);
constexpr Color kText = Color::FromBytes(235, 240, 245);
constexpr Color kButton = Color::FromBytes(52, 120, 200);
constexpr Color kQuiet = Color::FromBytes(70, 80, 96);

// The parking bay: wide and long enough for a 13.6 m trailer with room to be a little off.
const Vec2 kBay{3.8f, 16.f};
constexpr float kBayHeight = 4.5f;

// Makes a new sprite on each call, so altering one panel's shape leaves the others alone.
std::shared_ptr<fp::Sprite> Rounded(float radius) {
    auto s = std::make_shared<fp::Sprite>();
    s->name = "rounded";
    s->shape = fp::SpriteShape::RoundedRect;
    s->radius = radius;
    return s;
}

RectTransform& Node(GameObject& parent, const char* name, Vec2 position, Vec2 size) {
    RectTransform& rt = fp::CreateUiObject(parent.world(), name, &parent.transform());
    rt.anchoredPosition = position;
    rt.sizeDelta = size;
    return rt;
}

// The text takes no raycasts, so a press on a button's caption isn't caught by the caption. The
// label is returned for the odd extra setting, such as wrap.
fp::Text& Label(GameObject& parent, const char* name, Vec2 position, Vec2 size, int fontSize,
                const char* text, fp::TextAnchor alignment = fp::TextAnchor::MiddleCenter) {
    auto& label = Node(parent, name, position, size).gameObject().AddComponent<fp::Text>();
    label.text = text;
    label.fontSize = fontSize;
    label.alignment = alignment;
    label.color = kText;
    label.raycastTarget = false;
    return label;
}

void Button(GameObject& parent, const char* name, Vec2 position, Vec2 size, const char* text,
            Color color) {
    RectTransform& rt = Node(parent, name, position, size);
    auto& image = rt.gameObject().AddComponent<fp::Image>();
    image.sprite = Rounded(16);
    image.color = color;
    rt.gameObject().AddComponent<fp::Button>();
    Label(rt.gameObject(), "Text", {0, 0}, size, 36, text);
}

}  // namespace

void BuildUpgrade(GameObject& root, UpgradeSlot slot, int item) {
    const UpgradeFit fit = DefaultFit(slot, item);
    root.transform().SetLocalPosition(fit.pos);
    root.transform().SetLocalEulerAngles(fit.rot);
    root.transform().SetLocalScale(fit.scale);
    models::UpgradeItem(root, slot, item);
    // Comes after the model is built, because the recursive call reaches only children that
    // already exist.
    root.SetLayerRecursively(fp::VehicleSettings::Get().vehicleLayer);
}

void BuildParkSpot(GameObject& root) {
    root.SetLayer(fp::layer::Trigger);
    auto& volume = root.AddComponent<fp::BoxCollider>();
    volume.SetTrigger(true);
    volume.SetSize({kBay.x, kBayHeight, kBay.y});
    // Raised by half its height so the bay stands on the root's origin: 4.5 high with its centre
    // at 2.25, it covers 0 to 4.5. kBay.y is the length and lies along z.
    volume.SetCenter({0, kBayHeight * 0.5f, 0});
    root.AddComponent<ParkSpot>();
    GameObject& lines = root.world().Create("Lines", &root.transform());
    lines.SetLayer(fp::layer::Road);
    models::ParkSpotLines(lines, kBay);
}

void BuildTutorial(GameObject& root) {
    root.SetLayer(fp::layer::UI);
    RectTransform& full = fp::RectOf(root);
    full.Stretch();
    // Drawn over the driving screen and hit before it.
    root.AddComponent<fp::Canvas>().sortOrder = 50;
    root.AddComponent<fp::Image>().color = Color(0, 0, 0, 0.45f);

    GameObject& start = Node(root, "Start", {0, 0}, {1160, 660}).gameObject();
    auto& panel = start.AddComponent<fp::Image>();
    panel.sprite = Rounded(28);
    panel.color = kPanel;
    Button(start, "Close", {535, 285}, {70, 70}, "X", kQuiet);

    for (int i = 0; i < TutorialPages::kPageCount; ++i) {
        // Names count from one: index 0 becomes Page1.
        const std::string name = "Page" + std::to_string(i + 1);
        RectTransform& page = fp::CreateUiObject(root.world(), name, &start.transform());
        page.Stretch();
        GameObject& p = page.gameObject();
        // The first page has a fixed heading on a shaded bar and no Title object; the other pages
        // get an empty Title at the same height.
        if (i == 0) {
            GameObject& bar = Node(p, "Shadow", {0, 230}, {1000, 110}).gameObject();
            auto& shade = bar.AddComponent<fp::Image>();
            shade.sprite = Rounded(20);
            shade.color = kTitleBar;
            shade.raycastTarget = false;
            Label(bar, "Welcome", {0, 0}, {980, 100}, 60, "Welcome");
        } else {
            Label(p, "Title", {0, 230}, {1000, 100}, 60, "");
        }
        Label(p, "Text", {0, 20}, {1000, 300}, 38, "", fp::TextAnchor::UpperLeft).wrap = true;
        if (i > 0) Button(p, "Back", {-330, -250}, {300, 90}, "", kQuiet);
        // The last page closes instead of going on: with three pages, index 2 fails 2 + 1 < 3 and
        // the button is named Close. It hangs under its page, apart from the panel's own Close.
        Button(p, i + 1 < TutorialPages::kPageCount ? "Next" : "Close", {330, -250}, {300, 90}, "",
               kButton);
        // Only Page1 starts active, so the pages don't lie over one another.
        if (i > 0) p.SetActive(false);
    }
    TutorialPages::WriteTexts(root, false);
    root.AddComponent<TutorialPages>();
}

}  // namespace fw::templates
