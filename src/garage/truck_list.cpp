/*
 * Fills the truck and trailer markets with cards, sells from them, and swaps the truck in the
 * world for an owned one. SetList builds the cards at first use and again after a level change, so
 * Buy, BuyTrailer and Drive correct the cards they affect themselves. A sale passes through
 * Purchase twice, first to ask and then, from the dialog's "Yes" button, to pay. Drive makes its
 * checks, writes the profile, and then has ReplaceTruck, RebindFollowers and SetNavTruck bring the
 * scene in line. Cards carry the name of their catalogue entry, which is how later steps find
 * them.
 */
#include "garage/truck_list.h"

#include <utility>
#include <vector>

#include <fmt/format.h>

#include "catalogue/scene_paths.h"
#include "garage/truck_names_internal.h"
#include "jobs/navigation_camera.h"
#include "platform/base/log.h"
#include "platform/core/layers.h"
#include "platform/core/lookup.h"
#include "platform/core/resources.h"
#include "platform/core/scene.h"
#include "platform/physics/physics.h"
#include "platform/render/rendering.h"
#include "platform/render/texture.h"
#include "platform/traffic/traffic.h"
#include "platform/ui/ui.h"
#include "platform/vehicle/follow.h"
#include "platform/vehicle/trailer_controller.h"
#include "platform/vehicle/vehicle_controller.h"
#include "profile/localization_manager.h"
#include "profile/prefs.h"
#include "profile/ts_tools.h"
#include "vehicle/dashboard_buttons.h"
#include "vehicle/dashboard_inputs.h"
#include "vehicle/mobile_buttons.h"
#include "vehicle/vehicle_camera_controller.h"

