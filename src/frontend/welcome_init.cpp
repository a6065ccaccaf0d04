/*
 * Sets up the welcome scene in two stages and then fills it in as the game services answer. Awake
 * builds the showroom from stripped copies of the truck and trailer templates, stores first-launch
 * values, applies the resolution and has the truck painted; Start signs in, loads pictures and
 * scores, and may make the quality choice. Scores pass from LoadLeaderBoard through RequestScores
 * to SetLeaderList, which asks for profiles before it builds rows. A request number ties these
 * answers together, and callbacks hold weak-style references that they test before use. Showroom,
 * quality and leaderboard steps run guarded, so a failure is logged and the rest continues.
 */
#include "frontend/welcome_init.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <exception>
#include <utility>

#include "catalogue/custom.h"
#include "catalogue/scene_paths.h"
#include "catalogue/vehicle_catalogue.h"
#include "frontend/company_stats.h"
#include "frontend/quality_tier.h"
#include "platform/animation/animation.h"
#include "platform/audio/audio.h"
#include "platform/base/log.h"
#include "platform/base/mathf.h"
#include "platform/base/strings.h"
#include "platform/core/application.h"
#include "platform/core/lookup.h"
#include "platform/core/resources.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/physics/physics.h"
#include "platform/render/rendering.h"
#include "platform/store/prefs_store.h"
#include "platform/ui/ui.h"
#include "platform/vehicle/trailer_controller.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_settings.h"
#include "profile/prefs.h"
#include "profile/ts_tools.h"
#include "services/constant.h"
#include "services/gpgs_ids.h"

