/*
 * Builds a still copy of the current truck on a preview stage, lets the player try colours and
 * bolt-on items on it, and keeps a running total of their cost. SetTruck opens the page and has
 * BuildPreview run when the truck has changed; button messages arrive through OnMessage and end in
 * TryColor, TryItem, RemoveSelection or ApplyChanges. The three item slots share one code path,
 * because SlotOf hands out pointers to the fields of the slot asked for. Nothing tried reaches the
 * profile before ApplyChanges. Between calls, `total` equals the three slot prices plus 500 for
 * each colour flag that is set.
 */
#include "garage/truck_detail.h"

#include <charconv>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "catalogue/custom.h"
#include "catalogue/scene_paths.h"
#include "garage/truck_names_internal.h"
#include "platform/audio/audio.h"
#include "platform/base/log.h"
#include "platform/base/strings.h"
#include "platform/core/layers.h"
#include "platform/core/lookup.h"
#include "platform/core/resources.h"
#include "platform/core/scene.h"
#include "platform/physics/physics.h"
#include "platform/render/rendering.h"
#include "platform/ui/ui.h"
#include "platform/vehicle/follow.h"
#include "profile/prefs.h"
#include "profile/ts_tools.h"

namespace fw {

using platform::Child;
using platform::ChildComponent;
using platform::GameObject;
using platform::SetActive;

namespace {

constexpr const char* kFirstTruck = "Renault";
// The preview shows the model only: these parts drive, sound, collide or look out of the cab.
constexpr const char* kDrivingParts[] = {"Wheel Colliders",
                                         "PlayerTraffic",
                                         "Chassis/Head/Interior",
                                         "Chassis/Shadow",
                                         "Sounds",
                                         "All Contact Particles",
                                         "All Audio Sources",
                                         "CameraPos",
                                         "Static",
                                         "COM"};
// Each name but "Grey" is also the name of a texture that Paint loads from "Truck/Colors/", so a
// colour added here needs a texture of the same name.
constexpr const char* kColors[] = {"Red", "Yellow", "Orange", "Green", "Grey", "Blue"};
// A price label holds at most this many digits: more is no price of this game.
constexpr std::size_t kMaxPriceDigits = 7;

bool IsColor(std::string_view color) {
    for (const char* c : kColors)
        if (color == c) return true;
    return false;
}

// A slot's item children are named by their number; "Remove" and "Close" are not items.
std::optional<int> ItemNumber(std::string_view name) {
    int n = 0;
    // The whole name must be a number: "12" gives 12, while "12a" stops before the end and gives
    // none. Zero is refused because 0 stands for an empty slot, and a number too large for int
    // comes back as an error.
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), n);
    if (error != std::errc() || end != name.data() + name.size() || n < 1) return std::nullopt;
    return n;
}

template <typename T>
void DestroyAll(GameObject& root) {
    for (T* c : root.GetComponentsInChildren<T>(true)) platform::Destroy(c);
}

// Loops over its own copy of the child list, so that destroying a child cannot upset the
// iteration.
void DestroyChildren(GameObject* parent) {
    if (!parent) return;
    const std::vector<platform::Transform*> children = parent->transform().children();
    for (platform::Transform* c : children) platform::Destroy(&c->gameObject());
}

}  // namespace

// What sets one slot apart, so that fitting, removing, pricing and storing are written once.
// `selected` and `price` point into the TruckDetail that made the record: writing through them
// changes the page, and the record must not outlive it.
struct TruckDetail::Slot {
    const char* name = nullptr;
    const char* attachment = nullptr;
    int* selected = nullptr;
    float* price = nullptr;
    std::span<const Custom::UpgradePos> table;
    bool (*owned)(std::string_view, int) = nullptr;
    void (*buy)(std::string_view, int) = nullptr;
    void (*store)(int) = nullptr;
};

