/*
 * Maps typed static getters and setters onto string keys in two key-value stores, one plain and
 * one obscured. Each constexpr Field holds a key, store, default and shape; Get and Set turn it
 * into a Property row and hand that to Prefs::Read or WriteStored, which build the final key, pick
 * the store and swap an unusable number for the default. Per-truck rows depend on the stored
 * CurrentTruck, so that has to be set before they are read or written. Ownership flags bypass this
 * path: their keys are composed from a pattern and a truck name. DescribeKey runs the mapping
 * backwards, from a stored key to a readable name.
 */
#include "profile/prefs.h"

#include "profile/ts_tools.h"

#include "platform/base/log.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cassert>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace fw {
namespace {

using platform::ObscuredPrefs;
using platform::PlainPrefs;
using platform::PrefValue;
using platform::Quat;
using platform::Vec3;
using Store = Prefs::Store;

// Ints read and written here are the stores' 32-bit ints.
static_assert(std::is_same_v<int, std::int32_t>);

// How a field departs from a plain key and value: PerTruck appends the truck name to the key,
// OnOffText keeps a bool as text. Being one enum, a field cannot be both.
enum class Shape { Fixed, PerTruck, OnOffText };

// One stored property with its type known to the compiler; the table row is made from it.
template <typename T>
struct Field {
    // Views in a Field point at string literals, so the Property rows made from it can hold the
    // same views for the whole run.
    std::string_view name;
    std::string_view key;
    Store store;
    // Stands in for an absent or unusable value, on reads as well as writes. It is not checked
    // itself, so it has to be a value that Unusable accepts.
    T defaultValue;
    Shape shape = Shape::Fixed;
};

// The store column as the profile's property table writes it.
constexpr Store P = Store::Plain;
constexpr Store O = Store::Obscured;

// Key and store together locate a saved value: altering either makes profiles already written read
// as the default. The name takes no part in storage.
constexpr Field<std::string_view> kPlayer{"Player", "rp1lsadl", P, "Guest"};
constexpr Field<bool> kIsTrailerContacted{"IsTrailerContacted", "acabaacoo", O, false};
// Zero also stands for "nothing saved", so a position rejected as unusable looks the same to
// callers as one that was never stored.
constexpr Field<Vec3> kLastPosition{"LastPosition", "ens324oner23", O, Vec3(0.f)};
constexpr Field<Quat> kLastRotation{"LastRotation", "en3ss324123", O, platform::kIdentity};
constexpr Field<Quat> kLastTrailerRotation{"LastTrailerRotation", "e123n3ss324123", O,
                                           platform::kIdentity};
constexpr Field<int> kLevel{"Level", "sdfk3456kdkf34", O, 1};
constexpr Field<int> kXp{"Xp", "ppsapd324x", O, 0};
constexpr Field<float> kMoney{"Money", "s5sad342kksd", O, 10000.f};
constexpr Field<bool> kFirstRun{"FirstRun", "fsfsaiir32sxsdi", O, true};
// Must stay Fixed: StorageKey reads this value to build per-truck keys, so as PerTruck it would
// call itself without end. Until a truck is set, per-truck values are kept under Renault.
constexpr Field<std::string_view> kCurrentTruck{"CurrentTruck", "csad2334lkkdnfnns2", O, "Renault"};
constexpr Field<std::int64_t> kTime{"Time", "zelidegtasd3", O, 0};
constexpr Field<std::string_view> kCurrentCity{"CurrentCity", "knyasad3kkkg", O, ""};
constexpr Field<std::string_view> kNavPercentage{"NavPercentage", "ncperd3asdk2", P, ""};
constexpr Field<int> kCompetedJobs{"CompetedJobs", "ooooocjonasd2", O, 0};
constexpr Field<int> kDistanceDriven{"DistanceDriven", "oooammasur343x", O, 0};
constexpr Field<float> kMoneyEarnt{"MoneyEarnt", "akms34smmsd", O, 0.f};
constexpr Field<float> kMoneySpent{"MoneySpent", "srfask34k2x", O, 0.f};
constexpr Field<std::string_view> kQuality{"Quality", "kl33440ddo", P, "High"};
constexpr Field<std::string_view> kShadows{"Shadows", "ssgold334xv", P, "On"};
constexpr Field<std::string_view> kGrass{"Grass", "ssgold334grxv", P, "On"};
constexpr Field<bool> kColorGrading{"ColorGrading", "seklsln34x44", P, false, Shape::OnOffText};
constexpr Field<bool> kBloom{"Bloom", "seklsln34x4blm4", P, false, Shape::OnOffText};
constexpr Field<float> kAudio{"Audio", "sssveerrr3xahyj", P, 1.f};
constexpr Field<float> kSensitivity{"Sensitivity", "hasss3ssmm3112", P, 0.f};
constexpr Field<float> kResolution{"Resolution", "xjjsj44jcozbun", P, 1.5f};
constexpr Field<int> kController{"Controller", "dirbutgtysx", P, 2};
constexpr Field<std::string_view> kGear{"Gear", "dirbutgtysgrx", P, "Auto"};
constexpr Field<int> kCamera{"Camera", "nerdenbbaj3jajj3", P, 1};
constexpr Field<float> kTrailerDamage{"TrailerDamage", "tramrkeklm3598", P, 1.f};
constexpr Field<bool> kMember{"member", "asd3dd4rkk3k34kkdlxczxc", O, true};

// From here to the top item the keys are prefixes completed by StorageKey. A truck with nothing
// stored reads as condition 1, a full tank, Red paint and item 0.
constexpr Field<float> kTruckDamage{"TruckDamage", "sdm33433mrikelm", P, 1.f, Shape::PerTruck};
constexpr Field<float> kFuel{"Fuel", "f33o495959ldsall3", P, 1.f, Shape::PerTruck};
constexpr Field<std::string_view> kTruckTopColor{"TruckTopColor", "sdm33433clrmrikelm", P, "Red",
                                                 Shape::PerTruck};
constexpr Field<std::string_view> kTruckBottomColor{"TruckBottomColor", "sdm33433clrmrikelbm", P,
                                                    "Red", Shape::PerTruck};
constexpr Field<int> kTruckMiddleItem{"TruckMiddleItem", "sdm3sx33clrmrikelbm", P, 0,
                                      Shape::PerTruck};
constexpr Field<int> kTruckBottomItem{"TruckBottomItem", "bot3sx33clrmrikelbm", P, 0,
                                      Shape::PerTruck};
constexpr Field<int> kTruckTopItem{"TruckTopItem", "tot3sx33clrmrikelbm", P, 0, Shape::PerTruck};

constexpr Field<std::string_view> kJobName{"Job.Name", "tnasdas", O, ""};
constexpr Field<int> kJobID{"Job.JobID", "cwerjoasd", O, 0};
constexpr Field<std::string_view> kJobFrom{"Job.From", "jfoeasmd", O, ""};
constexpr Field<std::string_view> kJobTo{"Job.To", "joasdkalsd", O, ""};
constexpr Field<float> kJobReward{"Job.Reward", "rqwddnje", O, 1.f};
constexpr Field<int> kJobKm{"Job.Km", "kaaaackkkkam", O, 0};
constexpr Field<std::int64_t> kJobTime{"Job.Time", "voovtmjb", O, 0};

/// The settings switch that lets the autopilot drive a windowed game.
constexpr Field<bool> kAutodrive{"Autodrive", "autodrive", P, false, Shape::OnOffText};

// An ownership flag's key: head + truck [+ separator + item number] + tail, no other separator.
struct OwnershipKey {
    // Label used only in the text DescribeOwnershipKey returns; it is not part of the key.
    std::string_view operation;
    std::string_view head;
    std::string_view separator;  // empty for the truck flag, which has no item number
    std::string_view tail;
};

// Truck and middle-item keys share a head, and the truck tail equals the item separator plus the
// item tail. They stay apart because an item key has a digit before asd334, as in Volvoa2asd334,
// where a truck key has the letter a, as in Volvoaasd334.
constexpr OwnershipKey kTruckBought{"TruckBought", "ac3xap34", "", "aasd334"};
constexpr OwnershipKey kMiddleItemBought{"BoughtMiddleItem", "ac3xap34", "a", "asd334"};
constexpr OwnershipKey kBottomItemBought{"BoughtBottomItem", "acbx3xap34", "s", "acbx3xap34"};
constexpr OwnershipKey kTopItemBought{"BoughtTopItem", "a23sc3xap34", "a", "a23sc3xap34"};

// Pairs a plain-store key from Prefs with the name DescribeKey shows for it.
struct FlagName {
    std::string_view name;
    std::string_view key;
};

// Serves descriptions only. A key constant left out of this list still works for the components
// that use it, but DescribeKey returns an empty string for it.
constexpr std::array kFlagNames{
    FlagName{"lang", Prefs::kLang},
    FlagName{"steerx", Prefs::kSteerX},
    FlagName{"steery", Prefs::kSteerY},
    FlagName{"width", Prefs::kWidth},
    FlagName{"height", Prefs::kHeight},
    FlagName{"IeWrn", Prefs::kIeWrn},
    FlagName{"Voted", Prefs::kVoted},
    FlagName{"IsQualitySet", Prefs::kIsQualitySet},
    FlagName{"IsQualitySet1", Prefs::kIsQualitySet1},
    FlagName{"qlty", Prefs::kQlty},
    FlagName{"music", Prefs::kMusic},
    FlagName{"OnTheRoadDone", Prefs::kOnTheRoadDone},
    FlagName{"EnthusiasticDone", Prefs::kEnthusiasticDone},
    FlagName{"WorkaholicDone", Prefs::kWorkaholicDone},
    FlagName{"NewbieDriverDone", Prefs::kNewbieDriverDone},
    FlagName{"TravelerDone", Prefs::kTravelerDone},
    FlagName{"KingOfTheRoadsDone", Prefs::kKingOfTheRoadsDone},
    FlagName{"BeginnerDone", Prefs::kBeginnerDone},
    FlagName{"TruckerDone", Prefs::kTruckerDone},
    FlagName{"ExpertDone", Prefs::kExpertDone},
    FlagName{"BusinessmanDone", Prefs::kBusinessmanDone},
    FlagName{"WealthyDone", Prefs::kWealthyDone},
    FlagName{"TruckStackerDone", Prefs::kTruckStackerDone},
    FlagName{"TrailerStackerDone", Prefs::kTrailerStackerDone},
    FlagName{"AccidentCount", Prefs::kAccidentCount},
    FlagName{"CarelessDriverDone", Prefs::kCarelessDriverDone},
    FlagName{"RecklessDriverDone", Prefs::kRecklessDriverDone},
    FlagName{"ClumsyDriverDone", Prefs::kClumsyDriverDone},
};

// Text needs its own overload because the value type holds an owning std::string, not a view. As a
// non-template it is preferred over the template below for a string_view.
PrefValue ToValue(std::string_view text) {
    return std::string(text);
}
template <typename T>
PrefValue ToValue(const T& value) {
    return value;
}

// Flattens the typed field into a run-time row: T survives only as the type held in defaultValue,
// which Read later uses to ask the store for the right type.
template <typename T>
Prefs::Property Describe(const Field<T>& field) {
    return {field.name,
            field.key,
            field.store,
            ToValue(field.defaultValue),
            field.shape == Shape::PerTruck,
            field.shape == Shape::OnOffText};
}

// Saved positions lie within this many metres of the world's origin on every axis; the map is a
// few kilometres across, so anything beyond is a damaged or edited value.
constexpr float kWorldLimit = 100000.f;

bool Finite(const Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Why a stored value cannot be used as it is (it is then read as the default), or nothing. A
// value out of the world or not a number would freeze the truck, hang the traffic and be saved
// back; other numbers are kept as written.
std::optional<std::string_view> Unusable(const PrefValue& value) {
    // A plain float is only required to be finite; negative or very large numbers pass. Ints,
    // bools and text match none of these checks and are accepted.
    if (const float* f = std::get_if<float>(&value); f && !std::isfinite(*f))
        return "is not a finite number";
    if (const Vec3* v = std::get_if<Vec3>(&value)) {
        // Has to come before the range test: comparisons with NaN are false, so a NaN coordinate
        // would pass as being inside the world.
        if (!Finite(*v)) return "is not a finite position";
        // The limit itself is allowed: 100000 on an axis passes, while 100001 is rejected.
        if (std::fabs(v->x) > kWorldLimit || std::fabs(v->y) > kWorldLimit ||
            std::fabs(v->z) > kWorldLimit)
            return "lies outside the world";
    }
    if (const Quat* q = std::get_if<Quat>(&value)) {
        if (!std::isfinite(q->x) || !std::isfinite(q->y) || !std::isfinite(q->z) ||
            !std::isfinite(q->w))
            return "is not a finite rotation";
        // Allows a length within 0.01 of 1, which leaves room for rounding. A length of 0.995
        // passes; an all-zero quaternion has length 0 and is rejected.
        if (std::fabs(glm::length(*q) - 1.f) > 1e-2f) return "is not a rotation";
    }
    return std::nullopt;
}

// Formats the types Unusable can reject. The rest give an empty string, as they never reach a
// report.
std::string ValueText(const PrefValue& value) {
    return std::visit(
        [](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, Vec3>) {
                return fmt::format("({}, {}, {})", v.x, v.y, v.z);
            } else if constexpr (std::is_same_v<T, Quat>) {
                return fmt::format("({}, {}, {}, {})", v.x, v.y, v.z, v.w);
            } else if constexpr (std::is_same_v<T, float>) {
                return fmt::format("{}", v);
            } else {
                return "";
            }
        },
        value);
}

// Each bad value is reported once per run: the same value is read again every frame.
void ReportUnusable(std::string_view name, std::string_view key, const PrefValue& value,
                    std::string_view why, std::string_view action) {
    // Lives until the program ends and is shared by reads and writes of all properties.
    static std::set<std::string, std::less<>> reported;
    const std::string text = ValueText(value);
    // The id includes the full key, the action and the value, so the same fault on another truck,
    // on a write instead of a read, or with a different bad number gets its own line.
    std::string id = fmt::format("{}/{}/{}/{}", name, key, action, text);
    if (!reported.insert(std::move(id)).second) return;
    platform::LogWarning("Profile: {} ('{}') {} {}; {}", name, key, text, why, action);
}

// A per-truck key is made from CurrentTruck as it is at the moment of the call.
std::string StorageKey(const Prefs::Property& property) {
    // CurrentTruck goes through Read and back into this function, and stops there because its own
    // row is not per-truck. With Volvo current, Fuel is kept under its prefix followed by Volvo.
    std::string key(property.key);
    if (property.perTruck) key += Prefs::CurrentTruck();
    return key;
}

void WriteStored(const Prefs::Property& property, const PrefValue& value) {
    platform::ProfileDatabase& db = platform::ProfileDatabase::Current();
    const std::string key = StorageKey(property);
    // What is saved reads back as a stored bad value would: as the default.
    const auto why = Unusable(value);
    if (why) ReportUnusable(property.name, key, value, *why, "the default is saved instead");
    // Both branches are lvalues of the same type, so this binds to one of them without copying the
    // value.
    const PrefValue& saved = why ? property.defaultValue : value;
    // Tested before the store column, which is not consulted for these rows: they go to the plain
    // store. Their default must hold a bool, or std::get throws.
    if (property.onOffText) {
        db.WritePlain(key, std::string(std::get<bool>(saved) ? "On" : "Off"));
    } else if (property.store == P) {
        db.WritePlain(key, saved);
    } else {
        db.WriteObscured(key, saved);
    }
}

// Defaults are string_views, but text read from a store is returned as an owning std::string, so
// callers never hold a view into a temporary.
template <typename T>
using ReadType = std::conditional_t<std::is_same_v<T, std::string_view>, std::string, T>;

// Builds the row afresh from the field and does not look in Properties(), so a getter works
// whether or not its field is listed there.
template <typename T>
ReadType<T> Get(const Field<T>& field) {
    // Throws std::bad_variant_access if Read yields another type than the default's; the row's
    // default and T come from the same field, which keeps the two in step.
    return std::get<ReadType<T>>(Prefs::Read(Describe(field)));
}

template <typename T, typename V>
void Set(const Field<T>& field, const V& value) {
    // Converting to T first fixes the stored type to the field's own, whatever type the caller
    // passed.
    WriteStored(Describe(field), ToValue(T(value)));
}

std::string OwnershipKeyOf(const OwnershipKey& pattern, std::string_view truck,
                           std::optional<int> item) {
    // A pattern has a separator exactly when its key carries an item number. A mismatch would
    // build a key that DescribeOwnershipKey could not read back.
    assert(pattern.separator.empty() != item.has_value());
    std::string key;
    // 12 covers the longest int in decimal, the 11 characters of -2147483648.
    key.reserve(pattern.head.size() + truck.size() + pattern.separator.size() + 12 +
                pattern.tail.size());
    key.append(pattern.head).append(truck);
    if (item) key.append(pattern.separator).append(std::to_string(*item));
    key.append(pattern.tail);
    return key;
}

// "BoughtMiddleItem(Volvo, 2)" for a key made by `pattern`, or nothing.
std::optional<std::string> DescribeOwnershipKey(const OwnershipKey& pattern, std::string_view key) {
    // The length test keeps head and tail from overlapping. The bottom-item head and tail are the
    // same 10 characters, so that text alone would otherwise match both, and the subtraction below
    // would wrap around.
    if (key.size() < pattern.head.size() + pattern.tail.size() || !key.starts_with(pattern.head) ||
        !key.ends_with(pattern.tail)) {
        return std::nullopt;
    }
    std::string_view inner =
        key.substr(pattern.head.size(), key.size() - pattern.head.size() - pattern.tail.size());
    const std::string operation(pattern.operation);
    // Without a separator there is no number to split off, so whatever lies between head and tail
    // is taken as the truck name.
    if (pattern.separator.empty()) return operation + "(" + std::string(inner) + ")";

    // The item number is the run of digits at the end, with its minus sign if it has one.
    const std::size_t lastOther = inner.find_last_not_of("0123456789");
    // For an inner part of "Volvoa2" the last non-digit is at 5, so the number starts at 6. With
    // digits only there is no such position and it starts at 0.
    std::size_t numberStart = lastOther == std::string_view::npos ? 0 : lastOther + 1;
    // No digits at the end, so this is not an item key; a truck key tried against the middle-item
    // pattern leaves "Volvoa" and ends here.
    if (numberStart == inner.size()) return std::nullopt;
    if (numberStart > 0 && inner[numberStart - 1] == '-') --numberStart;
    const std::string_view number = inner.substr(numberStart);
    const std::string_view truckAndSeparator = inner.substr(0, numberStart);
    // Text before the number must end in the separator: "Volvoa" gives the truck Volvo, while an
    // inner part of digits alone leaves nothing to match and is refused.
    if (!truckAndSeparator.ends_with(pattern.separator)) return std::nullopt;
    int item = 0;
    if (std::from_chars(number.data(), number.data() + number.size(), item).ec != std::errc())
        return std::nullopt;
    const std::string_view truck =
        truckAndSeparator.substr(0, truckAndSeparator.size() - pattern.separator.size());
    // Only a key this game would have made (no leading zeros, no overflow) is claimed.
    if (OwnershipKeyOf(pattern, truck, item) != key) return std::nullopt;
    return operation + "(" + std::string(truck) + ", " + std::to_string(item) + ")";
}

}  // namespace