namespace fw {

using platform::GameObject;
using platform::PlainPrefs;
using platform::Vec3;

namespace {

// First-launch paint of each truck, cab and body alike.
constexpr std::array<std::pair<const char*, const char*>, 7> kFirstPaint{{{"Renault", "Yellow"},
                                                                          {"Daf", "Orange"},
                                                                          {"Iveco", "Red"},
                                                                          {"Volvo", "Red"},
                                                                          {"Ford", "Green"},
                                                                          {"Mercedes", "Grey"},
                                                                          {"Scania", "Blue"}}};

// The settings written for one quality tier, with the marker to light and the notice to show.
// `effects` drives both bloom and colour grading.
struct Tier {
    const char* quality;
    const char* shadows;
    bool effects;
    int qlty;
    const char* marker;
    const char* message;
};

// The rows are function statics, so the returned reference stays valid after the call. A value
// outside the enumerators falls through the switch and gets the high row.
const Tier& TierRow(QualityTier tier) {
    static const Tier low{"Low",
                          "Off",
                          false,
                          0,
                          paths::kWelcomeQualityLow,
                          "Quality set to low by your device score."};
    static const Tier medium{"Medium",
                             "Off",
                             true,
                             1,
                             paths::kWelcomeQualityMedium,
                             "Quality set to medium by your device score."};
    static const Tier high{"High",
                           "On",
                           true,
                           2,
                           paths::kWelcomeQualityHigh,
                           "Quality set to high by your device score."};
    switch (tier) {
        case QualityTier::Low:
            return low;
        case QualityTier::Medium:
            return medium;
        case QualityTier::High:
            return high;
    }
    return high;
}

// Writes a per-truck paint for `truck` without making it the current truck.
void StorePaint(std::string_view truck, std::string_view colour) {
    // The property table supplies both the key prefix and the store, so the paint lands where that
    // property is kept. For "Daf" the two keys are the prefixes followed by "Daf", and both
    // receive "Orange".
    for (const Prefs::Property& p : Prefs::Properties()) {
        if (p.name != "TruckTopColor" && p.name != "TruckBottomColor") continue;
        const std::string key = std::string(p.key) + std::string(truck);
        if (p.store == Prefs::Store::Plain)
            PlainPrefs::SetString(key, colour);
        else
            platform::ObscuredPrefs::SetString(key, colour);
    }
}

// Removes the first T on `o` (or on its child `path`), when there is one.
template <typename T>
void Strip(GameObject* o, std::string_view path = {}) {
    // An empty path means `o` itself. A missing object or component is passed over, so one list of
    // removals can serve templates that differ in their parts.
    GameObject* at = path.empty() ? o : platform::Child(o, path);
    if (!at) return;
    if (T* c = at->GetComponent<T>()) platform::Destroy(c);
}

void Remove(GameObject* o, std::string_view path) {
    if (GameObject* child = platform::Child(o, path)) platform::Destroy(child);
}

// Gives each named wheel its own animator on the shared controller. Wheels the model lacks are
// skipped, and without a controller nothing turns.
void Spin(GameObject* models, std::initializer_list<std::string_view> wheels,
          const std::shared_ptr<const platform::AnimatorController>& spin) {
    if (!models || !spin) return;
    for (std::string_view name : wheels)
        if (GameObject* wheel = platform::Child(models, name))
            wheel->AddComponent<platform::Animator>().SetController(spin);
}

// Runs one step and turns a standard exception into a log line, so the caller carries on with its
// next step. Whatever the step had done before it threw stays done; there is no rollback.
template <typename Step>
void Guarded(const char* what, const Step& step) {
    try {
        step();
    } catch (const std::exception& e) {
        platform::LogError("welcome: {} failed: {}", what, e.what());
    }
}

platform::GameServices* Services() {
    return platform::CurrentGameServices();
}

// Having no game services counts as not being signed in, so callers needn't test for that first.
bool SignedIn() {
    const platform::GameServices* s = Services();
    return s && s->IsSignedIn();
}

std::shared_ptr<platform::Sprite> PictureSprite(std::shared_ptr<platform::Texture> texture) {
    return std::make_shared<platform::Sprite>(platform::Sprite{
        .name = "picture", .shape = platform::SpriteShape::Texture, .texture = std::move(texture)});
}

}  // namespace

std::string WelcomeInit::ShowroomTruck() {
    const std::string stored = Prefs::CurrentTruck();
    // A stored name is a resource path piece: only the game's own trucks are looked up.
    if (FindTruck(stored) && !platform::Contains(stored, "/") &&
        platform::Resources::HasTemplate("Truck/" + stored))
        return stored;
    platform::LogWarning("welcome: \"{}\" is not one of the game's trucks; showing the {}", stored,
                         kDefaultTruck);
    return kDefaultTruck;
}

std::string WelcomeInit::ShowroomTrailer() {
    const std::string stored = Prefs::Job::Name();
    // An empty name means no job trailer is stored. That is an ordinary state, so it takes the
    // default without the warning given for an unknown name.
    if (stored.empty()) return kDefaultTrailer;
    if (FindTrailer(stored) && platform::Resources::HasTemplate("Trailer/" + stored)) return stored;
    platform::LogWarning("welcome: \"{}\" is not one of the game's trailers; showing the {}",
                         stored, kDefaultTrailer);
    return kDefaultTrailer;
}

std::string WelcomeInit::DistanceText(std::int64_t km, bool own) {
    // The colour tag encloses only the figure and its unit: white for the player's own row, green
    // for the others. The label must therefore be read as markup, unlike the name labels.
    return fmt::format("Distance Driven : <color={}>{} KM</color>", own ? "#ffffff" : "#22D800FF",
                       TsTools::NumberStr(static_cast<float>(km)));
}

void WelcomeInit::Awake() {
    platform::AudioListener::SetVolume(Prefs::Audio());
    // The showroom is scenery: a template that fails to build must not cost the first-launch
    // values, the header or the clock below.
    Guarded("building the showroom truck", [this] { BuildTruck(); });
    Guarded("building the showroom trailer", [this] { BuildTrailer(); });
    // Has to come before the size is read: on a first launch it stores the screen's own size,
    // which the lines below then apply.
    FirstLaunch();

    const int width = PlainPrefs::GetInt(Prefs::kWidth);
    const int height = PlainPrefs::GetInt(Prefs::kHeight);
    // A size that isn't positive in both directions leaves the resolution and the render texture
    // as they are.
    if (width > 0 && height > 0) {
        platform::App().SetResolution(width, height, true);
        if (rt) {
            // The texture gets half the width, and half of what remains of the height after 240 is
            // taken off: 1920 by 1080 gives 960 by 420. The lower bound of 1 keeps the size valid
            // on a very low screen, where the subtraction could reach zero or less.
            rt->width = std::max(1, platform::ToInt(static_cast<float>(width) * 0.5f));
            rt->height = std::max(1, platform::ToInt(static_cast<float>(height - 240) * 0.5f));
        }
    }
    SetHeader();

    // Off and on again, then once by hand: the first frame already shows the showroom.
    gameObject().SetActive(false);
    gameObject().SetActive(true);
    if (auto* camera = gameObject().GetComponent<platform::Camera>()) camera->Render();

    platform::Time::SetTimeScale(1);
    platform::Time::SetFixedDeltaTime(platform::VehicleSettings::Get().fixedTimeStep);
    // Needs the copy made by BuildTruck; if that failed, `truck` is empty and SetUpgrade returns
    // at once.
    Guarded("painting the showroom truck", [this] { SetUpgrade(); });

    // The panel stays up while sign-in is pending. Start takes it down when the answer comes,
    // whether good or bad, or straight away when there are no services.
    if (!SignedIn()) {
        GameObject* signing = platform::Child(platform::FindOptional(paths::kUi), "Signing");
        platform::SetActive(signing, true);
        // The panel's own image is enabled only while no quality has been chosen yet.
        if (PlainPrefs::GetInt(Prefs::kIsQualitySet) == 0 && signing)
            if (auto* picture = signing->GetComponent<platform::Image>()) picture->SetEnabled(true);
    }
}

// Copies the truck's driving template under the showroom and takes off what makes it drive,
// collide and sound, leaving a model to look at. Only the copy is changed; the loaded template
// must stay whole for other users.
void WelcomeInit::BuildTruck() {
    GameObject* bg = platform::FindOptional(paths::kWelcomeShowroom);
    GameObject* model = platform::Resources::Load("Truck/" + ShowroomTruck());
    if (!bg || !model) return;
    GameObject& copy = platform::Instantiate(*model, &bg->transform());
    truck = &copy;
    GameObject* t = &copy;
    // A kinematic body doesn't answer to gravity or forces, so the copy keeps its place for as
    // long as the body still exists.
    if (auto* body = copy.GetComponent<platform::Rigidbody>()) body->SetKinematic(true);
    Remove(t, "Wheel Colliders");
    Strip<platform::VehicleController>(t);
    Strip<platform::Rigidbody>(t);
    Remove(t, "PlayerTraffic");
    Remove(t, "Chassis/Head/Interior");
    // The cab hangs on a joint with a body of its own. The joint goes first because it depends on
    // that body.
    Strip<platform::ConfigurableJoint>(t, paths::kChassisHead);
    Strip<platform::Rigidbody>(t, paths::kChassisHead);
    Remove(t, "Sounds");
    Remove(t, "All Contact Particles");
    Remove(t, "All Audio Sources");
    Spin(platform::Child(t, "Wheel Models"), {"FL", "RL"}, spin);
}

void WelcomeInit::BuildTrailer() {
    GameObject* bg = platform::FindOptional(paths::kWelcomeShowroom);
    GameObject* model = platform::Resources::Load("Trailer/" + ShowroomTrailer());
    if (!bg || !model) return;
    GameObject& copy = platform::Instantiate(*model, &bg->transform());
    trailer = &copy;
    GameObject* t = &copy;
    Remove(t, "Wheel Colliders");
    if (auto* body = copy.GetComponent<platform::Rigidbody>()) body->SetKinematic(true);
    Strip<platform::TrailerController>(t);
    Strip<platform::ConfigurableJoint>(t);
    Strip<platform::Rigidbody>(t);

    // The truck must be built first, as its connect point is the target. If either point is
    // missing, the trailer keeps the position it was created with.
    GameObject* fifthWheel = platform::Child(truck.get(), paths::kConnectPoint);
    GameObject* kingpin = platform::Child(t, paths::kConnectPoint);
    if (fifthWheel && kingpin) {
        const Vec3 p = fifthWheel->transform().position();
        const Vec3 c = kingpin->transform().localPosition();
        const float yaw = copy.transform().eulerAngles().y;
        // Places the trailer so that its kingpin lands on the fifth wheel. With yaw 0, a fifth
        // wheel at (0, 1, -2) and a kingpin offset of (0, -0.5, 3), the vector (0, 0.5, 3) is
        // turned by -180 degrees to (0, 0.5, -3), which puts the origin at (0, 1.5, -5). The
        // kingpin, 0.5 lower and 3 further forward, is then at (0, 1, -2). The offset's x is left
        // out.
        copy.transform().SetPosition(p + platform::Euler(0, yaw - 180, 0) *
                                             Vec3(0, std::abs(c.y), c.z));
        // Straight behind the truck; the height stays where the kingpin meets the fifth wheel,
        // since the trailer's origin is its kingpin.
        const Vec3 local = copy.transform().localPosition();
        copy.transform().SetLocalPosition({0, local.y, local.z});
    }
    Spin(platform::Child(t, "Wheel Models"), {"LF", "LM", "LR"}, spin);
}

void WelcomeInit::FirstLaunch() {
    // A stored width of 0 marks a first launch. Storing the screen's width ends that state, so
    // later launches don't paint over the colours the player has chosen.
    if (PlainPrefs::GetInt(Prefs::kWidth) != 0) return;
    const platform::Application& app = platform::App();
    PlainPrefs::SetInt(Prefs::kWidth, app.screenWidth);
    PlainPrefs::SetInt(Prefs::kHeight, app.screenHeight);
    for (const auto& [name, colour] : kFirstPaint) StorePaint(name, colour);
}

void WelcomeInit::SetHeader() {
    if (auto* name = platform::FindOptionalComponent<platform::Text>(paths::kWelcomeName)) {
        // The player typed it: shown as typed, never read as markup.
        name->richText = false;
        name->text = CompanyStats::ShownName(Prefs::Player());
    }
    if (auto* level = platform::FindOptionalComponent<platform::Text>(paths::kWelcomeLevel))
        level->text = std::to_string(Prefs::Level());
}

void WelcomeInit::SetUpgrade() {
    GameObject* t = truck.get();
    if (!t) return;
    // The painting is handed in through SetSceneActions. Awake already calls this method, so the
    // action has to be set before then for the first picture to show the paint.
    if (scene_.setUpgrade)
        scene_.setUpgrade(*t);
    else
        platform::LogWarning("welcome: nothing paints the showroom truck");
}

// There are three routes: already signed in, a sign-in whose answer comes through the callback,
// and no services at all. Each ends with the leaderboard either requested or showing its error.
void WelcomeInit::Start() {
    platform::GameServices* services = Services();
    if (SignedIn()) {
        LoadLeaderBoard(lastLeaderBoard);
        StartTask(LoadImage(), "LoadImage");
    } else if (services) {
        // The answer may come after the scene has gone, so the callback holds a reference it can
        // test instead of a bare `this`, and does nothing when the controller no longer exists.
        services->SignIn([self = platform::Ref<WelcomeInit>(this)](bool success) {
            WelcomeInit* me = self.get();
            if (!me) return;
            if (success) {
                me->StartTask(me->LoadImage(), "LoadImage");
                me->LoadLeaderBoard(me->lastLeaderBoard);
            } else {
                GameObject* board = platform::FindOptional(paths::kWelcomeLeaderBoard);
                // The same end state LoadLeaderBoard gives when signed out: no loading sign, error
                // shown.
                platform::SetActive(platform::Child(board, "Loading"), false);
                platform::SetActive(platform::Child(board, "Error"), true);
            }
            platform::SetActive(platform::Child(platform::FindOptional(paths::kUi), "Signing"),
                                false);
        });
    } else {
        platform::LogWarning("welcome: there are no game services to sign in to");
        // With no services this takes the signed-out branch, which puts the error on the panel
        // without requesting anything.
        LoadLeaderBoard(lastLeaderBoard);
        platform::SetActive(platform::Child(platform::FindOptional(paths::kUi), "Signing"), false);
    }
    // A "Guest" has yet to give a name; the name dialog's OK calls SetQuality then, so the notice
    // doesn't come up before it.
    if (Prefs::Player() != "Guest") SetQuality();
}

// Two flags decide how much is done. With both set nothing happens; with only the first set just
// the newer values are filled in; with the first unset the whole tier is applied. Later calls are
// therefore harmless once a choice has been recorded.
void WelcomeInit::SetQuality() {
    Guarded("the quality choice", [] {
        const bool android = platform::App().isAndroid();
        if (PlainPrefs::GetInt(Prefs::kIsQualitySet) == 1) {
            if (PlainPrefs::GetInt(Prefs::kIsQualitySet1) != 0) return;
            // A profile from before the second flag: only its texture precision is new.
            if (const auto tier = MeasureQualityTier())
                PlainPrefs::SetInt(Prefs::kQlty, TierRow(*tier).qlty);
            // A new choice gives bloom and colour grading the same value, so an older profile with
            // colour grading on gets bloom as well. One with it off keeps its bloom setting.
            if (Prefs::ColorGrading()) Prefs::SetBloom(true);
            PlainPrefs::SetInt(Prefs::kIsQualitySet1, 1);
            return;
        }
        // An empty result means the score fits no tier. The settings and the notice are then left
        // alone, but the flags below are still set.
        const std::optional<QualityTier> tier = MeasureQualityTier();
        if (tier) {
            const Tier& row = TierRow(*tier);
            Prefs::SetQuality(row.quality);
            Prefs::SetShadows(row.shadows);
            Prefs::SetBloom(row.effects);
            Prefs::SetColorGrading(row.effects);
            PlainPrefs::SetInt(Prefs::kQlty, row.qlty);
            for (const char* marker : {paths::kWelcomeQualityLow, paths::kWelcomeQualityMedium,
                                       paths::kWelcomeQualityHigh})
                platform::SetActive(platform::Find(marker), marker == row.marker);
            if (auto* text =
                    platform::FindOptionalComponent<platform::Text>(paths::kWelcomeQualityText))
                text->text = row.message;
            // The notice says what was chosen; between the tiers nothing was.
            platform::SetActive(platform::Child(platform::FindOptional(paths::kUi), "Quality"),
                                true);
        } else {
            platform::LogInfo("welcome: the device score matches no quality tier; settings kept");
        }
        // The flags are written after the settings. If an earlier step throws, they stay unset and
        // the choice is tried again on the next call.
        PlainPrefs::SetInt(Prefs::kIsQualitySet, 1);
        PlainPrefs::SetInt(Prefs::kIsQualitySet1, 1);
        // Must follow the tier's own value to override it: off Android a medium device ends with 2
        // here rather than 1, and so does one that matched no tier.
        if (!android) PlainPrefs::SetInt(Prefs::kQlty, 2);
    });
}

// Clears the panel and starts a new request, or shows the error when signed out. Old rows go
// before the request is made, so the rows of two views don't mix.
void WelcomeInit::LoadLeaderBoard(const std::string& type) {
    Guarded("loading the leaderboard", [this, &type] {
        GameObject* board = platform::FindOptional(paths::kWelcomeLeaderBoard);
        platform::SetActive(platform::Child(board, "Loading"), true);
        platform::SetActive(platform::Child(board, "Empty"), false);
        if (SignedIn()) {
            platform::SetActive(platform::Child(board, "Error"), false);
            if (GameObject* users = platform::Child(board, "Users")) {
                // The list of children is taken before the loop, which then destroys the objects
                // behind it. The child named "User" is spared because it isn't one of the built
                // rows.
                const std::vector<platform::Transform*> rows = users->transform().children();
                for (platform::Transform* row : rows)
                    if (row->gameObject().name() != "User") platform::Destroy(&row->gameObject());
            }
            RequestScores(type);
        } else {
            platform::SetActive(platform::Child(board, "Loading"), false);
            platform::SetActive(platform::Child(board, "Error"), true);
        }
    });
}

void WelcomeInit::RequestScores(const std::string& type) {
    platform::GameServices* services = Services();
    if (!services) return;
    // Each request takes the next number, and its answer counts only while that number is current.
    // If the player switches from request 1 to request 2 and the answer to 1 arrives last, 1 no
    // longer equals 2 and it is dropped.
    const int request = ++request_;
    // Every word other than "Top" asks for the view around the player.
    const auto view =
        type == "Top" ? platform::LeaderboardView::Top : platform::LeaderboardView::Me;
    services->LoadScores(GPGSIds::Id(GPGSIds::leaderboard_km_driven), view, kRows,
                         [self = platform::Ref<WelcomeInit>(this), request](
                             bool success, const platform::LeaderboardPage& page) {
                             WelcomeInit* me = self.get();
                             if (!me || request != me->request_) return;
                             GameObject* board = platform::FindOptional(paths::kWelcomeLeaderBoard);
                             if (!success) {
                                 platform::SetActive(platform::Child(board, "Loading"), false);
                                 platform::SetActive(platform::Child(board, "Error"), true);
                                 return;
                             }
                             // Stored before the rows are built, because the player's own row may
                             // take its distance and rank from it.
                             me->localUserScore = page.localUserScore;
                             std::vector<std::string> ids;
                             for (const platform::LeaderboardScore& s : page.scores)
                                 ids.push_back(s.userId);
                             me->SetLeaderList(ids, page.scores, page.localUserId);
                         });
}

// The argument is ignored and the toggle itself is read: on means "Me", and off or missing means
// "Top". Comparing with the last view keeps a repeated toggle event from loading the same scores
// again.
void WelcomeInit::ChangeLeaderBoard(const std::string& /*leader*/) {
    auto* me = platform::FindOptionalComponent<platform::Toggle>(paths::kWelcomeLeaderBoardMe);
    const std::string wanted = me && me->isOn() ? "Me" : "Top";
    if (wanted == lastLeaderBoard) return;
    LoadLeaderBoard(wanted);
    lastLeaderBoard = wanted;
}

// Works out the row height, then asks for the profiles behind the scores; the rows are built only
// in that answer. The panel and the services must both exist, or nothing is requested.
void WelcomeInit::SetLeaderList(const std::vector<std::string>& userIds,
                                const std::vector<platform::LeaderboardScore>& scores,
                                const std::string& userId) {
    GameObject* board = platform::FindOptional(paths::kWelcomeLeaderBoard);
    GameObject* users = platform::Child(board, "Users");
    auto* area = users ? users->GetComponent<platform::RectTransform>() : nullptr;
    platform::GameServices* services = Services();
    if (!area || !services) return;
    // Setting 70 aside leaves room for the gap of 10 that follows each of the 7 rows. An area 770
    // high gives rows of 100.
    const float h = (area->rect().height - 70) / static_cast<float>(kRows);
    // Takes the current number without raising it, since the profiles belong to the same request
    // as the scores. A newer request makes both stale at once.
    const int request = request_;
    // Scores and user id are captured by value because the caller's data may be gone by the time
    // the profiles arrive.
    services->LoadUsers(userIds, [self = platform::Ref<WelcomeInit>(this), scores, userId, h,
                                  request](const std::vector<platform::GameServicesUser>& found) {
        WelcomeInit* me = self.get();
        if (!me || request != me->request_) return;
        Guarded("building the leaderboard rows", [me, &scores, &userId, h, &found] {
            GameObject* list = platform::Find(paths::kWelcomeLeaderBoardUsers);
            GameObject* row = me->user.get();
            // No score yet: the panel says so rather than stay blank.
            platform::SetActive(
                platform::Child(platform::Find(paths::kWelcomeLeaderBoard), "Empty"),
                scores.empty());
            if (!list || !row) return;
            // Positions run downwards from the top. With a height of 100 the rows sit at -50,
            // -160, -270 and so on, and the seventh at -710 reaches down to -760, inside an area
            // of 770.
            float y = -h / 2;
            // The service may return more scores than were asked for; rows beyond kRows would run
            // out of the panel.
            const int count = std::min(static_cast<int>(scores.size()), kRows);
            for (int i = 0; i < count; ++i) {
                const platform::LeaderboardScore& score = scores[static_cast<std::size_t>(i)];
                const bool own = score.userId == userId;
                std::string name;
                std::int64_t value = score.value;
                int rank = score.rank;
                const platform::GameServicesUser* profile = nullptr;
                for (const auto& u : found)
                    if (u.id == score.userId) profile = &u;
                if (profile) {
                    // The name comes from the matching profile when there is one. Failing that,
                    // the player's own row uses the signed-in name, or the stored one if the
                    // services have gone, along with the player's own score. Another player's row
                    // without a profile starts from an empty name but keeps its score and rank.
                    name = profile->name;
                } else if (own) {
                    name = Services() ? Services()->PlayerName() : Prefs::Player();
                    if (me->localUserScore) {
                        value = me->localUserScore->value;
                        rank = me->localUserScore->rank;
                    }
                }
                GameObject& copy = platform::Instantiate(*row, &list->transform());
                // Any name other than "User" marks the row as built, which is how LoadLeaderBoard
                // finds it for removal.
                copy.SetName("Row" + std::to_string(i + 1));
                if (auto* rect = copy.GetComponent<platform::RectTransform>()) {
                    rect->sizeDelta = {450, h};
                    rect->anchoredPosition = {0, y};
                }
                if (auto* r = platform::ChildComponent<platform::Text>(&copy, "Rank/Text")) {
                    r->text = std::to_string(rank);
                    // Ranks of two or more digits are set at size 15.
                    if (rank > 9) r->fontSize = 15;
                    if (own) r->color = platform::Color{1, 1, 1, 1};
                }
                if (auto* d = platform::ChildComponent<platform::Text>(&copy, "Distance")) {
                    d->text = DistanceText(value, own);
                    // DistanceText gives the figure its own colour tag, so this black is meant for
                    // the words outside it.
                    if (own) d->color = platform::Color{0, 0, 0, 1};
                }
                if (auto* n = platform::ChildComponent<platform::Text>(&copy, "UserName")) {
                    // Other players chose these names: shown as written, never as markup.
                    n->richText = false;
                    n->text = CompanyStats::ShownName(name);
                    if (own) n->color = platform::Color{1, 1, 1, 1};
                }
                if (own)
                    if (auto* bg = copy.GetComponent<platform::Image>()) {
                        // Without a `selected` sprite the row keeps the template's background and
                        // is only tinted white.
                        if (me->selected) bg->sprite = me->selected;
                        bg->color = platform::Color{1, 1, 1, 1};
                    }
                // A picture is looked for only when the profile was found. The task gets a
                // reference to the row, not ownership, so a reload can destroy the row while it
                // waits.
                if (profile)
                    me->StartTask(me->LoadImageLeaderBoard(score.userId, &copy),
                                  "LoadImageLeaderBoard");
                // Switched on last, when its texts, colours and place are set.
                copy.SetActive(true);
                y -= h + 10;
            }
        });
    });
    platform::SetActive(platform::Child(board, "Loading"), false);
}

// The player's picture may become available only some time after sign-in, so it is polled. After
// 10 tries of 2 seconds, about 20 seconds in all, the task gives up and the header keeps the image
// it had.
platform::Task WelcomeInit::LoadImage() {
    for (int i = 0; i < kImageTries; ++i) {
        const platform::GameServices* services = Services();
        if (services && services->PlayerPicture()) {
            if (auto* img =
                    platform::FindOptionalComponent<platform::Image>(paths::kWelcomePicture))
                img->sprite = PictureSprite(services->PlayerPicture());
            co_return;
        }
        co_await platform::WaitForSeconds{kImageWait};
    }
}

platform::Task WelcomeInit::LoadImageLeaderBoard(std::string userId,
                                                 platform::Ref<GameObject> row) {
    // The outer pointer is a slot shared by the task and the callbacks. A late answer can still
    // write to it after the task has ended, because each callback keeps the slot alive.
    auto picture = std::make_shared<std::shared_ptr<platform::Texture>>();
    for (int i = 0; i < kImageTries; ++i) {
        // Tested on each pass because a reload may have destroyed the row during the wait.
        if (!row.get()) co_return;
        // The slot is read before asking again, so an answer that arrived during the wait is used
        // on the next pass and no further request is made.
        if (*picture) {
            if (auto* img = platform::ChildComponent<platform::Image>(row.get(), "Img"))
                img->sprite = PictureSprite(*picture);
            co_return;
        }
        if (platform::GameServices* services = Services())
            services->LoadUsers({userId}, [picture](const auto& users) {
                for (const platform::GameServicesUser& u : users)
                    if (u.picture) *picture = u.picture;
            });
        co_await platform::WaitForSeconds{kImageWait};
    }
}

void WelcomeInit::RemapReferences(const platform::CloneMap& map) {
    // These refer to scene objects, so a cloned controller must point at its own copies. The
    // controller, texture and sprite are held by shared pointers and stay common to both.
    truck = map.Remap(truck);
    trailer = map.Remap(trailer);
    user = map.Remap(user);
}

}  // namespace fw