// For any text but the three names every pointer in the result is null, so a caller with a type
// from outside must test `name` first, as InstiateItem and RemoveSelection do. The other callers
// pass fixed names.
TruckDetail::Slot TruckDetail::SlotOf(std::string_view type) {
    if (type == "Top")
        return {"Top",
                paths::kTopSlot,
                &selectedTop,
                &TopPrice,
                Custom::TopItemsPos(),
                &Prefs::GetBoughtTopItem,
                &Prefs::SetBoughtTopItem,
                &Prefs::SetTruckTopItem};
    if (type == "Middle")
        return {"Middle",
                paths::kMiddleSlot,
                &selectedMiddle,
                &MiddlePrice,
                Custom::MiddleItemsPos(),
                &Prefs::GetBoughtMiddleItem,
                &Prefs::SetBoughtMiddleItem,
                &Prefs::SetTruckMiddleItem};
    if (type == "Bottom")
        return {"Bottom",
                paths::kBottomSlot,
                &selectedBottom,
                &BottomPrice,
                Custom::BottomItemsPos(),
                &Prefs::GetBoughtBottomItem,
                &Prefs::SetBoughtBottomItem,
                &Prefs::SetTruckBottomItem};
    return {};
}

GameObject* TruckDetail::Page(std::string_view relative) const {
    return Child(const_cast<GameObject*>(&gameObject()), relative);
}

// Insert tells whether the text is new to this page, so a button pressed again and again leaves
// one warning.
void TruckDetail::LogOnce(const std::string& what) {
    if (reported_.insert(what).second) platform::LogWarning("{}: {}", gameObject().Path(), what);
}

// Take "$ 1,500": dropping the sign and trimming leave "1,500", the comma closes a group of one
// digit, "500" fills a group of three, and the result is 1500. A label with only a sign gives
// none, while "0" gives 0.
std::optional<int> TruckDetail::ParsePrice(std::string_view label) {
    std::string text = platform::Trim(label);
    for (const char* sign : {"$", "€"}) text = platform::ReplaceAll(text, sign, "");
    // The currency sign may stand a blank away from the digits.
    text = platform::Trim(text);
    // Digits in groups of three after the first: "2.500,00" is a price with cents, not 250000.
    std::string digits;
    std::size_t group = 0;
    bool grouped = false;
    for (char c : text) {
        if (c == ',' || c == '.') {
            // The first separator needs one to three digits before it, a later one exactly three:
            // "1500,000" fails on four digits, "1,,500" on none.
            if (group == 0 || (grouped && group != 3) || (!grouped && group > 3))
                return std::nullopt;
            grouped = true;
            group = 0;
        } else if (c >= '0' && c <= '9') {
            digits += c;
            ++group;
        } else {
            return std::nullopt;
        }
    }
    // Checks the last group, which no separator closes: "2.500,00" ends with two digits and gives
    // none. The digit limit also keeps the value below ten million, so the conversion cannot
    // overflow an int.
    if (digits.empty() || (grouped && group != 3) || digits.size() > kMaxPriceDigits)
        return std::nullopt;
    int price = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), price);
    return price;
}

// Returns whether the method name is known, not whether the action worked: a bad item number is
// logged and still answers true.
bool TruckDetail::OnMessage(std::string_view method, std::string_view argument) {
    const std::string word(argument);
    if (method == "SetTruck") {
        SetTruck();
    } else if (method == "ChangeColor") {
        ChangeColor(word);
    } else if (method == "ChangeHeadColor") {
        ChangeHeadColor(word);
    } else if (method == "InstiateTop" || method == "InstiateMiddle" ||
               method == "InstiateBottom") {
        const std::optional<int> item = ItemNumber(argument);
        if (!item) {
            LogOnce(fmt::format("no item \"{}\" to try", word));
        } else if (method == "InstiateTop") {
            InstiateTop(*item);
        } else if (method == "InstiateMiddle") {
            InstiateMiddle(*item);
        } else {
            InstiateBottom(*item);
        }
    } else if (method == "RemoveSelection") {
        RemoveSelection(word);
    } else if (method == "ApplyChanges") {
        ApplyChanges();
    } else {
        return false;
    }
    return true;
}