std::string Prefs::Player() {
    return Get(kPlayer);
}
void Prefs::SetPlayer(std::string_view name) {
    Set(kPlayer, name);
}
bool Prefs::IsTrailerContacted() {
    return Get(kIsTrailerContacted);
}
void Prefs::SetIsTrailerContacted(bool coupled) {
    Set(kIsTrailerContacted, coupled);
}
Vec3 Prefs::LastPosition() {
    return Get(kLastPosition);
}
// A non-finite or out-of-world position is saved as (0, 0, 0), replacing the last good one.
void Prefs::SetLastPosition(const Vec3& position) {
    Set(kLastPosition, position);
}
Quat Prefs::LastRotation() {
    return Get(kLastRotation);
}
void Prefs::SetLastRotation(const Quat& rotation) {
    Set(kLastRotation, rotation);
}
Quat Prefs::LastTrailerRotation() {
    return Get(kLastTrailerRotation);
}
void Prefs::SetLastTrailerRotation(const Quat& rotation) {
    Set(kLastTrailerRotation, rotation);
}
int Prefs::Level() {
    return Get(kLevel);
}
// Integers are stored without a range check, so keeping the level sensible is up to the caller;
// XpToLevelUp works from whatever is stored.
void Prefs::SetLevel(int level) {
    Set(kLevel, level);
}
int Prefs::Xp() {
    return Get(kXp);
}
// Stores the number alone. Raising Level and carrying over any surplus experience is left to the
// caller.
void Prefs::SetXp(int xp) {
    Set(kXp, xp);
}
float Prefs::Money() {
    return Get(kMoney);
}
// A negative balance is kept as given. A NaN or infinite one is saved as the default 10000, not as
// the previous balance.
void Prefs::SetMoney(float money) {
    Set(kMoney, money);
}
bool Prefs::FirstRun() {
    return Get(kFirstRun);
}
void Prefs::SetFirstRun(bool firstRun) {
    Set(kFirstRun, firstRun);
}
std::string Prefs::CurrentTruck() {
    return Get(kCurrentTruck);
}
// Redirects the per-truck getters and setters from the next call on. The former truck's values
// stay under their own keys and return when it is selected again.
void Prefs::SetCurrentTruck(std::string_view truck) {
    Set(kCurrentTruck, truck);
}
std::int64_t Prefs::Time() {
    return Get(kTime);
}
void Prefs::SetTime(std::int64_t ticks) {
    Set(kTime, ticks);
}
std::string Prefs::CurrentCity() {
    return Get(kCurrentCity);
}
void Prefs::SetCurrentCity(std::string_view city) {
    Set(kCurrentCity, city);
}
std::string Prefs::NavPercentage() {
    return Get(kNavPercentage);
}
void Prefs::SetNavPercentage(std::string_view progress) {
    Set(kNavPercentage, progress);
}
int Prefs::CompetedJobs() {
    return Get(kCompetedJobs);
}
void Prefs::SetCompetedJobs(int jobs) {
    Set(kCompetedJobs, jobs);
}
int Prefs::DistanceDriven() {
    return Get(kDistanceDriven);
}
void Prefs::SetDistanceDriven(int km) {
    Set(kDistanceDriven, km);
}
float Prefs::MoneyEarnt() {
    return Get(kMoneyEarnt);
}
// Overwrites the total instead of adding to it, and leaves Money untouched; a caller has to read,
// add and write back each figure.
void Prefs::SetMoneyEarnt(float money) {
    Set(kMoneyEarnt, money);
}
float Prefs::MoneySpent() {
    return Get(kMoneySpent);
}
void Prefs::SetMoneySpent(float money) {
    Set(kMoneySpent, money);
}
std::string Prefs::Quality() {
    return Get(kQuality);
}
void Prefs::SetQuality(std::string_view quality) {
    Set(kQuality, quality);
}
std::string Prefs::Shadows() {
    return Get(kShadows);
}
// Kept as free text, unlike ColorGrading and Bloom, so the spelling given here is exactly what
// Shadows() returns.
void Prefs::SetShadows(std::string_view onOff) {
    Set(kShadows, onOff);
}
std::string Prefs::Grass() {
    return Get(kGrass);
}
void Prefs::SetGrass(std::string_view onOff) {
    Set(kGrass, onOff);
}
bool Prefs::ColorGrading() {
    return Get(kColorGrading);
}
void Prefs::SetColorGrading(bool on) {
    Set(kColorGrading, on);
}
bool Prefs::Bloom() {
    return Get(kBloom);
}
void Prefs::SetBloom(bool on) {
    Set(kBloom, on);
}
float Prefs::Audio() {
    return Get(kAudio);
}
// The volume is not clamped: 2 is stored as 2, and only a NaN or infinity is replaced, by the
// default 1.
void Prefs::SetAudio(float volume) {
    Set(kAudio, volume);
}
float Prefs::Sensitivity() {
    return Get(kSensitivity);
}
void Prefs::SetSensitivity(float sensitivity) {
    Set(kSensitivity, sensitivity);
}
float Prefs::Resolution() {
    return Get(kResolution);
}
void Prefs::SetResolution(float divisor) {
    Set(kResolution, divisor);
}
int Prefs::Controller() {
    return Get(kController);
}
void Prefs::SetController(int method) {
    Set(kController, method);
}
std::string Prefs::Gear() {
    return Get(kGear);
}
void Prefs::SetGear(std::string_view gearbox) {
    Set(kGear, gearbox);
}
int Prefs::Camera() {
    return Get(kCamera);
}
void Prefs::SetCamera(int mode) {
    Set(kCamera, mode);
}
bool Prefs::Autodrive() {
    return Get(kAutodrive);
}
void Prefs::SetAutodrive(bool on) {
    Set(kAutodrive, on);
}
float Prefs::TrailerDamage() {
    return Get(kTrailerDamage);
}
void Prefs::SetTrailerDamage(float condition) {
    Set(kTrailerDamage, condition);
}
bool Prefs::member() {
    return Get(kMember);
}
void Prefs::SetMember(bool enabled) {
    Set(kMember, enabled);
}

