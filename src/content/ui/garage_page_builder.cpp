// "UI/SettingsPanel/Garage": the truck market ("Garage", where the market component lives, with
// its cards and the truck detail), the trailer market ("Trailers"), the purchase dialog ("Buy"),
// the notice that trucks cannot be changed with a trailer coupled ("Warn") and the customisation
// page ("Customise", whose grandparent is the settings panel). The market builds the cards from
// the hidden templates "SampleTruck" and "SampleTrailer".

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

// Wiring in this page names its targets by path string, not by reference, so the object names
// given to Node and Panel below and the paths built from this prefix have to change together.
constexpr const char* kGarage = paths::kGaragePage;
constexpr const char* kCustomise = paths::kCustomise;

// Joins with one slash and checks nothing: In(kGarage, "Buy") is the page's path followed by
// "/Buy". A path to an object that was renamed still compiles.
std::string In(const char* page, std::string_view path) {
    return fmt::format("{}/{}", page, path);
}

// A price with its "Owned" mark in its place: "name/Value", "name/Owned", and a caption when
// `captionKey` is given.
void PriceTag(Transform& parent, const char* name, const Place& place, int fontSize,
              const char* captionKey = nullptr) {
    // Caption, value and mark share one rectangle: the caption is aligned left, the other two
    // right. "Value" and "Owned" would therefore print over each other, so whoever shows one must
    // hide the other.
    RectTransform& price = Node(parent, name, place);
    // Without a key no "Caption" child exists at all, so code that walks a card's price must not
    // count on finding one. Only the truck detail passes a key.
    if (captionKey)
        KeyLabel(price.transform(), "Caption", captionKey, At(0, 0, place.size.x, place.size.y),
                 fontSize - 2, TextAnchor::MiddleLeft, kDim);
    Label(price.transform(), "Value", At(0, 0, place.size.x, place.size.y), fontSize,
          TextAnchor::MiddleRight, kAccent);
    KeyLabel(price.transform(), "Owned", "Owned", At(0, 0, place.size.x, place.size.y), fontSize,
             TextAnchor::MiddleRight, Color::FromBytes(92, 214, 112))
        .gameObject()
        .SetActive(false);
}

// The level a card needs: "Lvl" with its "Text".
void LevelTag(Transform& parent, const Place& place) {
    Image& lvl = Panel(parent, "Lvl", place, kStop, sprites::Rounded(12));
    // The tag lies on a card that is itself a button; out of the raycasts, its plate does not take
    // the touch meant for the card.
    lvl.raycastTarget = false;
    Label(lvl.transform(), "Text", At(0, 0, place.size.x - 8, place.size.y), 24);
}

platform::Image& Card(Transform& parent, const char* name, const Place& place) {
    Image& card = Panel(parent, name, place, kCard, sprites::Rounded(20));
    // The button gets no action here; a template has no truck or trailer to act on yet.
    card.gameObject().AddComponent<platform::Button>();
    return card;
}