namespace fw {
namespace {

using platform::Child;
using platform::ChildComponent;
using platform::GameObject;
using platform::SetActive;

constexpr const char* kTruckContent = "ScrollView/Viewport/Content";
// This path starts at the parent of this object and goes with Sibling, while kTruckContent starts
// at the object itself and goes with Own.
constexpr const char* kTrailerContent = "Trailers/ScrollView/Viewport/Content";
// Card layout: trucks two to a row, trailers one below the other.
constexpr float kTruckLeft = 50, kTruckRight = 520, kTruckTop = -200, kTruckRow = 210;
constexpr float kTruckListMargin = 40;
constexpr float kTrailerX = 25, kTrailerTop = -140, kTrailerRow = 150, kTrailerListMargin = 20;
// A locked card's picture shows faded.
constexpr float kLockedTruckAlpha = 150.f / 255, kLockedTrailerAlpha = 120.f / 255;
// The menu map's truck model: how large and where it stands on the marker.
constexpr float kNavTruckScale = 7;
const platform::Vec3 kNavTruckPosition{0, 0, 3.94f};

void SetText(GameObject* parent, std::string_view path, std::string text) {
    if (auto* label = ChildComponent<platform::Text>(parent, path)) label->text = std::move(text);
}

// Sets the whole colour, white at the given alpha, so a picture faded earlier returns to full
// strength with 1.
void SetPicture(GameObject* parent, std::string_view path,
                const std::shared_ptr<platform::Sprite>& sprite, float alpha) {
    auto* picture = ChildComponent<platform::Image>(parent, path);
    if (!picture) return;
    picture->sprite = sprite;
    picture->color = {1, 1, 1, alpha};
}

platform::Button* ButtonOf(GameObject* o) {
    return o ? o->GetComponent<platform::Button>() : nullptr;
}

// Makes `action` the only listener. Without the clearing, a button used again, such as the
// dialog's "Yes", would still buy what an earlier question was about.
template <typename F>
void OnClick(GameObject* o, F action) {
    if (platform::Button* b = ButtonOf(o)) {
        b->onClick.RemoveAllListeners();
        b->onClick.AddListener(std::move(action));
    }
}

void ClearClicks(GameObject* o) {
    if (platform::Button* b = ButtonOf(o)) b->onClick.RemoveAllListeners();
}

// `keep` names children to spare; when it is empty, all of them go. The loop runs over a copy of
// the list, which destroying cannot upset.
void DestroyChildren(GameObject* parent, std::string_view keep = {}) {
    if (!parent) return;
    const std::vector<platform::Transform*> children = parent->transform().children();
    for (platform::Transform* c : children)
        if (keep.empty() || c->gameObject().name() != keep) platform::Destroy(&c->gameObject());
}

void SetHeight(GameObject* container, float height) {
    if (auto* rect = container ? container->GetComponent<platform::RectTransform>() : nullptr)
        rect->sizeDelta.y = height;
}

// Quality decides whether the paint shines: the low tier turns the highlights off.
void SetPaintFinish(GameObject& truck) {
    const bool low = Prefs::Quality() == "Low";
    for (const char* part : {paths::kChassisBody, paths::kChassisHead}) {
        auto* r = ChildComponent<platform::MeshRenderer>(&truck, part);
        if (!r) continue;
        // These materials are changed in place, so the setting reaches each renderer that shares
        // them.
        for (const auto& m : r->sharedMaterials()) {
            if (!m) continue;
            // The keyword selects the shader variant and the float below is the matching property;
            // both are set so that they agree.
            if (low)
                m->EnableKeyword("_SPECULARHIGHLIGHTS_OFF");
            else
                m->DisableKeyword("_SPECULARHIGHLIGHTS_OFF");
            m->SetFloat("_SpecularHighlights", low ? 0.f : 1.f);
        }
    }
}

// Strips a copy of a truck's "Chassis" down to what is seen: no bodies, joints, colliders,
// cameras, sounds, lights or shadow.
void StripToModel(GameObject& chassis) {
    // The joint goes before the rigidbody it is attached to.
    if (GameObject* head = Child(&chassis, "Head")) {
        for (auto* j : head->GetComponents<platform::ConfigurableJoint>()) platform::Destroy(j);
        for (auto* b : head->GetComponents<platform::Rigidbody>()) platform::Destroy(b);
    }
    for (const char* part : {"Head/Interior", "Lights", "Shadow"})
        platform::Destroy(Child(&chassis, part));
    for (auto* c : chassis.GetComponentsInChildren<platform::Collider>(true)) platform::Destroy(c);
    for (auto* c : chassis.GetComponentsInChildren<platform::VehicleController>(true))
        platform::Destroy(c);
}

}  // namespace

GameObject* TruckList::Own(std::string_view relative) const {
    return Child(const_cast<GameObject*>(&gameObject()), relative);
}

// Looks under this object's parent, where the garage's other pages are; null when there is no
// parent.
GameObject* TruckList::Sibling(std::string_view relative) const {
    platform::Transform* parent = gameObject().transform().parent();
    return parent ? Child(&parent->gameObject(), relative) : nullptr;
}

void TruckList::LogOnce(const std::string& what) {
    if (reported_.insert(what).second) platform::LogWarning("{}: {}", gameObject().Path(), what);
}

// Tells whether the method name is known; an action that refuses still answers true.
bool TruckList::OnMessage(std::string_view method, std::string_view argument) {
    const std::string name(argument);
    if (method == "SetList")
        SetList();
    else if (method == "Close")
        Close();
    else if (method == "ShowDetail")
        ShowDetail(name);
    else if (method == "Drive")
        Drive(name);
    else if (method == "SetNavTruck")
        SetNavTruck(name);
    else
        return false;
    return true;
}

void TruckList::RemapReferences(const platform::CloneMap& map) {
    sampleTruck = map.Remap(sampleTruck);
    sampleTrailer = map.Remap(sampleTrailer);
}

const TruckList::Truck* TruckList::FindTruck(std::string_view name) const {
    for (const Truck& t : Trucks)
        if (t.Name == name) return &t;
    return nullptr;
}

const TruckList::Truck* TruckList::FindTrailer(std::string_view name) const {
    for (const Truck& t : Trailers)
        if (t.Name == name) return &t;
    return nullptr;
}

// Trucks are searched first, so a name in both lists yields the truck; null when it is in neither.
const TruckList::Truck* TruckList::GetTruckByName(std::string_view Name) const {
    if (const Truck* t = FindTruck(Name)) return t;
    return FindTrailer(Name);
}

void TruckList::SetList() {
    gameObject().SetActive(true);
    // The garage's pages share one place: the trucks come to the front alone.
    SetActive(Sibling("Trailers"), false);
    SetActive(Sibling("Customise"), false);
    GameObject* content = Own(kTruckContent);
    if (auto* rect = content ? content->GetComponent<platform::RectTransform>() : nullptr)
        rect->anchoredPosition = {0, 0};
    const int level = Prefs::Level();
    // The level decides which cards are locked, so a new one calls for a rebuild. Purchases and
    // the "Driving" mark need none, because Buy, BuyTrailer and Drive update the cards in place.
    if (isListSet && level == lastLevel) return;
    lastLevel = level;
    BuildTruckCards(level);
    BuildTrailerCards(level);
    isListSet = true;
}

void TruckList::BuildTruckCards(int level) {
    GameObject* content = Own(kTruckContent);
    DestroyChildren(content);
    GameObject* sample = sampleTruck.get();
    if (!content || !sample) {
        LogOnce("the truck market has no card list or no card template");
        return;
    }
    const std::string current = Prefs::CurrentTruck();
    // A click may come after the list is gone, so the handlers hold a Ref and test it instead of
    // keeping `this`.
    const platform::Ref<TruckList> self(this);
    for (std::size_t i = 0; i < Trucks.size(); ++i) {
        const Truck& t = Trucks[i];
        GameObject& card = platform::Instantiate(*sample, &content->transform());
        card.SetActive(true);
        card.SetName(t.Name);
        SetActive(Child(&card, "Header/Driving"), t.Name == current);
        // Even indexes stand left, odd ones right, and i / 2 is the row: card 3 gets x 520 and y
        // -200 - 210 * 1 = -410.
        if (auto* rect = card.GetComponent<platform::RectTransform>())
            rect->anchoredPosition = {i % 2 == 0 ? kTruckLeft : kTruckRight,
                                      kTruckTop - kTruckRow * static_cast<float>(i / 2)};
        const bool owned = Prefs::GetTruckBought(t.Name);
        // An owned truck does not count as locked, whatever the level.
        const bool locked = !owned && level < t.Level;
        SetPicture(&card, "Truck", t.Image, locked ? kLockedTruckAlpha : 1.f);
        SetActive(Child(&card, "Price/Owned"), owned);
        SetActive(Child(&card, "Price/Value"), !owned);
        SetActive(Child(&card, "Lvl"), locked);
        if (locked) SetText(&card, "Lvl/Text", fmt::format("Lvl {}", t.Level));
        if (!owned) SetText(&card, "Price/Value", TsTools::MoneyStr(t.Price));
        SetText(&card, "HP/Value", fmt::format("{} HP", t.Hp));
        // Locked and owned trucks open the detail too.
        OnClick(&card, [self, name = t.Name] {
            if (TruckList* list = self.get()) list->ShowDetail(name);
        });
    }
    // Rounds up, so that a last row with one truck counts: five trucks give (5 + 1) / 2 = 3 rows
    // and a height of 3 * 210 + 40 = 670.
    const auto rows = static_cast<float>((Trucks.size() + 1) / 2);
    SetHeight(content, rows * kTruckRow + kTruckListMargin);
}

// Trailers have no detail window: the card of one that is neither owned nor locked starts the
// purchase itself. Ownership is read through the same profile call as for trucks, by name.
void TruckList::BuildTrailerCards(int level) {
    GameObject* content = Sibling(kTrailerContent);
    DestroyChildren(content);
    GameObject* sample = sampleTrailer.get();
    if (!content || !sample) {
        LogOnce("the trailer market has no card list or no card template");
        return;
    }
    LocalizationManager& words = LocalizationManager::GetInstance();
    const platform::Ref<TruckList> self(this);
    for (std::size_t j = 0; j < Trailers.size(); ++j) {
        const Truck& t = Trailers[j];
        GameObject& card = platform::Instantiate(*sample, &content->transform());
        card.SetActive(true);
        card.SetName(t.Name);
        // Card 2 stands at y -140 - 150 * 2 = -440.
        if (auto* rect = card.GetComponent<platform::RectTransform>())
            rect->anchoredPosition = {kTrailerX, kTrailerTop - kTrailerRow * static_cast<float>(j)};
        SetText(&card, "Header/Text", words.GetValue(t.Name));
        SetPicture(&card, "Truck", t.Image, 1.f);
        // Each card starts without listeners; only the branch for a trailer that can be bought
        // adds one.
        ClearClicks(&card);
        const bool owned = Prefs::GetTruckBought(t.Name);
        SetActive(Child(&card, "Price/Owned"), owned);
        SetActive(Child(&card, "Price/Value"), !owned);
        SetActive(Child(&card, "Lvl"), false);
        if (!owned) {
            if (level < t.Level) {
                SetActive(Child(&card, "Lvl"), true);
                SetText(&card, "Lvl/Text", fmt::format("Lvl {}", t.Level));
                SetPicture(&card, "Truck", t.Image, kLockedTrailerAlpha);
            } else {
                OnClick(&card, [self, name = t.Name] {
                    if (TruckList* list = self.get()) list->BuyTrailer(name, false);
                });
            }
        }
        SetText(&card, "Price/Value", TsTools::MoneyStr(t.Price));
    }
    // One row per trailer: four of them give 4 * 150 + 20 = 620.
    SetHeight(content, static_cast<float>(Trailers.size()) * kTrailerRow + kTrailerListMargin);
}

void TruckList::Close() {
    gameObject().SetActive(false);
}

// One window serves all trucks, so each part that depends on the truck is set again, hidden or
// shown, and nothing of the truck viewed before remains.
void TruckList::ShowDetail(const std::string& Name) {
    const Truck* t = FindTruck(Name);
    if (!t) {
        LogOnce(fmt::format("no truck \"{}\" in the catalogue", Name));
        return;
    }
    GameObject* detail = Own("Detail");
    if (!detail) {
        LogOnce("the truck market has no detail window");
        return;
    }
    detail->SetActive(true);
    const bool owned = Prefs::GetTruckBought(t->Name);
    SetPicture(detail, "Panel/Image", t->Image, 1.f);
    SetActive(Child(detail, "Panel/Header"), !owned);
    if (!owned)
        SetText(detail, "Panel/Header/Balance", "Balance: " + TsTools::MoneyStr(Prefs::Money()));
    SetActive(Child(detail, "Panel/Price/Value"), !owned);
    SetActive(Child(detail, "Panel/Price/Owned"), owned);
    if (!owned) SetText(detail, "Panel/Price/Value", TsTools::MoneyStr(t->Price));
    SetActive(Child(detail, "Panel/Lvl"), false);
    SetText(detail, "Panel/Hp/Value", fmt::format("{}", t->Hp));

    GameObject* buy = Child(detail, "Panel/BuyButton");
    GameObject* drive = Child(detail, "Panel/DriveButton");
    // Cleared ahead of the level check, so that the buttons lose the previous truck's handlers
    // even where no new ones are added.
    ClearClicks(buy);
    ClearClicks(drive);
    if (Prefs::Level() < t->Level) {
        SetActive(Child(detail, "Panel/Lvl"), true);
        SetText(detail, "Panel/Lvl/Text", fmt::format("Lvl {}", t->Level));
        SetActive(buy, false);
        SetActive(drive, false);
    } else {
        const platform::Ref<TruckList> self(this);
        OnClick(buy, [self, name = t->Name] {
            if (TruckList* list = self.get()) list->Buy(name, false);
        });
        OnClick(drive, [self, name = t->Name] {
            if (TruckList* list = self.get()) list->Drive(name);
        });
        SetActive(buy, !owned);
        SetActive(drive, owned);
    }
    // The truck being driven keeps its button in view, but it cannot be pressed.
    if (platform::Button* b = ButtonOf(drive)) b->SetInteractable(Name != Prefs::CurrentTruck());
}

// Comes from the detail window with `isSure` false and from the dialog with true. The window and
// the card switch to owned only after Purchase reports a payment.
void TruckList::Buy(const std::string& Name, bool isSure) {
    const Truck* t = FindTruck(Name);
    if (!t) {
        LogOnce(fmt::format("no truck \"{}\" to buy", Name));
        return;
    }
    if (!Purchase(*t, isSure, false)) return;
    GameObject* detail = Own("Detail");
    SetActive(Child(detail, "Panel/BuyButton"), false);
    SetActive(Child(detail, "Panel/DriveButton"), true);
    GameObject* card = Own(std::string(kTruckContent) + "/" + t->Name);
    SetActive(Child(card, "Price/Value"), false);
    SetActive(Child(card, "Price/Owned"), true);
    ShowBalance();
    ReportCollection(false);
}

void TruckList::BuyTrailer(const std::string& Name, bool isSure) {
    const Truck* t = FindTrailer(Name);
    if (!t) {
        LogOnce(fmt::format("no trailer \"{}\" to buy", Name));
        return;
    }
    if (!Purchase(*t, isSure, true)) return;
    GameObject* card = Sibling(std::string(kTrailerContent) + "/" + t->Name);
    // The card's click would open the purchase dialog again, so an owned trailer loses it.
    ClearClicks(card);
    SetActive(Child(card, "Price/Value"), false);
    SetActive(Child(card, "Price/Owned"), true);
    ShowBalance();
    ReportCollection(true);
}

// Returns true only when the price was paid. The first call hooks up "Yes" and returns false; the
// click then enters through Buy or BuyTrailer again with `isSure` true, so the caller's follow-up
// work runs once, after the payment.
bool TruckList::Purchase(const Truck& t, bool isSure, bool trailer) {
    GameObject* dialog = Sibling("Buy");
    if (!dialog) {
        LogOnce("the garage has no purchase dialog");
        return false;
    }
    const float money = Prefs::Money();
    dialog->SetActive(true);
    // Tested on both passes, since the balance may have changed while the question was open. Money
    // equal to the price is enough.
    if (money < t.Price) {
        SetActive(Child(dialog, "NeedMoney"), true);
        SetActive(Child(dialog, "Sure"), false);
        return false;
    }
    if (!isSure) {
        SetActive(Child(dialog, "NeedMoney"), false);
        SetActive(Child(dialog, "Sure"), true);
        SetText(dialog, "Sure/Text",
                fmt::format("Do you want to buy this {} for {} ?", trailer ? "trailer" : "truck",
                            TsTools::MoneyStr(t.Price)));
        const platform::Ref<TruckList> self(this);
        // Captures the name and not `t`, so the entry is looked up again at the click.
        OnClick(Child(dialog, "Sure/Yes"), [self, trailer, name = t.Name] {
            TruckList* list = self.get();
            if (!list) return;
            if (trailer)
                list->BuyTrailer(name, true);
            else
                list->Buy(name, true);
        });
        return false;
    }
    // A stale dialog: what is owned is not paid for twice, what is locked not sold.
    if (Prefs::GetTruckBought(t.Name) || Prefs::Level() < t.Level) {
        dialog->SetActive(false);
        return false;
    }
    // `money` is the balance tested above in this same call: 5000 with a price of 3000 leaves
    // 2000, and it cannot go below 0.
    Prefs::SetMoney(money - t.Price);
    Prefs::SetMoneySpent(Prefs::MoneySpent() + t.Price);
    Prefs::SetTruckBought(t.Name);
    dialog->SetActive(false);
    return true;
}

// The label lies outside this page, two levels up and then down a fixed path; where a level is
// missing, the update is skipped.
void TruckList::ShowBalance() {
    platform::Transform* page = gameObject().transform().parent();
    platform::Transform* panel = page ? page->parent() : nullptr;
    if (panel)
        SetText(&panel->gameObject(), "Navigation/Panel/Profile/Panel/Balance",
                TsTools::MoneyStr(Prefs::Money()));
}

// Reports a list once everything in it is owned. The flag is only read here and goes along with
// the report.
void TruckList::ReportCollection(bool trailers) {
    const std::vector<Truck>& all = trailers ? Trailers : Trucks;
    const char* flag = trailers ? Prefs::kTrailerStackerDone : Prefs::kTruckStackerDone;
    // An empty catalogue would pass the loop below without a single purchase, so it is ruled out
    // first.
    if (all.empty() || platform::PlainPrefs::GetInt(flag) != 0) return;
    for (const Truck& t : all)
        if (!Prefs::GetTruckBought(t.Name)) return;
    if (!scene_.reportAchievement) {
        LogOnce("no game services here to report the collection");
        return;
    }
    scene_.reportAchievement(trailers ? "achievement_trailer_stacker" : "achievement_truck_stacker",
                             flag);
}

// The refusals all come before the first change: the truck already driven, one not owned, a
// trailer in contact, a model that does not load. After them the card marks, the profile and the
// scene change together.
void TruckList::Drive(const std::string& Name) {
    if (Name == Prefs::CurrentTruck()) return;
    const Truck* t = FindTruck(Name);
    if (!t || !Prefs::GetTruckBought(t->Name)) {
        LogOnce(fmt::format("\"{}\" is not an owned truck: not driven", Name));
        return;
    }
    if (Prefs::IsTrailerContacted()) {
        SetActive(Sibling("Warn"), true);
        return;
    }
    // The new truck must load before anything of the old one changes.
    const GameObject* model =
        IsTruckName(t->Name) ? platform::Resources::Load(TruckTemplate(t->Name)) : nullptr;
    if (!model) {
        platform::LogError("{}: the truck \"{}\" cannot be loaded: the truck stays as it is",
                           gameObject().Path(), t->Name);
        return;
    }

    // Copied before SetCurrentTruck changes the profile, because the old name finds the card whose
    // mark is cleared.
    const std::string old = Prefs::CurrentTruck();
    SetActive(Child(Own(std::string(kTruckContent) + "/" + old), "Header/Driving"), false);
    SetActive(Child(Own(std::string(kTruckContent) + "/" + t->Name), "Header/Driving"), true);
    // The fuel on the gauge is saved while the old truck is still the current one.
    if (auto* fuel = platform::FindOptionalComponent<platform::Image>(paths::kFuelGauge))
        Prefs::SetFuel(fuel->fillAmount());
    Prefs::SetCurrentTruck(t->Name);

    ReplaceTruck(*model, t->Name);

    SetActive(Own("Detail"), false);
    // SetNavTruck returns at once while this flag is set, so it must be cleared for the marker to
    // get the new model.
    isNavTruckSet = false;
    SetNavTruck(t->Name);
    // Comes last, when the old truck and the old marker model have been given up and their assets
    // may have no user left.
    platform::Resources::UnloadUnusedAssets();
}

// Puts a copy of the model where the old truck stood and hands over what was tied to that one.
// Without an old truck the template's own position and rotation are used; without a holder the
// copy gets no parent.
void TruckList::ReplaceTruck(const GameObject& model, const std::string& name) {
    GameObject* holder = platform::FindOptional(paths::kTruck);
    platform::Transform* holderTransform = holder ? &holder->transform() : nullptr;
    platform::Vec3 position = model.transform().position();
    platform::Quat rotation = model.transform().rotation();
    GameObject* spawner = nullptr;
    if (auto* vc = platform::FindComponent<platform::VehicleController>()) {
        GameObject& oldTruck = vc->gameObject();
        spawner = Child(&oldTruck, "TrafficSpawner");
        // The traffic spawner outlives the truck it rides on.
        if (spawner) spawner->transform().SetParent(holderTransform);
        position = oldTruck.transform().position();
        rotation = oldTruck.transform().rotation();
        platform::Destroy(&oldTruck);
    }

    GameObject& truck = platform::Instantiate(model, holderTransform);
    truck.SetName(name);
    truck.transform().SetPositionAndRotation(position, rotation);
    auto* vc = truck.GetComponent<platform::VehicleController>();

    // During a job the trailer has to be bound to the new truck's controller, as the one it worked
    // with is destroyed.
    if (Prefs::Job::JobID() != 0) {
        SetActive(Child(&truck, paths::kStatic), true);
        if (GameObject* trailer = platform::FindWithTag("Trailer"))
            if (auto* tc = trailer->GetComponent<platform::TrailerController>()) tc->Bind(vc);
    }
    if (GameObject* arrow = Child(holder, "Arrow"))
        if (auto* follow = arrow->GetComponent<platform::FollowTarget>())
            follow->SetTarget(Child(&truck, paths::kChassisHead));
    // Where no old truck gave up a spawner, one directly under the holder is taken. Either way it
    // ends at the new truck's origin.
    if (!spawner) spawner = Child(holder, "TrafficSpawner");
    if (spawner) {
        spawner->transform().SetParent(&truck.transform());
        spawner->transform().SetLocalPosition({0, 0, 0});
    }
    // Each traffic car refreshes its player here, because the truck is now a different object.
    if (platform::TrafficSystem* traffic = platform::TrafficSystem::Find())
        for (platform::TrafficCar* car : traffic->Vehicles()) car->RefreshPlayer();
    if (auto* damage = platform::FindOptionalComponent<platform::Image>(paths::kDamageGauge))
        damage->SetFillAmount(Prefs::TruckDamage());

    RebindFollowers(truck);
    // After the scene's controller gave the truck its own paint: the model's is shared.
    SetPaintFinish(truck);
    // A model without a controller on its root is still placed; only the engine start and gear
    // setting are skipped.
    if (vc) {
        vc->engineRunning = true;
        vc->fuelInput = 1;
        vc->automaticGear = Prefs::Gear() == "Auto";
    }
}

// Points what tracks the driven truck at the new one. A receiver that is absent is skipped, and
// only a missing scene controller is logged, since the truck then goes without its repaint.
void TruckList::RebindFollowers(GameObject& truck) {
    if (GameObject* eye = platform::FindWithTag("MainCamera"))
        if (auto* cameras = eye->GetComponent<VehicleCameraController>()) cameras->SetCamera();
    if (scene_.setTruck)
        scene_.setTruck();
    else
        LogOnce("no scene controller here to repaint the new truck");
    if (auto* controls = platform::FindComponent<MobileButtons>()) controls->SetController();
    if (auto* buttons = platform::FindComponent<DashboardButtons>()) buttons->SetButtons();
    if (auto* inputs = platform::FindComponent<DashboardInputs>()) inputs->SetLabels();
    if (auto* nav = platform::FindComponent<NavigationCamera>()) nav->target = &truck;
    // The weather binds the new cab's wipers; without a weather there is nothing to bind.
    if (GameObject* weather = platform::Find(paths::kWeather)) weather->SendMessage("SetWipers");
}

// Puts a stripped copy of the truck on the menu map's marker. The flag is set only at the end, so
// a failed attempt can be repeated, and the old model is destroyed only once the new one and the
// marker are found.
void TruckList::SetNavTruck(const std::string& Truck) {
    if (isNavTruckSet) return;
    const GameObject* model =
        IsTruckName(Truck) ? platform::Resources::Load(TruckTemplate(Truck)) : nullptr;
    GameObject* marker = platform::Find(paths::kMenuTractor);
    if (!model || !marker) {
        LogOnce(fmt::format("no menu-map model for the truck \"{}\"", Truck));
        return;
    }
    DestroyChildren(marker, "Shadow");
    // Built hidden, so that nothing of the copies wakes before it is stripped.
    GameObject& holder = platform::NewObject(Truck, &marker->transform());
    holder.SetActive(false);
    holder.transform().SetLocalScale(platform::Vec3(kNavTruckScale));
    holder.transform().SetLocalPosition(kNavTruckPosition);
    holder.transform().SetLocalEulerAngles({90, 0, 0});
    // Copies two parts and not the whole truck, so the components on the truck's root do not come
    // along.
    for (const char* part : {paths::kChassis, "Wheel Models"})
        if (GameObject* source = Child(const_cast<GameObject*>(model), part)) {
            GameObject& copy = platform::Instantiate(*source, &holder.transform());
            // Only the chassis copy is stripped; it is told from the wheels by the "(Clone)" that
            // Instantiate adds to the source's name.
            if (copy.name() == std::string(paths::kChassis) + "(Clone)") StripToModel(copy);
        }
    // Runs after the parts are in, so that the tag and the layer reach them too.
    holder.SetTagRecursively("Untagged");
    holder.SetLayerRecursively(platform::layer::UI);
    holder.SetActive(true);
    isNavTruckSet = true;
}

}  // namespace fw