float Prefs::TruckDamage() {
    return Get(kTruckDamage);
}
// Goes to whichever truck is current when this runs, so when switching trucks, save the old one's
// condition before calling SetCurrentTruck.
void Prefs::SetTruckDamage(float condition) {
    Set(kTruckDamage, condition);
}
float Prefs::Fuel() {
    return Get(kFuel);
}
void Prefs::SetFuel(float level) {
    Set(kFuel, level);
}
std::string Prefs::TruckTopColor() {
    return Get(kTruckTopColor);
}
void Prefs::SetTruckTopColor(std::string_view colour) {
    Set(kTruckTopColor, colour);
}
std::string Prefs::TruckBottomColor() {
    return Get(kTruckBottomColor);
}
void Prefs::SetTruckBottomColor(std::string_view colour) {
    Set(kTruckBottomColor, colour);
}
int Prefs::TruckMiddleItem() {
    return Get(kTruckMiddleItem);
}
// Records what is fitted, not what is owned; the ownership flag is written separately by
// SetBoughtMiddleItem.
void Prefs::SetTruckMiddleItem(int item) {
    Set(kTruckMiddleItem, item);
}
int Prefs::TruckBottomItem() {
    return Get(kTruckBottomItem);
}
void Prefs::SetTruckBottomItem(int item) {
    Set(kTruckBottomItem, item);
}
int Prefs::TruckTopItem() {
    return Get(kTruckTopItem);
}
void Prefs::SetTruckTopItem(int item) {
    Set(kTruckTopItem, item);
}