void BuildTruckMarket(Transform& page) {
    // The market has the same name as the page that holds it, so its path repeats the word:
    // In(kGarage, "Garage") is this node, while kGarage alone is the page with all its tabs and
    // dialogs.
    RectTransform& market = Node(page, "Garage", At(0, -40, 1560, 700));
    ScrollList(market.transform(), At(-270, 0, 1000, 690));

    // A truck card, placed by its bottom-left corner (two to a row).
    Image& card =
        Card(market.transform(), "SampleTruck", At(50, -200, 440, 200, kTopLeft, kBottomLeft));
    RectTransform& header = Node(card.transform(), "Header", At(0, 76, 420, 40));
    KeyLabel(header.transform(), "Driving", "Driving", At(0, 0, 420, 40), 26,
             TextAnchor::MiddleLeft, kAccent)
        .gameObject()
        .SetActive(false);
    // The picture has no sprite yet. Keeping the aspect fits whatever is set later inside the box:
    // an image twice as wide as high would be drawn 230 by 115 here, not stretched to 120.
    Image& picture = Picture(card.transform(), "Truck", At(-95, -10, 230, 120), nullptr);
    picture.preserveAspect = true;
    PriceTag(card.transform(), "Price", At(110, -62, 190, 40), 28);
    LevelTag(card.transform(), At(140, 40, 120, 44));
    // The power row is spelled "HP" on the card and "Hp" in the detail below; a lookup by name has
    // to use the right spelling for each.
    RectTransform& hp = Node(card.transform(), "HP", At(110, -14, 190, 40));
    KeyLabel(hp.transform(), "Caption", "Power", At(0, 0, 190, 40), 24, TextAnchor::MiddleLeft,
             kDim);
    Label(hp.transform(), "Value", At(0, 0, 190, 40), 26, TextAnchor::MiddleRight);
    // The template is a child of the market and not of the scroll list, and stays inactive so that
    // it is never seen as a card itself. A copy of an inactive object has to be activated.
    card.gameObject().SetActive(false);

    // The list covers x from -770 to 230 and this window 270 to 770, which leaves 40 units between
    // them; widening either one means moving the other.
    Image& detail =
        Panel(market.transform(), "Detail", At(520, 0, 500, 690), kCard, sprites::Rounded(24));
    RectTransform& panel = Fill(detail.transform(), "Panel");
    Image& truck = Picture(panel.transform(), "Image", At(0, 170, 440, 230), nullptr);
    truck.preserveAspect = true;
    RectTransform& top = Node(panel.transform(), "Header", At(0, 310, 460, 50));
    KeyLabel(top.transform(), "Caption", "Balance", At(0, 0, 460, 50), 28, TextAnchor::MiddleLeft,
             kDim);
    Label(top.transform(), "Balance", At(0, 0, 460, 50), 30, TextAnchor::MiddleRight, kAccent);
    PriceTag(panel.transform(), "Price", At(0, 20, 460, 50), 30, "Price");
    LevelTag(panel.transform(), At(160, -40, 130, 46));
    RectTransform& hpRow = Node(panel.transform(), "Hp", At(0, -100, 460, 50));
    KeyLabel(hpRow.transform(), "Caption", "Power", At(0, 0, 460, 50), 28, TextAnchor::MiddleLeft,
             kDim);
    Label(hpRow.transform(), "Value", At(0, 0, 460, 50), 30, TextAnchor::MiddleRight);
    // The market gives both buttons their actions for the truck shown.
    TextButton(panel.transform(), "BuyButton", "Buy", At(-115, -270, 210, 90), kGo, 34);
    TextButton(panel.transform(), "DriveButton", "Drive", At(115, -270, 210, 90), kAccent, 34);
    // The button hangs on "Detail" rather than on "Panel", so it stays usable if the panel's
    // contents alone are hidden.
    HideOnUse(IconButton(detail.transform(), "Close", Icon::Close, At(-44, -44, 72, 72, kTopRight))
                  .gameObject(),
              In(kGarage, "Garage/Detail"));
    // The detail has its own switch besides the market's: opening the market shows the list alone
    // until something activates the detail too.
    detail.gameObject().SetActive(false);
    market.gameObject().SetActive(false);
}

void BuildTrailerMarket(Transform& page) {
    RectTransform& market = Node(page, "Trailers", At(0, -40, 1560, 700));
    ScrollList(market.transform(), At(-270, 0, 1000, 690));
    // The card hangs from its parent's top left by its own bottom-left corner, so y is minus the
    // height: at -140 a card 140 high touches the top edge. Change both numbers together. At 900
    // of the list's 1000 units it takes a whole row.
    Image& card =
        Card(market.transform(), "SampleTrailer", At(25, -140, 900, 140, kTopLeft, kBottomLeft));
    RectTransform& header = Node(card.transform(), "Header", At(80, 36, 500, 44));
    Label(header.transform(), "Text", At(0, 0, 500, 44), 30, TextAnchor::MiddleLeft, kAccent);
    // The trailer's picture keeps the child name "Truck", as on the truck card, so one lookup
    // serves both templates.
    Image& picture = Picture(card.transform(), "Truck", At(-300, 0, 240, 110), nullptr);
    picture.preserveAspect = true;
    PriceTag(card.transform(), "Price", At(300, -30, 240, 44), 30);
    LevelTag(card.transform(), At(330, 34, 130, 44));
    card.gameObject().SetActive(false);
    market.gameObject().SetActive(false);
}