void TruckDetail::RemapReferences(const platform::CloneMap& map) {
    truck = map.Remap(truck);
}

// Pending choices survive a second opening for the same truck, since they are reset by
// BuildPreview and that is skipped then. The ownership labels are refreshed each time.
void TruckDetail::SetTruck() {
    GameObject* stage = platform::Find(paths::kTruckDetailStage);
    SetActive(stage, true);
    platform::RenderSettings& render = platform::RenderSettings::Current();
    // Saved once per opening. Without the flag a second call would take the 1 set below for the
    // scene's own value, and OnDisable would restore the wrong number.
    if (!reflectionSaved_) refIntencity = render.reflectionIntensity;
    reflectionSaved_ = true;
    render.reflectionIntensity = 1;

    // `truck` is null before the first build and after a failed one, so a failed preview is
    // attempted again at the next opening.
    if (truckName != Prefs::CurrentTruck() || !truck) BuildPreview();

    for (const char* type : {"Middle", "Bottom", "Top"}) {
        const Slot slot = SlotOf(type);
        GameObject* options = Page(fmt::format("Options/{}", type));
        if (!options) continue;
        for (platform::Transform* child : options->transform().children()) {
            const std::optional<int> item = ItemNumber(child->gameObject().name());
            if (!item) continue;
            const bool owned = slot.owned(truckName, *item);
            SetActive(Child(&child->gameObject(), "Owned"), owned);
            SetActive(Child(&child->gameObject(), "Price"), !owned);
        }
    }
    SetActive(Page("Colors"), truckName != kFirstTruck);
    gameObject().SetActive(true);
}

// Replaces the preview with a fresh copy of the current truck. The reset at the end runs even when
// no model loads, so costs from the previous truck cannot stay in the total.
void TruckDetail::BuildPreview() {
    GameObject* stage = platform::Find(paths::kTruckDetailStage);
    if (stage) {
        const std::vector<platform::Transform*> children = stage->transform().children();
        for (platform::Transform* c : children)
            if (platform::Contains(c->gameObject().name(), "Clone"))
                platform::Destroy(&c->gameObject());
    }
    truck = nullptr;
    truckName = Prefs::CurrentTruck();
    const GameObject* model =
        IsTruckName(truckName) ? platform::Resources::Load(TruckTemplate(truckName)) : nullptr;
    if (!stage || !model) {
        LogOnce(fmt::format("no preview of the truck \"{}\"", truckName));
    } else {
        // Built on the hidden stage, so that nothing of the copy drives or sounds before it is
        // stripped to a still model.
        stage->SetActive(false);
        GameObject& copy = platform::Instantiate(*model, &stage->transform());
        for (const char* part : kDrivingParts) platform::Destroy(Child(&copy, part));
        // On the root every component goes, whatever its type. Further down only the types named
        // below are removed, so the children's renderers stay.
        for (const auto& c : copy.components()) platform::Destroy(c.get());
        DestroyAll<platform::ConfigurableJoint>(copy);
        DestroyAll<platform::Rigidbody>(copy);
        DestroyAll<platform::Collider>(copy);
        DestroyAll<platform::AudioSource>(copy);
        DestroyAll<platform::Camera>(copy);
        copy.SetTagRecursively("Untagged");
        copy.SetLayerRecursively(platform::layer::Upgrade);
        // Must come before the Paint calls: they change a material in place, and without a copy
        // that would be the one shared with the model.
        OwnPaint(copy);
        // Paint looks its part up under `truck`, so the field is set before the stored colours go
        // on.
        truck = &copy;
        stage->SetActive(true);
        if (auto* orbit =
                platform::FindOptionalComponent<platform::OrbitCamera>(paths::kTruckDetailCamera))
            orbit->SetTarget(&copy);
        Paint(paths::kChassisBody, Prefs::TruckBottomColor());
        Paint(paths::kChassisHead, Prefs::TruckTopColor());
    }

    selectedHeadColor.clear();
    selectedBottomColor.clear();
    // Old marks go before the stored items are fitted, because InstiateItem shows the mark of the
    // item it fits.
    for (const char* type : {"Top", "Middle", "Bottom"}) HideMarkers(type);
    selectedMiddle = selectedBottom = selectedTop = 0;
    if (const int item = Prefs::TruckMiddleItem(); item != 0) InstiateItem(item, "Middle");
    if (const int item = Prefs::TruckBottomItem(); item != 0) InstiateItem(item, "Bottom");
    if (const int item = Prefs::TruckTopItem(); item != 0) InstiateItem(item, "Top");
    // The items just fitted come from the profile, so they add no cost even though their slots are
    // filled.
    bottomPriceAdded = topPriceAdded = false;
    TopPrice = MiddlePrice = BottomPrice = 0;
    total = 0;
    SetPrice();
}