// Worked out from the stored Level on each call, so it follows SetLevel at once.
int Prefs::XpToLevelUp() {
    return TsTools::XpToLevelUp(Level());
}

// Takes the name explicitly and does not depend on CurrentTruck. These setters can only write
// true; nothing here takes ownership away again.
void Prefs::SetTruckBought(std::string_view name) {
    ObscuredPrefs::SetBool(OwnershipKeyOf(kTruckBought, name, std::nullopt), true);
}
// A flag that was never written reads as false. That includes the default truck, which counts as
// owned only once its flag has been set.
bool Prefs::GetTruckBought(std::string_view name) {
    return ObscuredPrefs::GetBool(OwnershipKeyOf(kTruckBought, name, std::nullopt), false);
}
// Item 2 for Volvo has the key head, then "Volvoa2", then the tail, so each truck and item pair
// has its own flag.
void Prefs::SetBoughtMiddleItem(std::string_view truck, int item) {
    ObscuredPrefs::SetBool(OwnershipKeyOf(kMiddleItemBought, truck, item), true);
}
bool Prefs::GetBoughtMiddleItem(std::string_view truck, int item) {
    return ObscuredPrefs::GetBool(OwnershipKeyOf(kMiddleItemBought, truck, item), false);
}
void Prefs::SetBoughtBottomItem(std::string_view truck, int item) {
    ObscuredPrefs::SetBool(OwnershipKeyOf(kBottomItemBought, truck, item), true);
}
bool Prefs::GetBoughtBottomItem(std::string_view truck, int item) {
    return ObscuredPrefs::GetBool(OwnershipKeyOf(kBottomItemBought, truck, item), false);
}
void Prefs::SetBoughtTopItem(std::string_view truck, int item) {
    ObscuredPrefs::SetBool(OwnershipKeyOf(kTopItemBought, truck, item), true);
}
bool Prefs::GetBoughtTopItem(std::string_view truck, int item) {
    return ObscuredPrefs::GetBool(OwnershipKeyOf(kTopItemBought, truck, item), false);
}

