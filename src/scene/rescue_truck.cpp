/*
 * Offers road assistance and moves the player's truck to a place it can drive on from. ShowUI
 * stops the game time and fills the window with texts for the destination that Where finds; Rescue
 * asks Where again, moves the truck, takes the fee unless the rescue was rewarded, and closes
 * through HideUI, which restarts the time. A coupled truck goes to the nearest route point and any
 * other to the nearest depot. OnMessage maps message names to these methods. The bodies are
 * stopped before each move and woken afterwards, so old speed is not carried to the new place.
 */
#include "scene/rescue_truck.h"

#include <algorithm>
#include <array>

#include "catalogue/vehicle_catalogue.h"
#include "jobs/navigation_path.h"
#include "platform/base/log.h"
#include "platform/base/strings.h"
#include "platform/core/engine.h"
#include "platform/core/lookup.h"
#include "platform/core/spline.h"
#include "platform/core/time.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/store/prefs_store.h"
#include "platform/ui/ui.h"
#include "platform/vehicle/trailer_controller.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_settings.h"
#include "profile/prefs.h"
#include "profile/ts_tools.h"
#include "services/constant.h"
#include "services/rewarded_ads_manager.h"

namespace fw {

using platform::Child;
using platform::FindOptional;
using platform::GameObject;
using platform::Transform;
using platform::Vec3;

namespace {

constexpr const char* kSpawnPoints = "Areas/SpawnPoints";
constexpr const char* kRoute = "NavigationPath";
constexpr const char* kSensor = "Player Sensor";

// The window's parts, below the window object.
constexpr std::string_view kText = paths::Below(paths::kRescueText, paths::kRescueMenu);
constexpr std::string_view kYesText = paths::Below(paths::kRescueYesText, paths::kRescueMenu);
constexpr std::string_view kVideo = paths::Below(paths::kRescueVideo, paths::kRescueMenu);
constexpr std::string_view kVideoText = paths::Below(paths::kRescueVideoText, paths::kRescueMenu);

// The cab's rest turn about x when the catalogue does not know the truck.
constexpr std::array<std::string_view, 5> kTiltedCabs{"Daf", "Iveco", "Ford", "Renault", "Scania"};

// A label the window lacks is passed over, so the texts can be set without checking the layout
// first.
void SetText(GameObject* window, std::string_view relative, std::string text) {
    if (auto* label = platform::OptionalChildComponent<platform::Text>(window, relative))
        label->text = std::move(text);
}

// Accepts null, so Rescue can pass the cab's and trailer's bodies without testing them. The body
// is left asleep, and each stop in Rescue is paired with a Wake once the move is done.
void Stop(platform::Rigidbody* body) {
    if (!body) return;
    body->SetVelocity({0, 0, 0});
    body->SetAngularVelocity({0, 0, 0});
    body->Sleep();
}

void Wake(platform::Rigidbody* body) {
    if (body) body->WakeUp();
}

// The cab back on its mounts, as the truck's template seats it.
void SeatCab(GameObject& truck) {
    // Position and rotation are set relative to the truck, so the cab follows wherever the truck
    // was put. The catalogue's pitch wins; the name list is used only for a truck it does not
    // know, and any other name gets 0.
    GameObject* cab = Child(&truck, paths::kChassisHead);
    if (!cab) return;
    float pitch = 0;
    if (const TruckType* type = FindTruck(truck.name()))
        pitch = type->cabPitch;
    else if (std::find(kTiltedCabs.begin(), kTiltedCabs.end(), truck.name()) != kTiltedCabs.end())
        pitch = -90;
    cab->transform().SetLocalPosition(kCabRestPosition);
    cab->transform().SetLocalRotation(platform::Euler(pitch, 0, 0));
    if (auto* body = cab->GetComponent<platform::Rigidbody>()) {
        body->SetVelocity({0, 0, 0});
        body->SetAngularVelocity({0, 0, 0});
    }
}

// The trailer back on the fifth wheel, as coupling puts it there.
void Recouple(GameObject& trailer, platform::VehicleController& truck) {
    // Having no trailer controller and failing to connect end in the same warning. The rescue
    // still goes on, so the truck is moved even if the trailer stays loose.
    auto* hitch = trailer.GetComponent<platform::TrailerController>();
    if (!hitch || !hitch->Connect(truck))
        platform::LogWarning("road rescue: the trailer could not be coupled again");
}

// The trailer coupled behind the truck, when the profile says one is and the scene has it.
GameObject* CoupledTrailer() {
    // The profile is asked first, so a parked trailer with the tag is not taken along.
    if (!Prefs::IsTrailerContacted()) return nullptr;
    return platform::FindWithTag("Trailer");
}

}  // namespace

// The component sits on the window object itself, so switching that object on and off shows and
// hides the window.
GameObject* RescueTruck::Window() const {
    return &gameObject();
}

// Returns the nearest usable place without moving anything. A null point means there is none,
// whether for lack of a truck, a route or a depot, and callers must test it.
RescueTruck::Destination RescueTruck::Where() const {
    Destination where;
    const auto* vc = platform::FindComponent<platform::VehicleController>();
    if (!vc) return where;
    const Vec3 at = vc->transform().position();

    if (CoupledTrailer()) {
        if (GameObject* route = FindOptional(kRoute)) {
            // Also the limit of the search: a point at this distance or beyond is not accepted.
            float best = kSearchStart;
            for (Transform* piece : route->transform().children()) {
                for (Transform* point : piece->children()) {
                    const float d = glm::distance(point->position(), at);
                    // Written as a negation so that a NaN distance is skipped too. At equal
                    // distances the point found first stays.
                    if (!(d < best)) continue;
                    best = d;
                    // Entry pieces run against the way the truck goes: it is set down facing back.
                    const auto* nav = piece->gameObject().GetComponent<NavigationPath>();
                    where.point = point;
                    where.onRoute = true;
                    where.turnAround =
                        (nav && !nav->IsArrowsStraight) ||
                        platform::ToLower(piece->gameObject().name()).find("enter") !=
                            std::string::npos;
                }
            }
        }
        // Without a route the coupled truck goes to a depot as a lone one would.
        if (where.point) return where;
    }

    GameObject* depots = FindOptional(kSpawnPoints);
    if (!depots) return where;
    float best = kSearchStart;
    for (Transform* depot : depots->transform().children()) {
        // The distance is measured to the trailer's spawn point but the truck is sent to its own,
        // so a depot needs both to count.
        Transform* trailerSpawn = depot->Find("TrailerSpawn");
        Transform* truckSpawn = depot->Find("TruckSpawn");
        if (!trailerSpawn || !truckSpawn) continue;
        const float d = glm::distance(trailerSpawn->position(), at);
        if (!(d < best)) continue;
        best = d;
        where.point = truckSpawn;
        where.depot = depot->gameObject().name();
    }
    return where;
}

// The three cases follow the destination: a route point, a named depot, or nowhere. For a depot or
// no destination, a language other than en or zh leaves the label's existing text in place, as it
// does for the two button labels.
void RescueTruck::SetTexts(const Destination& where) {
    GameObject* window = Window();
    const std::string lang = platform::PlainPrefs::GetString(Prefs::kLang);
    const std::string price = TsTools::MoneyStr(kFee);
    if (where.onRoute) {
        SetText(window, kText,
                "Road assistance will take your vehicle to the road for " + price +
                    " \r\n\r\n Alternatively you can watch an ad video for "
                    "<color=#008000ff>free</color> assistance");
    } else if (where.point) {
        if (lang == "en")
            SetText(window, kText,
                    "Road assistance will take your vehicle to " + where.depot + " for " + price);
        else if (lang == "zh")
            SetText(window, kText, "道路救援将把您的车辆送到 " + where.depot + "，费用 " + price);
    } else {
        if (lang == "en")
            SetText(window, kText, "Road assistance cannot reach you here.");
        else if (lang == "zh")
            SetText(window, kText, "道路救援无法到达这里。");
    }
    if (lang == "en") {
        SetText(window, kYesText, "Sure");
        SetText(window, kVideoText, "FreeAssistance");
    } else if (lang == "zh") {
        SetText(window, kYesText, "确定");
        SetText(window, kVideoText, "免费救援");
    }
}

void RescueTruck::ShowUI() {
    // Stops the simulation while the driver decides. Each opening has to be closed through HideUI,
    // which is where both time values are restored.
    platform::Time::SetTimeScale(0);
    platform::Time::SetFixedDeltaTime(0);
    gameObject().SetActive(true);
    SetTexts(Where());
    if (auto* video = platform::OptionalChildComponent<platform::Button>(Window(), kVideo))
        video->SetInteractable(true);
}

void RescueTruck::HideUI() {
    platform::Time::SetTimeScale(1);
    // The step comes from the vehicle settings and not from a value remembered by ShowUI, so
    // calling this without a prior ShowUI also gives the right step.
    platform::Time::SetFixedDeltaTime(platform::VehicleSettings::Get().fixedTimeStep);
    gameObject().SetActive(false);
}

// Moves the truck and settles the bill. The destination is worked out afresh here, so the method
// does not depend on the window having been shown.
void RescueTruck::Rescue(bool isRewarded) {
    auto* vc = platform::FindComponent<platform::VehicleController>();
    const Destination where = Where();
    if (!vc || !where.point) {
        // Nowhere to go: nothing is charged and the game runs on.
        if (!warnedNowhere_)
            platform::LogWarning(
                "road rescue: {}",
                !vc ? "there is no truck" : "there is no depot and no route to go to");
        // Limits the warning to the first failed attempt of this object; later ones just close the
        // window.
        warnedNowhere_ = true;
        HideUI();
        return;
    }
    GameObject& truck = vc->gameObject();
    platform::Rigidbody* body = vc->rigidbody();
    GameObject* cab = Child(&truck, paths::kChassisHead);
    platform::Rigidbody* cabBody = cab ? cab->GetComponent<platform::Rigidbody>() : nullptr;

    GameObject* trailer = CoupledTrailer();
    platform::Rigidbody* trailerBody =
        trailer ? trailer->GetComponent<platform::Rigidbody>() : nullptr;
    if (!where.onRoute) {
        // Stopped before the move. The cab only loses its linear speed here, because SeatCab
        // clears both of its speeds after placing it.
        Stop(body);
        if (cabBody) cabBody->SetVelocity({0, 0, 0});
        truck.transform().SetPositionAndRotation(where.point->position(), where.point->rotation());
        SeatCab(truck);
        Wake(body);
        // A coupled truck with no route to go to: its trailer comes along on the fifth wheel.
        if (trailer) {
            Stop(trailerBody);
            // The heading has to match before coupling, so the trailer hangs straight behind the
            // truck in its new place.
            trailer->transform().SetRotation(truck.transform().rotation());
            Recouple(*trailer, *vc);
            Wake(trailerBody);
        }
    } else {
        // Done before the point's rotation is read further down, so the truck takes the baked
        // orientation.
        platform::BakeControlPointOrientation(*where.point);
        const Vec3 point = where.point->position();
        Stop(body);
        Stop(cabBody);
        Stop(trailerBody);
        // Only the position is set at first; the rotation follows once the cab is seated, and the
        // cab turns with the truck because its pose is local.
        truck.transform().SetPosition(point - Vec3(0, kDropBelowPoint, 0));
        SeatCab(truck);
        truck.transform().SetRotation(where.point->rotation());
        Wake(body);
        Wake(cabBody);
        Wake(trailerBody);
        // The half turn is multiplied on the right and so goes about the truck's own upright axis:
        // on level ground a heading of 30 becomes 210. It comes before the trailer is aligned,
        // which then copies the final heading.
        if (where.turnAround)
            truck.transform().SetRotation(truck.transform().rotation() *
                                          platform::Euler(0, 180, 0));
        if (trailer) {
            trailer->transform().SetRotation(truck.transform().rotation());
            Recouple(*trailer, *vc);
        }
        // Clears other cars from the spot. The search finds their sensor, a child object, so it is
        // the parent that gets switched off; a sensor without a parent is ignored.
        if (platform::PhysicsSystem* physics = platform::Physics())
            for (platform::Collider* c : physics->OverlapSphere(point, kClearRadius))
                if (c->gameObject().name() == kSensor)
                    if (Transform* car = c->transform().parent())
                        car->gameObject().SetActive(false);
    }

    // Reached only after a move, so the fee is taken for a rescue that happened. The same amount
    // goes into the running total of money spent.
    if (!isRewarded) {
        Prefs::SetMoney(Prefs::Money() - kFee);
        Prefs::SetMoneySpent(Prefs::MoneySpent() + kFee);
    }
    HideUI();
}

void RescueTruck::Video() {
    // The action is created at the first request and reused by later ones.
    if (!videoAction_) videoAction_ = RewardedAdsManager::CompletionAction("Rescue");
    Constant::instance().openVideo(videoAction_);
}

// Returns false for a name it does not handle, so the sender can tell that nothing was done.
bool RescueTruck::OnMessage(std::string_view method, std::string_view argument) {
    if (method == "ShowUI") {
        ShowUI();
    } else if (method == "HideUI") {
        HideUI();
    } else if (method == "Rescue") {
        // Only these two spellings count as rewarded. Anything else, an empty argument included,
        // is a paid rescue.
        Rescue(argument == "true" || argument == "True");
    } else if (method == "Video") {
        Video();
    } else {
        return false;
    }
    return true;
}

}  // namespace fw