// Copies the first material of the cab and of the body, then swaps each use of the originals for
// the copies, inactive parts included, so that parts sharing a paint change with it. If cab and
// body share one material, the body's first slot takes the body's copy and the other uses take the
// cab's, whose test comes first.
void TruckDetail::OwnPaint(GameObject& copy) {
    auto* head = ChildComponent<platform::MeshRenderer>(&copy, paths::kChassisHead);
    auto* body = ChildComponent<platform::MeshRenderer>(&copy, paths::kChassisBody);
    const auto headModel = head ? head->sharedMaterialPtr() : nullptr;
    const auto bodyModel = body ? body->sharedMaterialPtr() : nullptr;
    const auto headOwn = headModel ? std::make_shared<platform::Material>(*headModel) : nullptr;
    const auto bodyOwn = bodyModel ? std::make_shared<platform::Material>(*bodyModel) : nullptr;
    for (auto* r : copy.GetComponentsInChildren<platform::MeshRenderer>(true)) {
        auto materials = r->sharedMaterials();
        bool changed = false;
        for (std::size_t i = 0; i < materials.size(); ++i) {
            auto& m = materials[i];
            // This also keeps an empty material slot from matching a null headModel or bodyModel.
            if (!m) continue;
            // The body keeps a paint apart from the cab's, even where the model shares one.
            if (r == body && i == 0 && bodyOwn) {
                m = bodyOwn;
                changed = true;
            } else if (m == headModel) {
                m = headOwn;
                changed = true;
            } else if (m == bodyModel) {
                m = bodyOwn;
                changed = true;
            }
        }
        if (changed) r->SetSharedMaterials(std::move(materials));
    }
}

// "Grey" loads nothing and clears the detail texture; a texture that fails to load ends the same
// way, with a warning. A part without a material is left alone.
void TruckDetail::Paint(const char* part, std::string_view color) {
    auto* r = ChildComponent<platform::MeshRenderer>(truck.get(), part);
    platform::Material* m = r ? r->sharedMaterial() : nullptr;
    if (!m) return;
    std::shared_ptr<platform::Texture> texture;
    if (color != "Grey") {
        texture =
            platform::Resources::LoadAsset<platform::Texture>("Truck/Colors/" + std::string(color));
        if (!texture) LogOnce(fmt::format("no paint \"{}\": the part shows bare", color));
    }
    m->SetTexture("_DetailAlbedoMap", texture);
}

void TruckDetail::ChangeColor(const std::string& color) {
    TryColor(paths::kChassisBody, color, false);
}

void TruckDetail::ChangeHeadColor(const std::string& color) {
    TryColor(paths::kChassisHead, color, true);
}

// Keeps the cost of a part's colour in the total at most once. With "Red" stored, trying "Blue"
// adds 500, going on to "Green" adds nothing, and returning to "Red" takes the 500 off.
void TruckDetail::TryColor(const char* part, const std::string& color, bool head) {
    if (!IsColor(color) || !truck || truckName == kFirstTruck) {
        LogOnce(fmt::format("the colour \"{}\" cannot be tried here", color));
        return;
    }
    Paint(part, color);
    (head ? selectedHeadColor : selectedBottomColor) = color;
    const std::string stored = head ? Prefs::TruckTopColor() : Prefs::TruckBottomColor();
    bool& added = head ? topPriceAdded : bottomPriceAdded;
    if (color != stored) {
        if (!added) total += kColorPrice;
        added = true;
    } else if (added) {
        total -= kColorPrice;
        added = false;
    }
    SetPrice();
}