std::string Prefs::Job::Name() {
    return Get(kJobName);
}
void Prefs::Job::SetName(std::string_view trailer) {
    Set(kJobName, trailer);
}
int Prefs::Job::JobID() {
    return Get(kJobID);
}
// Changes the number alone: going back to 0 leaves the other job fields stored, so test JobID
// before relying on them.
void Prefs::Job::SetJobID(int id) {
    Set(kJobID, id);
}
std::string Prefs::Job::From() {
    return Get(kJobFrom);
}
void Prefs::Job::SetFrom(std::string_view city) {
    Set(kJobFrom, city);
}
std::string Prefs::Job::To() {
    return Get(kJobTo);
}
void Prefs::Job::SetTo(std::string_view city) {
    Set(kJobTo, city);
}
// Reads as 1, not 0, when no reward was ever stored, so it cannot tell whether there is a job.
float Prefs::Job::Reward() {
    return Get(kJobReward);
}
void Prefs::Job::SetReward(float euros) {
    Set(kJobReward, euros);
}
int Prefs::Job::Km() {
    return Get(kJobKm);
}
void Prefs::Job::SetKm(int km) {
    Set(kJobKm, km);
}
std::int64_t Prefs::Job::Time() {
    return Get(kJobTime);
}
void Prefs::Job::SetTime(std::int64_t ticks) {
    Set(kJobTime, ticks);
}