void BuildPurchase(Transform& page) {
    Image& buy = Panel(page, "Buy", At(0, 0, 820, 420), kPanel, sprites::Rounded(28));
    HideOnUse(IconButton(buy.transform(), "Close", Icon::Close, At(-46, -46, 76, 76, kTopRight))
                  .gameObject(),
              In(kGarage, "Buy"));
    // This message and "Sure" are two states of one window. They overlap (the message spans y -60
    // to 60, the question -50 to 150), so showing this one requires hiding "Sure".
    KeyLabel(buy.transform(), "NeedMoney", "NeedMoney", At(0, 0, 760, 120), 40,
             TextAnchor::MiddleCenter, kStop)
        .gameObject()
        .SetActive(false);
    // Grouping the question with its "Yes" lets a single switch remove both, while the close
    // button outside the group remains.
    RectTransform& sure = Fill(buy.transform(), "Sure");
    Label(sure.transform(), "Text", At(0, 50, 740, 200), 34);
    // The market gives "Yes" the purchase it confirms.
    TextButton(sure.transform(), "Yes", "Buy", At(0, -130, 300, 90), kGo, 34);
    buy.gameObject().SetActive(false);

    Image& warn = Panel(page, "Warn", At(0, 0, 820, 300), kPanel, sprites::Rounded(28));
    KeyLabel(warn.transform(), "Text", "CoupledNoChange", At(0, 40, 760, 140), 34);
    HideOnUse(TextButton(warn.transform(), "Ok", "Ok", At(0, -90, 240, 80), kGo, 32).gameObject(),
              In(kGarage, "Warn"));
    warn.gameObject().SetActive(false);
}

// The bolt-on items of one slot: prices are the content's (the page reads them off the labels).
void SlotOptions(Transform& options, const char* slot, const char* method,
                 std::initializer_list<const char*> prices) {
    // The slot string does three jobs: it names this panel, completes the path that closes it, and
    // is the argument of "RemoveSelection". It must also equal the slot column of the table in
    // BuildCustomise, whose buttons open the panel by path.
    Image& list = Panel(options, slot, At(0, 0, 640, 400), kCard, sprites::Rounded(24));
    float x = -200;
    int item = 1;
    for (const char* price : prices) {
        // Items count from 1, and the same string is the object's name, the digit shown and the
        // argument sent. Three prices give "1", "2" and "3" at x -200, 0 and 200; a fourth would
        // be centred at 400, outside a panel that ends at 320. Reordering the prices renumbers the
        // items.
        const std::string number = std::to_string(item++);
        Image& button =
            Panel(list.transform(), number, At(x, 50, 180, 200), kNeutral, sprites::Rounded(20));
        button.gameObject().AddComponent<platform::Button>();
        // The translucent highlight is created before the labels so that it tints the button but
        // lies beneath the number and the price.
        Picture(button.transform(), "Selected", At(0, 0, 180, 200), sprites::Rounded(20),
                Color::FromBytes(255, 176, 32, 120))
            .gameObject()
            .SetActive(false);
        Label(button.transform(), "Number", At(0, 40, 160, 80), 56).text = number;
        Label(button.transform(), "Price", At(0, -55, 170, 44), 28, TextAnchor::MiddleCenter,
              kAccent)
            .text = price;
        // The mark takes exactly the price's place, so the two must not be visible together.
        KeyLabel(button.transform(), "Owned", "Owned", At(0, -55, 170, 44), 28,
                 TextAnchor::MiddleCenter, Color::FromBytes(92, 214, 112))
            .gameObject()
            .SetActive(false);
        Send(button.gameObject(), kCustomise, method, number);
        x += 200;
    }
    platform::Button& remove =
        TextButton(list.transform(), "Remove", "Remove", At(-120, -130, 260, 80), kStop, 30);
    // Removal sends the slot, not an item number, so one handler serves all three panels. The
    // button starts hidden, as no item is selected yet.
    Send(remove.gameObject(), kCustomise, "RemoveSelection", slot);
    remove.gameObject().SetActive(false);
    HideOnUse(TextButton(list.transform(), "Close", "Close", At(140, -130, 240, 80), kNeutral, 30)
                  .gameObject(),
              In(kCustomise, fmt::format("Options/{}", slot)));
    list.gameObject().SetActive(false);
}