void TruckDetail::InstiateTop(int item) {
    TryItem(item, "Top");
}

void TruckDetail::InstiateMiddle(int item) {
    TryItem(item, "Middle");
}

void TruckDetail::InstiateBottom(int item) {
    TryItem(item, "Bottom");
}

// Fits an item as a trial and charges it to its slot; one already owned for this truck costs 0. If
// the price does not read or the item cannot be fitted, the total stays as it was.
void TruckDetail::TryItem(int item, std::string_view type) {
    const Slot slot = SlotOf(type);
    const bool owned = slot.owned(truckName, item);
    int price = 0;
    if (!owned) {
        // The price is what the label shows; an item whose label reads as no price is not
        // offered, rather than given away.
        auto* label =
            ChildComponent<platform::Text>(Page(fmt::format("Options/{}/{}", type, item)), "Price");
        const std::optional<int> read = label ? ParsePrice(label->text) : std::nullopt;
        if (!read) {
            LogOnce(fmt::format("the {} item {} has no price that reads: not offered", type, item));
            return;
        }
        price = *read;
    }
    // Only an item that is fitted, and so will be stored, is paid for.
    if (!InstiateItem(item, std::string(type))) return;
    // One price per slot: with a colour at 500 and a top item at 1200, trying a top item at 800
    // gives 1700 - 1200 + 800 = 1300.
    total -= *slot.price;
    *slot.price = static_cast<float>(price);
    total += *slot.price;
    SetPrice();
}

bool TruckDetail::InstiateItem(int item, const std::string& type) {
    const Slot slot = SlotOf(type);
    if (!slot.name) {
        LogOnce(fmt::format("no slot \"{}\"", type));
        return false;
    }
    GameObject* point = Child(truck.get(), slot.attachment);
    const std::string path = fmt::format("Truck/Upgrade/{}/{}", type, item);
    const GameObject* model = platform::Resources::Load(path);
    // Both are checked before the old item is destroyed, so a failure leaves the slot and its
    // selection unchanged.
    if (!point || !model) {
        LogOnce(fmt::format("no item \"{}\" to fit on the preview", path));
        return false;
    }
    DestroyChildren(point);
    GameObject& fitted = platform::Instantiate(*model, &point->transform());
    fitted.SetTagRecursively("Untagged");
    fitted.SetLayerRecursively(platform::layer::Upgrade);
    if (const Custom::UpgradePos* p = Custom::Find(slot.table, Prefs::CurrentTruck(), item)) {
        fitted.transform().SetLocalPosition(p->pos);
        fitted.transform().SetLocalEulerAngles(p->rot);
        fitted.transform().SetLocalScale(p->scale);
    }
    // Recorded also where no placement fits it: the driven truck shows it at the template's own
    // placement, so what is paid for is what is stored.
    *slot.selected = item;
    HideMarkers(type);
    SetActive(Page(fmt::format("Options/{}/{}/Selected", type, item)), true);
    SetActive(Page(fmt::format("Options/{}/Remove", type)), true);
    return true;
}

void TruckDetail::HideMarkers(std::string_view type) {
    GameObject* options = Page(fmt::format("Options/{}", type));
    if (!options) return;
    for (platform::Transform* child : options->transform().children())
        if (ItemNumber(child->gameObject().name()))
            SetActive(Child(&child->gameObject(), "Selected"), false);
}