// Built on the first call and kept for the rest of the run, so the returned span stays valid. A
// new field must be added here as well: its getter would work without it, but DescribeKey would
// not know its key.
std::span<const Prefs::Property> Prefs::Properties() {
    static const std::vector<Property> properties{
        Describe(kPlayer),
        Describe(kIsTrailerContacted),
        Describe(kLastPosition),
        Describe(kLastRotation),
        Describe(kLastTrailerRotation),
        Describe(kLevel),
        Describe(kXp),
        Describe(kMoney),
        Describe(kFirstRun),
        Describe(kCurrentTruck),
        Describe(kTime),
        Describe(kCurrentCity),
        Describe(kNavPercentage),
        Describe(kCompetedJobs),
        Describe(kDistanceDriven),
        Describe(kMoneyEarnt),
        Describe(kMoneySpent),
        Describe(kQuality),
        Describe(kShadows),
        Describe(kGrass),
        Describe(kColorGrading),
        Describe(kBloom),
        Describe(kAudio),
        Describe(kSensitivity),
        Describe(kResolution),
        Describe(kController),
        Describe(kGear),
        Describe(kCamera),
        Describe(kTrailerDamage),
        Describe(kMember),
        Describe(kTruckDamage),
        Describe(kFuel),
        Describe(kTruckTopColor),
        Describe(kTruckBottomColor),
        Describe(kTruckMiddleItem),
        Describe(kTruckBottomItem),
        Describe(kTruckTopItem),
        Describe(kJobName),
        Describe(kJobID),
        Describe(kJobFrom),
        Describe(kJobTo),
        Describe(kJobReward),
        Describe(kJobKm),
        Describe(kJobTime),
        Describe(kAutodrive),
    };
    return properties;
}