void ColourRow(Transform& colours, const char* name, const char* captionKey, float y,
               const char* method) {
    // The name is both the swatch's object name and the argument of the command; the colour beside
    // it goes to the disc and is not sent. Renaming an entry therefore changes what the handler
    // receives.
    const struct {
        const char* name;
        Color color;
    } swatches[] = {
        {"Red", Color::FromBytes(200, 40, 36)},     {"Yellow", Color::FromBytes(236, 200, 40)},
        {"Orange", Color::FromBytes(240, 128, 30)}, {"Green", Color::FromBytes(50, 150, 70)},
        {"Grey", Color::FromBytes(130, 134, 140)},  {"Blue", Color::FromBytes(40, 90, 190)}};
    RectTransform& row = Node(colours, name, At(0, y, 640, 80));
    KeyLabel(row.transform(), "Caption", captionKey, At(-230, 0, 170, 70), 28,
             TextAnchor::MiddleLeft, kDim);
    // Six discs 64 wide in steps of 76 have their centres from -90 to 290, which uses up the right
    // half of the 640-wide row; another colour needs a smaller step.
    float x = -90;
    for (const auto& s : swatches) {
        Image& swatch =
            Panel(row.transform(), s.name, At(x, 0, 64, 64), s.color, sprites::Circle());
        swatch.gameObject().AddComponent<platform::Button>();
        Send(swatch.gameObject(), kCustomise, method, s.name);
        x += 76;
    }
}

void BuildCustomise(Transform& page, const ScreenTextures& textures) {
    RectTransform& custom = Node(page, "Customise", At(0, -40, 1560, 700));
    Panel(custom.transform(), "Back", At(0, 0, 1560, 700), kPanel, sprites::Rounded(24));
    RectTransform& preview = Node(custom.transform(), "Preview", At(-340, 0, 860, 660));
    preview.gameObject().AddComponent<platform::RawImage>().texture = textures.showroom;

    // Each row holds the button's object name, its caption key and the panel it opens under
    // "Options". The caption may differ from the slot: "TopSlot" reads "Roof" but opens "Top".
    const struct {
        const char* name;
        const char* key;
        const char* slot;
    } slots[] = {{"TopSlot", "Roof", "Top"},
                 {"MiddleSlot", "Middle", "Middle"},
                 {"BottomSlot", "Bottom", "Bottom"}};
    float x = 230;
    for (const auto& s : slots) {
        platform::Button& b =
            TextButton(custom.transform(), s.name, s.key, At(x, -170, 190, 80), kNeutral, 30);
        // Each button shows its own panel and hides the other two: "MiddleSlot" shows
        // "Options/Middle" and hides "Top" and "Bottom", which lie in the same place. The test
        // compares addresses, so both loops must iterate by reference; with copies no entry would
        // match itself and every panel would only be hidden.
        for (const auto& other : slots)
            if (&other == &s)
                ShowOnUse(b.gameObject(), In(kCustomise, fmt::format("Options/{}", other.slot)));
            else
                HideOnUse(b.gameObject(), In(kCustomise, fmt::format("Options/{}", other.slot)));
        x += 200;
    }

    RectTransform& colours = Node(custom.transform(), "Colors", At(430, 170, 640, 220));
    KeyLabel(colours.transform(), "Caption", "Colours", At(0, 90, 640, 40), 28,
             TextAnchor::MiddleLeft, kAccent);
    // The game's two paints: the cab ("top") and the body ("bottom").
    ColourRow(colours.transform(), "Cab", "Roof", 20, "ChangeHeadColor");
    // Pressing "Blue" in this row sends "ChangeColor" with "Blue"; in the row above the same
    // swatch sends "ChangeHeadColor".
    ColourRow(colours.transform(), "Body", "Bottom", -65, "ChangeColor");

    // A slot's items open over the colours.
    RectTransform& options = Node(custom.transform(), "Options", At(430, 90, 640, 400));
    // The handler names are plain strings that the compiler cannot check, so they must stay
    // spelled exactly as the customisation page expects. The panels span y -110 to 290: they cover
    // the colours, yet leave the slot buttons, whose top is at -130, within reach.
    SlotOptions(options.transform(), "Top", "InstiateTop", {"€ 2,500", "€ 3,800"});
    SlotOptions(options.transform(), "Middle", "InstiateMiddle", {"€ 1,200", "€ 1,900", "€ 2,700"});
    SlotOptions(options.transform(), "Bottom", "InstiateBottom", {"€ 900", "€ 1,500", "€ 2,200"});

    // The page writes the total on "Apply/Text" and the question on "Sure/Bg/Text".
    platform::Button& apply =
        TextButton(custom.transform(), "Apply", "", At(430, -300, 420, 90), kAccent, 32);
    // "Apply" only opens the question; "ApplyChanges" is sent by "Yes" alone.
    ShowOnUse(apply.gameObject(), In(kCustomise, "Sure"));
    Image& sure =
        Panel(custom.transform(), "Sure", At(0, 0, 820, 380), kPanel, sprites::Rounded(28));
    RectTransform& bg = Fill(sure.transform(), "Bg");
    Label(bg.transform(), "Text", At(0, 60, 760, 180), 34);
    platform::Button& yes =
        TextButton(sure.transform(), "Yes", "Apply", At(-150, -120, 260, 90), kGo, 32);
    Send(yes.gameObject(), kCustomise, "ApplyChanges");
    // The question closes on "Yes" whatever "ApplyChanges" decides, so a refusal cannot be shown
    // inside it.
    HideOnUse(yes.gameObject(), In(kCustomise, "Sure"));
    HideOnUse(TextButton(sure.transform(), "No", "Cancel", At(150, -120, 260, 90), kNeutral, 32)
                  .gameObject(),
              In(kCustomise, "Sure"));
    sure.gameObject().SetActive(false);
    // A sibling of "Sure" and not its child, so that it can stand open after "Yes" has hidden the
    // question.
    Image& broke =
        Panel(custom.transform(), "NoMoney", At(0, 0, 820, 300), kPanel, sprites::Rounded(28));
    KeyLabel(broke.transform(), "Text", "NeedMoney", At(0, 40, 760, 120), 40,
             TextAnchor::MiddleCenter, kStop);
    HideOnUse(TextButton(broke.transform(), "Ok", "Ok", At(0, -90, 240, 80), kGo, 32).gameObject(),
              In(kCustomise, "NoMoney"));
    broke.gameObject().SetActive(false);

    // This hides the page as a whole and leaves the switches of its children alone: a slot panel
    // left open is still active when the page is shown again, unless something closes it.
    HideOnUse(IconButton(custom.transform(), "Close", Icon::Close, At(-50, -50, 84, 84, kTopRight))
                  .gameObject(),
              kCustomise);
    custom.gameObject().SetActive(false);
}

}  // namespace

