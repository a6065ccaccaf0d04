#pragma once
// The vehicles the templates are built from: the seven tractor units, the twelve semi-trailers,
// the paint colours and the fitted placements of the bolt-on items, as plain data.
//
// Frames. A truck's root stands on the road (y = 0 at rest) with +z forward; its cab
// "Chassis/Head" rests at (0, 1.85, 1.7). A trailer's root lies at kingpin height
// (kTrailerOriginHeight above the road when level), halfway along the body, so its kingpin
// "Static/ConnectPoint" is straight ahead of it at that height: a trailer spawn point therefore
// stands kTrailerOriginHeight above the road.

#include <array>
#include <span>
#include <string_view>

#include "platform/base/math.h"

namespace fw {

inline constexpr std::array<std::string_view, 7> kTruckNames{
    "Renault", "Daf", "Iveco", "Volvo", "Ford", "Mercedes", "Scania"};
inline constexpr std::array<std::string_view, 12> kTrailerNames{
    "CurtainSide", "Container",      "FoodTank", "CementTank", "Refrigerated ", "Woods",
    "FlatBed",     "CarTransporter", "OpenTop",  "Gooseneck",  "Tipper",        "Overweight"};
/// The colours that have a detail texture "Truck/Colors/" + name ("Grey" is the bare paint).
inline constexpr std::array<std::string_view, 5> kPaintColors{"Red", "Yellow", "Orange", "Green",
                                                              "Blue"};

/// Height of a trailer's root above the road when it stands level.
inline constexpr float kTrailerOriginHeight = 1.2f;
/// The cab's rest position under "Chassis".
inline const platform::Vec3 kCabRestPosition{0, 1.85f, 1.7f};
/// Front face of every cab, along the truck's z.
inline constexpr float kCabFront = 3.55f;

/// Where the item slots stand: "Chassis/Head/Upgrade/Top" in the cab's upright frame
/// ("Chassis/Head/Upgrade" turns the cab's rest rotation back), "Chassis/Upgrade/Middle" and
/// "Chassis/Upgrade/Bottom" in the truck's.
inline const platform::Vec3 kTopSlot{0, -0.643f, -0.92f};
inline const platform::Vec3 kMiddleSlot{0, 0.644f, 0.492f};
inline const platform::Vec3 kBottomSlot{0, 1.007f, -2.226f};

enum class RoofStyle {
    Rounded,  ///< a deep chamfer from the windscreen into the roof
    Flat,     ///< square, the roof straight above the screen
    Raised,   ///< a narrower high-roof box behind the screen
    Spoiler,  ///< a low cab with a fairing rising to the back
};

enum class GrilleStyle {
    HorizontalSlats,  ///< wide dark panel, thin light slats
    ChromeBars,       ///< four bright bars across and a bright frame
    Honeycomb,        ///< a dark grid
    Framed,           ///< a bright frame round a dark panel with three bars
    TwoBars,          ///< two thick bright bars
    VerticalSlats,    ///< upright slats under a bright top bar
};

struct TruckType {
    std::string_view name;
    // Engine and chassis.
    float horsePower;
    float massKg;       ///< the chassis body; the sprung cab adds its own 60 kg
    float maxSpeedKmh;  ///< the governor
    int axles;          ///< 2 (4x2) or 3 (6x2 with a lifting tag axle behind the drive axle)
    float cabPitch;     ///< the cab's rest rotation about x, degrees (0 or −90)
    // Cab.
    float cabWidth;
    float cabLength;
    float roofHeight;  ///< above the road
    float windowLine;  ///< bottom of the windscreen above the road
    float screenHeight;
    float rake;    ///< how far the top of the windscreen lies behind its bottom
    float corner;  ///< the bevel of the cab's front corners
    RoofStyle roof;
    GrilleStyle grille;
    bool visor;
    bool exhaustStack;  ///< an upright pipe behind the cab
    platform::Color grilleColor;
    platform::Color trimColor;    ///< bumper lip, visor and mirror housings
    platform::Color stripeColor;  ///< the band along the cab side
    platform::Color rimColor;
    std::string_view firstPaint;  ///< the colour the catalogue shows it in
};

std::span<const TruckType> Trucks();
/// The truck of that catalogue name; null when there is none.
const TruckType* FindTruck(std::string_view name);
/// Axles along the truck's z: the steered front axle, the drive axle and (6x2) the tag axle.
inline constexpr float kFrontAxleZ = 2.2f, kDriveAxleZ = -1.6f, kTagAxleZ = -2.95f;
inline constexpr float kTruckWheelRadius = 0.52f;
/// Height of the fifth wheel's face above the road.
inline constexpr float kFifthWheelHeight = 1.2f;
/// The fifth wheel's place along the truck: a little ahead of the rear axles' middle.
float FifthWheelZ(const TruckType& truck);
/// The end of the chassis rails.
float RearEndZ(const TruckType& truck);
/// Top of the windscreen above the road.
float ScreenTop(const TruckType& truck);
/// The front edge of the roof where top items stand: (z, y) in the truck's frame.
platform::Vec2 RoofFront(const TruckType& truck);

enum class TrailerBody {
    Curtain,
    Container,
    FoodTank,
    CementSilo,
    Reefer,
    Logs,
    Deck,
    LowLoader,
    CarDecks,
    OpenBox,
    TipperBody,
    HeavyLoad,
};

struct TrailerType {
    std::string_view name;
    TrailerBody body;
    float massKg;
    int axles;              ///< 3, or 4 for the heavy load
    float height;           ///< top of the body or load above the trailer's floor
    int minCameraDistance;  ///< the chase camera's extra distance with this trailer coupled
    platform::Color color;  ///< the body's or the load's main colour
};

std::span<const TrailerType> Trailers();
/// The trailer of that catalogue name (trailing blank of "Refrigerated " included); null when none.
const TrailerType* FindTrailer(std::string_view name);
/// Body length and the kingpin's place along the trailer (its front wall is 1.2 ahead of it).
inline constexpr float kTrailerLength = 13.6f;
inline constexpr float kKingpinZ = 5.6f;
/// The trailer's axles along its z, front first (its axle count of them).
std::array<float, 4> TrailerAxleZ(const TrailerType& trailer);
float TrailerWheelRadius(const TrailerType& trailer);
/// Wheel names of the trailer's left side, front to rear ("LF", "LM", "LR"; a fourth axle "LM2"
/// sits before "LR"); the right side's start with "R".
std::string_view TrailerWheelName(const TrailerType& trailer, int axle, bool left);

/// Where a bolt-on item sits on one truck: the local pose of the item's copy under its slot.
struct UpgradeFit {
    std::string_view truck;
    int item;
    platform::Vec3 pos;
    platform::Vec3 rot;  ///< Euler degrees
    platform::Vec3 scale;
};

/// The placements per slot, one row per truck and item, in the order the game's placement tables
/// list them (Volvo, Renault, Daf, Iveco, Ford, Mercedes, Scania): 14 top, 16 middle, 21 bottom.
std::span<const UpgradeFit> TopItemFits();
std::span<const UpgradeFit> MiddleItemFits();
std::span<const UpgradeFit> BottomItemFits();
/// Items per slot the catalogue offers (top 1–2, middle 1–3, bottom 1–3).
inline constexpr int kTopItems = 2, kMiddleItems = 3, kBottomItems = 3;

enum class UpgradeSlot { Top, Middle, Bottom };
/// An item's rest frame. Every placement row turns the item's copy by `rot` and scales it by about
/// `scale`; the item's model is made turned back and enlarged by as much, with its origin at
/// `origin` from the point it is fitted to, so a fitted copy stands upright at its real size.
struct ItemFrame {
    platform::Vec3 rot;
    float scale;
    platform::Vec3 origin;
};
ItemFrame ItemRestFrame(UpgradeSlot slot, int item);
/// The local pose an item's template root carries: where a copy stands when no row fits it.
UpgradeFit DefaultFit(UpgradeSlot slot, int item);

}  // namespace fw
