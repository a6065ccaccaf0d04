/*
 * Keeps the fixed tables of trucks and trailers and works out from their measurements where things
 * sit: fifth wheel, rear end, roof edge, trailer axles and bolt-on items. Lookups by name hand out
 * pointers into the constant tables, so they stay valid for the whole run. The item placements are
 * computed once, on first use: a truck's roof edge and cab width give its generated rows, then a
 * few hand-fitted rows replace theirs. The item spans and the default placement read that one
 * shared result, which nothing changes afterwards.
 */
#include "catalogue/vehicle_catalogue.h"

#include <algorithm>
#include <vector>

namespace fw {

namespace {

using platform::Color;
using platform::Vec2;
using platform::Vec3;

// Finishes shared by the truck rows for grille, trim, stripe and rim; changing one alters each row
// that names it.
constexpr Color kBlack{0.06f, 0.06f, 0.07f};
constexpr Color kGraphite{0.17f, 0.18f, 0.19f};
constexpr Color kChrome{0.82f, 0.84f, 0.86f};
constexpr Color kSilver{0.7f, 0.72f, 0.74f};
constexpr Color kWhite{0.92f, 0.92f, 0.9f};

// clang-format off
constexpr std::array<TruckType, 7> kTrucks{{
    // name       hp   kg    km/h axles pitch  width length roof  window screen rake  corner roof                grille                      visor  stack  grille     trim       stripe                  rim      paint
    {"Renault",  440, 7550, 100, 2, -90, 2.45f, 2.30f, 3.75f, 2.25f, 1.00f, 0.35f, 0.24f, RoofStyle::Rounded, GrilleStyle::HorizontalSlats, false, false, kGraphite, kGraphite, {0.25f, 0.26f, 0.28f}, kSilver, "Yellow"},
    {"Daf",      480, 7700, 100, 2, -90, 2.49f, 2.25f, 3.90f, 2.30f, 1.00f, 0.20f, 0.07f, RoofStyle::Raised,  GrilleStyle::ChromeBars,      true,  false, kChrome,   kGraphite, kBlack,                 kSilver, "Orange"},
    {"Iveco",    460, 7650, 102, 2, -90, 2.45f, 2.30f, 3.65f, 2.20f, 1.00f, 0.50f, 0.2f, RoofStyle::Rounded, GrilleStyle::Honeycomb,       false, false, kBlack,    kBlack,    {0.55f, 0.56f, 0.58f}, kWhite,  "Red"},
    {"Volvo",    500, 7900, 105, 3,   0, 2.45f, 2.35f, 3.80f, 2.28f, 0.98f, 0.30f, 0.14f, RoofStyle::Raised,  GrilleStyle::Framed,          true,  false, kChrome,   kBlack,    kGraphite,              kSilver, "Red"},
    {"Ford",     480, 7450, 102, 2, -90, 2.45f, 2.25f, 3.70f, 2.15f, 0.95f, 0.55f, 0.22f, RoofStyle::Spoiler, GrilleStyle::HorizontalSlats, false, false, kBlack,    kGraphite, {0.1f, 0.1f, 0.11f},   kBlack,  "Green"},
    {"Mercedes", 510, 7750, 105, 2,   0, 2.50f, 2.30f, 3.70f, 2.25f, 1.00f, 0.40f, 0.26f, RoofStyle::Rounded, GrilleStyle::TwoBars,         false, false, kChrome,   kGraphite, kSilver,                kSilver, "Grey"},
    {"Scania",   540, 7950, 110, 3, -90, 2.50f, 2.30f, 3.95f, 2.30f, 1.00f, 0.18f, 0.06f, RoofStyle::Flat,    GrilleStyle::VerticalSlats,   true,  true,  kBlack,    kBlack,    {0.85f, 0.66f, 0.1f},  kWhite,  "Blue"},
}};

// "Overweight" is the only row with four axles, which is what selects the four-axle branches of
// TrailerAxleZ and TrailerWheelName. The array size is fixed: with fewer rows than twelve the rest
// would be blank entries that Trailers() still hands out.
constexpr std::array<TrailerType, 12> kTrailers{{
    // name            body                      kg     axles height camera colour
    {"CurtainSide",    TrailerBody::Curtain,    11500, 3, 2.75f, 20, {0.12f, 0.28f, 0.62f}},
    {"Container",      TrailerBody::Container,  12500, 3, 2.75f, 20, {0.72f, 0.22f, 0.12f}},
    {"FoodTank",       TrailerBody::FoodTank,   13500, 3, 2.55f, 20, {0.8f, 0.82f, 0.85f}},
    {"CementTank",     TrailerBody::CementSilo, 14500, 3, 2.8f,  20, {0.55f, 0.58f, 0.62f}},
    {"Refrigerated ",  TrailerBody::Reefer,     12500, 3, 2.75f, 20, {0.94f, 0.95f, 0.96f}},
    {"Woods",          TrailerBody::Logs,       14000, 3, 2.3f,  20, {0.52f, 0.36f, 0.2f}},
    {"FlatBed",        TrailerBody::Deck,       10500, 3, 1.7f,  20, {0.62f, 0.5f, 0.32f}},
    {"CarTransporter", TrailerBody::CarDecks,   11000, 3, 2.75f, 22, {0.3f, 0.32f, 0.36f}},
    {"OpenTop",        TrailerBody::OpenBox,    13000, 3, 1.6f,  20, {0.2f, 0.42f, 0.24f}},
    {"Gooseneck",      TrailerBody::LowLoader,  13500, 3, 2.6f,  21, {0.92f, 0.68f, 0.1f}},
    {"Tipper",         TrailerBody::TipperBody, 14000, 3, 1.75f, 20, {0.78f, 0.78f, 0.76f}},
    {"Overweight",     TrailerBody::HeavyLoad,  15000, 4, 2.9f,  24, {0.35f, 0.38f, 0.4f}},
}};
// clang-format on

// The bolt-on items are made about 2.2 times their real size and fitted at this scale.
constexpr float kItemScale = 0.4525122f;
// Each item's rest rotation: the copy is turned by it and its model is made turned back.
const Vec3 kTopRot[kTopItems] = {{0, 0, 0}, {0, 0, 180}};
const Vec3 kMiddleRot{-85.755f, 0, 180};
// Indexed by item number minus one, as items count from 1.
const Vec3 kBottomRot[kBottomItems] = {{0, 0, 0}, {0, 0, 180}, {0, 0, 0}};
// The second top item's origin sits this far from the roof edge (its model is made with it).
const Vec3 kTopSecondOffset{0, 0.067f, 0.06f};

// Attachment points: the roof's front edge in the cab's upright frame, the bumper's front face and
// the middle of the wheelbase at the chassis side in the truck's frame.
Vec3 TopAttach(const TruckType& t) {
    // RoofFront returns a side view, x along the truck and y up, so its x becomes z here. The
    // cab's rest position is taken off because the top slot hangs below the cab, unlike the other
    // two slots.
    const Vec2 roof = RoofFront(t);
    return Vec3(0, roof.y, roof.x) - kCabRestPosition;
}
// This point and the bottom one do not depend on the truck, so generated middle and bottom rows
// differ between trucks only in scale.
const Vec3 kMiddleAttach{0, 1.0f, 3.62f};
const Vec3 kBottomAttach{0, 0.75f, 0.3f};

float WidthFactor(const TruckType& t) {
    return t.cabWidth / 2.45f;
}

// Middle item 3 is offered only for these two.
bool OffersMiddleThree(std::string_view truck) {
    return truck == "Volvo" || truck == "Renault";
}

// The order of the placement tables.
constexpr std::array<std::string_view, 7> kTableOrder{"Volvo", "Renault",  "Daf",   "Iveco",
                                                      "Ford",  "Mercedes", "Scania"};

struct Fits {
    std::vector<UpgradeFit> top, middle, bottom;
};

// Placements that were fitted by hand and stay exactly as they are.
void KeepFitted(Fits& f) {
    // Overwrites the whole row of that truck and item, scale included. A pair without a row is
    // silently skipped, so nothing is ever added here.
    const auto set = [](std::vector<UpgradeFit>& rows, std::string_view truck, int item, Vec3 pos,
                        Vec3 rot, Vec3 scale) {
        for (UpgradeFit& r : rows)
            if (r.truck == truck && r.item == item) r = {truck, item, pos, rot, scale};
    };
    set(f.top, "Volvo", 1, {-0.013f, 2.593f, 2.47f}, {0, 0, 0},
        {0.3938006f, 0.4525122f, 0.4525122f});
    set(f.top, "Volvo", 2, {-0.013f, 2.66f, 2.53f}, {0, 0, 180},
        {0.3938006f, 0.4525122f, 0.4525122f});
    set(f.middle, "Volvo", 1, {0, 0.356f, 3.128f}, {-85.755f, 0, 180},
        {0.4525122f, 0.4525122f, 0.4525122f});
    set(f.bottom, "Renault", 2, {-0.025f, -0.257f, 2.526f}, {0, 0, 180},
        {0.4602681f, 0.4396159f, 0.4637209f});
}

// Builds the rows on the first call; the static keeps them alive and unchanged, which the spans
// returned below rely on.
const Fits& AllFits() {
    static const Fits fits = [] {
        Fits f;
        for (std::string_view name : kTableOrder) {
            // Dereferenced unchecked: each name in kTableOrder must also be in kTrucks.
            const TruckType& t = *FindTruck(name);
            // Only x follows the cab width; height and depth keep the common item scale.
            const Vec3 scale(kItemScale * WidthFactor(t), kItemScale, kItemScale);
            for (int i = 1; i <= kTopItems; ++i) {
                // Positions are stored relative to the slot, hence the subtraction of the slot's
                // own place.
                const Vec3 offset = i == 2 ? kTopSecondOffset : Vec3(0);
                f.top.push_back({name, i, TopAttach(t) - kTopSlot + offset, kTopRot[i - 1], scale});
            }
            for (int i = 1; i <= kMiddleItems; ++i)
                if (i < 3 || OffersMiddleThree(name))
                    f.middle.push_back({name, i, kMiddleAttach - kMiddleSlot, kMiddleRot, scale});
            for (int i = 1; i <= kBottomItems; ++i)
                f.bottom.push_back(
                    {name, i, kBottomAttach - kBottomSlot, kBottomRot[i - 1], scale});
        }
        // Must come after the loop, since it can only replace rows that already exist.
        KeepFitted(f);
        return f;
    }();
    return fits;
}

}  // namespace

std::span<const TruckType> Trucks() {
    return kTrucks;
}

// Exact, case-sensitive match; null when no truck has the name.
const TruckType* FindTruck(std::string_view name) {
    for (const TruckType& t : kTrucks)
        if (t.name == name) return &t;
    return nullptr;
}

// Three-axle trucks (Volvo, Scania) carry it 0.33 ahead of the midpoint between drive and tag
// axle, the others 0.4 ahead of the drive axle.
float FifthWheelZ(const TruckType& t) {
    return t.axles > 2 ? (kDriveAxleZ + kTagAxleZ) * 0.5f + 0.33f : kDriveAxleZ + 0.4f;
}

float RearEndZ(const TruckType& t) {
    return t.axles > 2 ? kTagAxleZ - 0.6f : kDriveAxleZ - 0.95f;
}

// Kept at least 0.1 below the roof. For Renault 2.25 + 1.00 = 3.25 stays under the limit of 3.65,
// so the sum counts.
float ScreenTop(const TruckType& t) {
    return std::min(t.windowLine + t.screenHeight, t.roofHeight - 0.1f);
}

// The result is a point in side view: x is the position along the truck, y the height. A larger
// rake moves it back from the cab front; Renault's lies 0.35 + 0.4 = 0.75 behind it.
Vec2 RoofFront(const TruckType& t) {
    const float screenTopZ = kCabFront - t.rake;
    switch (t.roof) {
        case RoofStyle::Rounded:
            return {screenTopZ - 0.4f, t.roofHeight};
        case RoofStyle::Flat:
            return {screenTopZ - 0.05f, t.roofHeight};
        case RoofStyle::Raised:
            return {screenTopZ, t.roofHeight};
        // The edge follows the windscreen here, not roofHeight: Ford gets 2.15 + 0.95 + 0.1 =
        // 3.20, although its roof height is 3.70.
        case RoofStyle::Spoiler:
            return {screenTopZ - 0.05f, ScreenTop(t) + 0.1f};
    }
    return {screenTopZ, t.roofHeight};
}

std::span<const TrailerType> Trailers() {
    return kTrailers;
}

// The match is exact, so "Refrigerated" without its trailing blank finds nothing and gives null.
const TrailerType* FindTrailer(std::string_view name) {
    for (const TrailerType& t : kTrailers)
        if (t.name == name) return &t;
    return nullptr;
}

// Rotation, scale and origin offset shared by an item on all trucks, before any width factor. For
// top and bottom items the rotation index is clamped, so item 0 takes the first rotation instead
// of reading outside the table.
ItemFrame ItemRestFrame(UpgradeSlot slot, int item) {
    switch (slot) {
        case UpgradeSlot::Top:
            return {kTopRot[std::clamp(item, 1, kTopItems) - 1], kItemScale,
                    item == 2 ? kTopSecondOffset : Vec3(0)};
        case UpgradeSlot::Middle:
            return {kMiddleRot, kItemScale, Vec3(0)};
        case UpgradeSlot::Bottom:
            return {kBottomRot[std::clamp(item, 1, kBottomItems) - 1], kItemScale, Vec3(0)};
    }
    return {Vec3(0), kItemScale, Vec3(0)};
}

// Takes only the position from the stored row; rotation and scale come from the rest frame, so
// neither the truck's width factor nor a hand-fitted scale carries over.
UpgradeFit DefaultFit(UpgradeSlot slot, int item) {
    // The placements of the first truck of the catalogue: every item has one there.
    const std::span<const UpgradeFit> rows = slot == UpgradeSlot::Top      ? TopItemFits()
                                             : slot == UpgradeSlot::Middle ? MiddleItemFits()
                                                                           : BottomItemFits();
    const ItemFrame frame = ItemRestFrame(slot, item);
    for (const UpgradeFit& r : rows)
        if (r.truck == kTruckNames[0] && r.item == item)
            return {r.truck, item, r.pos, frame.rot, Vec3(frame.scale)};
    // An item without a row still gets a usable result, placed at the slot's origin.
    return {kTruckNames[0], item, Vec3(0), frame.rot, Vec3(frame.scale)};
}

std::array<float, 4> TrailerAxleZ(const TrailerType& t) {
    // A tri-axle group centred 7.7 m behind the kingpin, 1.31 m apart; the heavy bed's four
    // smaller axles 1.2 m apart.
    if (t.axles >= 4) return {-0.4f, -1.6f, -2.8f, -4.0f};
    const float mid = kKingpinZ - 7.7f;
    // The array has four places whatever the axle count, so a tri-axle trailer repeats its last
    // axle in the fourth.
    return {mid + 1.31f, mid, mid - 1.31f, mid - 1.31f};
}

// Depends on the body, not the axle count: "Gooseneck" has three axles but takes the small wheel,
// as "Overweight" does.
float TrailerWheelRadius(const TrailerType& t) {
    return t.body == TrailerBody::LowLoader || t.body == TrailerBody::HeavyLoad ? 0.4f : 0.48f;
}

// Axle 0 is the front one, in the order of TrailerAxleZ. Out-of-range axles are clamped: axle 3 on
// the left of a three-axle trailer gives "LR", matching the repeated position there.
std::string_view TrailerWheelName(const TrailerType& t, int axle, bool left) {
    static constexpr std::string_view three[2][3] = {{"RF", "RM", "RR"}, {"LF", "LM", "LR"}};
    static constexpr std::string_view four[2][4] = {{"RF", "RM", "RM2", "RR"},
                                                    {"LF", "LM", "LM2", "LR"}};
    const int side = left ? 1 : 0;
    if (t.axles >= 4) return four[side][std::clamp(axle, 0, 3)];
    return three[side][std::clamp(axle, 0, 2)];
}

// The first call to any of these three accessors builds the rows for all of them.
std::span<const UpgradeFit> TopItemFits() {
    return AllFits().top;
}
std::span<const UpgradeFit> MiddleItemFits() {
    return AllFits().middle;
}
std::span<const UpgradeFit> BottomItemFits() {
    return AllFits().bottom;
}

}  // namespace fw