void BuildGaragePage(Transform& panel, const ScreenTextures& textures) {
    Transform& page = SettingsPage(panel, "Garage");
    // The tabs' lower edge is at y 320 and the pages below reach up to 310, so the tabs stay free
    // whichever page is open.
    platform::Button& trucks =
        TextButton(page, "TrucksTab", "Trucks", At(-650, 352, 250, 64), kNeutral, 28);
    // Unlike "Trailers", this tab has no ShowOnUse, so making the market visible is left to
    // "SetList". The command has to reach an object that starts inactive.
    Send(trucks.gameObject(), In(kGarage, "Garage"), "SetList");
    HideOnUse(trucks.gameObject(), In(kGarage, "Trailers"));
    platform::Button& trailers =
        TextButton(page, "TrailersTab", "Trailers", At(-390, 352, 250, 64), kNeutral, 28);
    ShowOnUse(trailers.gameObject(), In(kGarage, "Trailers"));
    HideOnUse(trailers.gameObject(), In(kGarage, "Garage"));
    platform::Button& customise =
        TextButton(page, "CustomiseTab", "Customise", At(-130, 352, 250, 64), kNeutral, 28);
    // Here too no ShowOnUse is wired: the page starts hidden and "SetTruck" is the only call this
    // tab makes to it.
    Send(customise.gameObject(), kCustomise, "SetTruck");
    // One page at a time: the customisation covers neither market, nor they it.
    HideOnUse(customise.gameObject(), In(kGarage, "Garage"));
    HideOnUse(customise.gameObject(), In(kGarage, "Trailers"));
    // Together the three tabs cover every pair: each hides the two pages that are not its own. A
    // further page would need a hide on each existing tab as well as its own three.
    HideOnUse(trucks.gameObject(), kCustomise);
    HideOnUse(trailers.gameObject(), kCustomise);

    // The tabs were wired before these pages exist, which works because targets are given as paths
    // to be found on use. The order also sets what is drawn on top: the purchase dialogs come
    // after both markets and so lie over them.
    BuildTruckMarket(page);
    BuildTrailerMarket(page);
    BuildPurchase(page);
    BuildCustomise(page, textures);
}

}  // namespace fw::ui