// On an empty slot the price is already 0 and the total does not move. The profile keeps its item
// until ApplyChanges stores the 0.
void TruckDetail::RemoveSelection(const std::string& type) {
    const Slot slot = SlotOf(type);
    if (!slot.name) {
        LogOnce(fmt::format("no slot \"{}\"", type));
        return;
    }
    total -= *slot.price;
    *slot.price = 0;
    SetPrice();
    HideMarkers(type);
    if (*slot.selected != 0) {
        DestroyChildren(Child(truck.get(), slot.attachment));
        *slot.selected = 0;
    }
    SetActive(Page(fmt::format("Options/{}/Remove", type)), false);
}

// Money equal to the total is enough. On refusal only the notice is shown, so the trial can go on.
// Otherwise the choices are stored, the truck refitted, the payment taken and the page closed with
// its costs at 0.
void TruckDetail::ApplyChanges() {
    if (Prefs::Money() < total) {
        SetActive(Page("NoMoney"), true);
        return;
    }
    if (!selectedBottomColor.empty()) Prefs::SetTruckBottomColor(selectedBottomColor);
    if (!selectedHeadColor.empty()) Prefs::SetTruckTopColor(selectedHeadColor);
    for (const char* type : {"Middle", "Bottom", "Top"}) {
        const Slot slot = SlotOf(type);
        // All three slots are stored, changed or not. A 0 empties the slot in the profile; only a
        // real item is recorded as owned.
        slot.store(*slot.selected);
        if (*slot.selected != 0) slot.buy(truckName, *slot.selected);
    }
    // The refit reads the profile, so the choices must be stored by now. The test is needed
    // because calling an empty std::function throws.
    if (scene_.setUpgrade)
        scene_.setUpgrade();
    else
        LogOnce("no scene controller here to refit the driven truck");

    SetActive(platform::Find(paths::kTruckDetailStage), false);
    Prefs::SetMoney(Prefs::Money() - total);
    Prefs::SetMoneySpent(Prefs::MoneySpent() + total);
    platform::Transform* page = gameObject().transform().parent();
    platform::Transform* panel = page ? page->parent() : nullptr;
    if (auto* balance = panel ? ChildComponent<platform::Text>(
                                    &panel->gameObject(), "Navigation/Panel/Profile/Panel/Balance")
                              : nullptr)
        balance->text = TsTools::MoneyStr(Prefs::Money());

    total = 0;
    SetPrice();
    selectedHeadColor.clear();
    selectedBottomColor.clear();
    gameObject().SetActive(false);
    bottomPriceAdded = topPriceAdded = false;
    // The selected items stay on the preview and are owned now. A price left here would be
    // subtracted from a total of 0 at the next trial.
    TopPrice = MiddlePrice = BottomPrice = 0;
}

// Must be called after each change of `total`, or the two labels show an old sum.
void TruckDetail::SetPrice() {
    const std::string money = TsTools::MoneyStr(total);
    if (auto* apply = ChildComponent<platform::Text>(&gameObject(), "Apply/Text"))
        apply->text = "Total : " + money;
    if (auto* sure = ChildComponent<platform::Text>(&gameObject(), "Sure/Bg/Text"))
        sure->text = "Are you sure? Do you want to apply changes for " + money + " ?";
}

// Does nothing until a preview exists. The flag keeps it from saving the intensity again after
// SetTruck has done so.
void TruckDetail::OnEnable() {
    if (!truck) return;
    SetActive(platform::Find(paths::kTruckDetailStage), true);
    if (!reflectionSaved_) {
        platform::RenderSettings& render = platform::RenderSettings::Current();
        refIntencity = render.reflectionIntensity;
        render.reflectionIntensity = 1;
        reflectionSaved_ = true;
    }
}

// Gives the intensity back and clears the flag, so that the next opening saves a fresh value.
void TruckDetail::OnDisable() {
    if (reflectionSaved_) {
        platform::RenderSettings::Current().reflectionIntensity = refIntencity;
        reflectionSaved_ = false;
    }
    // The page can be disabled when no engine is left to look the stage up in.
    if (platform::Engine::CurrentOrNull())
        SetActive(platform::Find(paths::kTruckDetailStage), false);
}

}  // namespace fw