platform::PrefValue Prefs::Read(const Property& property) {
    platform::ProfileDatabase& db = platform::ProfileDatabase::Current();
    const std::string key = StorageKey(property);
    if (property.onOffText) {
        const auto text = db.ReadPlain(key, platform::PrefType::String);
        // Only an absent key gives the default; any stored text other than exactly "On", such as
        // "on", reads as false.
        return text ? PrefValue(std::get<std::string>(*text) == "On") : property.defaultValue;
    }
    // The default's type decides which type is requested from the store.
    const platform::PrefType type = platform::TypeOf(property.defaultValue);
    std::optional<PrefValue> value =
        property.store == P ? db.ReadPlain(key, type) : db.ReadObscured(key, type);
    if (!value) return property.defaultValue;
    if (const auto why = Unusable(*value)) {
        ReportUnusable(property.name, key, *value, *why, "using the default");
        // The stored value is left as it is; it is replaced only when the property is next
        // written.
        return property.defaultValue;
    }
    // The move avoids copying a string out of the optional, which a plain return of *value would
    // do.
    return std::move(*value);
}

std::string Prefs::DescribeKey(Store store, std::string_view key) {
    const Property* truckProperty = nullptr;
    for (const Property& p : Properties()) {
        if (p.store != store) continue;
        // A fixed key must match in full and wins at once, whereas a per-truck match is only
        // remembered until the loop has seen all rows.
        if (!p.perTruck && p.key == key) return std::string(p.name);
        // The longest matching prefix wins, so a prefix that happens to begin another one cannot
        // claim its keys, whatever the order of the table.
        if (p.perTruck && key.starts_with(p.key) &&
            (!truckProperty || p.key.size() > truckProperty->key.size())) {
            truckProperty = &p;
        }
    }
    if (truckProperty) {
        // The rest of the key is shown as the truck name without checking that such a truck
        // exists; an empty rest gives "Fuel()".
        return std::string(truckProperty->name) + "(" +
               std::string(key.substr(truckProperty->key.size())) + ")";
    }
    if (store == Store::Plain) {
        for (const FlagName& flag : kFlagNames) {
            // Compared in full because some keys begin with others: the one for RecklessDriverDone
            // starts with the whole key of CarelessDriverDone.
            if (flag.key == key) return std::string(flag.name);
        }
        return {};
    }
    // Reached only for the obscured store, where the ownership flags are kept. The first pattern
    // that can rebuild the key exactly gives the description.
    for (const OwnershipKey* pattern :
         {&kTruckBought, &kMiddleItemBought, &kBottomItemBought, &kTopItemBought}) {
        if (auto described = DescribeOwnershipKey(*pattern, key)) return *described;
    }
    return {};
}

}  // namespace fw
