#pragma once
// The profile (profile), rank 0 of the game: the player's stored values and the languages.
//
// The profile: everything the game keeps between runs, as static properties over the plain and
// the obscured store. There is no cache: every read asks the store and every write goes to it at
// once. Values are stored as given, with no validation or clamping.

#include "platform/base/math.h"
#include "platform/store/prefs_store.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace fw {

class Prefs {
  public:
    Prefs() = delete;

    static std::string Player();
    static void SetPlayer(std::string_view name);
    /// The job's trailer is coupled to the truck.
    static bool IsTrailerContacted();
    static void SetIsTrailerContacted(bool coupled);
    /// Truck position when last saved; (0, 0, 0) means that none was saved.
    static platform::Vec3 LastPosition();
    static void SetLastPosition(const platform::Vec3& position);
    static platform::Quat LastRotation();
    static void SetLastRotation(const platform::Quat& rotation);
    static platform::Quat LastTrailerRotation();
    static void SetLastTrailerRotation(const platform::Quat& rotation);
    static int Level();
    static void SetLevel(int level);
    /// Experience collected towards the next level.
    static int Xp();
    static void SetXp(int xp);
    /// Balance in euros.
    static float Money();
    static void SetMoney(float money);
    /// The main scene has not yet run its first-run set-up.
    static bool FirstRun();
    static void SetFirstRun(bool firstRun);
    /// Catalogue name of the truck being driven; selects the per-truck values below.
    static std::string CurrentTruck();
    static void SetCurrentTruck(std::string_view truck);
    /// In-game date and time as sky-clock ticks (100 ns since 1 January of year 1); 0 = not set.
    static std::int64_t Time();
    static void SetTime(std::int64_t ticks);
    /// The city whose area the truck is in; empty until the first city is entered.
    static std::string CurrentCity();
    static void SetCurrentCity(std::string_view city);
    /// Saved route progress list; empty when there is none.
    static std::string NavPercentage();
    static void SetNavPercentage(std::string_view progress);
    static int CompetedJobs();
    static void SetCompetedJobs(int jobs);
    /// Kilometres driven on completed jobs.
    static int DistanceDriven();
    static void SetDistanceDriven(int km);
    static float MoneyEarnt();
    static void SetMoneyEarnt(float money);
    static float MoneySpent();
    static void SetMoneySpent(float money);
    /// "High", "Medium" or "Low".
    static std::string Quality();
    static void SetQuality(std::string_view quality);
    /// "On" or "Off".
    static std::string Shadows();
    static void SetShadows(std::string_view onOff);
    /// "On" or "Off".
    static std::string Grass();
    static void SetGrass(std::string_view onOff);
    /// Stored as the text "On" or "Off"; true only for exactly "On".
    static bool ColorGrading();
    static void SetColorGrading(bool on);
    /// Stored as the text "On" or "Off"; true only for exactly "On".
    static bool Bloom();
    static void SetBloom(bool on);
    /// Master volume 0 … 1.
    static float Audio();
    static void SetAudio(float volume);
    static float Sensitivity();
    static void SetSensitivity(float sensitivity);
    /// Render-resolution divisor of the native screen size.
    static float Resolution();
    static void SetResolution(float divisor);
    /// Steering method: 0 buttons, 1 tilt, 2 steering wheel.
    static int Controller();
    static void SetController(int method);
    /// "Auto"; any other text selects the manual gearbox.
    static std::string Gear();
    static void SetGear(std::string_view gearbox);
    /// Driving camera mode.
    static int Camera();
    static void SetCamera(int mode);
    /// The autopilot plays the job loop in a window (stored as "On" or "Off").
    static bool Autodrive();
    static void SetAutodrive(bool on);
    /// Condition of the job's cargo, 1 = intact.
    static float TrailerDamage();
    static void SetTrailerDamage(float condition);
    /// Ads enabled; nothing in the game turns this off.
    static bool member();
    static void SetMember(bool enabled);

    // Per-truck values: each belongs to the truck named by CurrentTruck at the moment of the call.

    /// Truck condition, 1 = intact.
    static float TruckDamage();
    static void SetTruckDamage(float condition);
    /// Fuel level as a fraction of a full tank.
    static float Fuel();
    static void SetFuel(float level);
    /// Paint of the cab, a colour name.
    static std::string TruckTopColor();
    static void SetTruckTopColor(std::string_view colour);
    /// Paint of the chassis body, a colour name.
    static std::string TruckBottomColor();
    static void SetTruckBottomColor(std::string_view colour);
    /// Fitted bolt-on item numbers, 0 = none.
    static int TruckMiddleItem();
    static void SetTruckMiddleItem(int item);
    static int TruckBottomItem();
    static void SetTruckBottomItem(int item);
    static int TruckTopItem();
    static void SetTruckTopItem(int item);

    /// Experience needed for the next level: 200 × Level + 800. Not stored.
    static int XpToLevelUp();

    /// Ownership of trucks and trailers; both share one flag per catalogue name.
    static void SetTruckBought(std::string_view name);
    static bool GetTruckBought(std::string_view name);
    static void SetBoughtMiddleItem(std::string_view truck, int item);
    static bool GetBoughtMiddleItem(std::string_view truck, int item);
    static void SetBoughtBottomItem(std::string_view truck, int item);
    static bool GetBoughtBottomItem(std::string_view truck, int item);
    static void SetBoughtTopItem(std::string_view truck, int item);
    static bool GetBoughtTopItem(std::string_view truck, int item);

    /// The accepted job.
    class Job {
      public:
        Job() = delete;
        /// Catalogue name of the job's trailer, also its template's resource name.
        static std::string Name();
        static void SetName(std::string_view trailer);
        /// Non-zero while a job is accepted.
        static int JobID();
        static void SetJobID(int id);
        static std::string From();
        static void SetFrom(std::string_view city);
        static std::string To();
        static void SetTo(std::string_view city);
        /// Payment in euros.
        static float Reward();
        static void SetReward(float euros);
        /// Route length in kilometres.
        static int Km();
        static void SetKm(int km);
        /// Sky-clock ticks when the job was accepted.
        static std::int64_t Time();
        static void SetTime(std::int64_t ticks);
    };

    // Keys that components read and write directly in the plain store.

    static constexpr const char* kLang = "lang";
    static constexpr const char* kSteerX = "steerx";
    static constexpr const char* kSteerY = "steery";
    static constexpr const char* kWidth = "width";
    static constexpr const char* kHeight = "height";
    static constexpr const char* kIeWrn = "IeWrn";
    static constexpr const char* kVoted = "Voted";
    static constexpr const char* kIsQualitySet = "IsQualitySet";
    static constexpr const char* kIsQualitySet1 = "IsQualitySet1";
    static constexpr const char* kQlty = "qlty";
    static constexpr const char* kMusic = "music";
    static constexpr const char* kOnTheRoadDone = "ondsad3k3kk3xylcn";
    static constexpr const char* kEnthusiasticDone = "ask3xx45abdkl";
    static constexpr const char* kWorkaholicDone = "asds323fftgyaner";
    static constexpr const char* kNewbieDriverDone = "r2rkzasd23kbardak";
    static constexpr const char* kTravelerDone = "asd223l23llosmn2saetr";
    static constexpr const char* kKingOfTheRoadsDone = "asd23asmtnssmmskx34";
    static constexpr const char* kBeginnerDone = "23mmasdm23bergksadse";
    static constexpr const char* kTruckerDone = "eldifsadm3m4mdsfm";
    static constexpr const char* kExpertDone = "oyna52ma34bilader";
    static constexpr const char* kBusinessmanDone = "isi423cnebak";
    static constexpr const char* kWealthyDone = "hadihadi233";
    static constexpr const char* kTruckStackerDone = "trnasdbaoogn2sd";
    static constexpr const char* kTrailerStackerDone = "tra3xnasdbaoogn2sd";
    /// A count of accidents, not a flag.
    static constexpr const char* kAccidentCount = "asdasakazaasdasdk3tim";
    static constexpr const char* kCarelessDriverDone = "ahgjh33d4xgjgr4f";
    static constexpr const char* kRecklessDriverDone = "ahgjh33d4xgjgr4f211";
    static constexpr const char* kClumsyDriverDone = "ahgjh33d4xgjgr4f21134xs";

    // The property table: one row per stored property, used by the getters and the profile dump.

    enum class Store { Plain, Obscured };
    struct Property {
        /// "Money", "Fuel", "Job.Reward" …
        std::string_view name;
        /// The storage key; for a per-truck property the prefix the truck name is appended to.
        std::string_view key;
        Store store;
        /// What a read returns while the key was never written; its type is the type a read gives.
        platform::PrefValue defaultValue;
        bool perTruck;
        /// A bool kept in the plain store as the text "On" or "Off".
        bool onOffText;
    };
    /// Every stored property in declaration order, the job's last.
    static std::span<const Property> Properties();
    /// What a read of the property gives now (per-truck ones for the current truck).
    static platform::PrefValue Read(const Property& property);
    /// The property, ownership flag or flag name a stored key belongs to, e.g. "Money",
    /// "Fuel(Volvo)", "TruckBought(Renault)", "OnTheRoadDone"; empty when the key is unknown.
    static std::string DescribeKey(Store store, std::string_view key);
};

}  // namespace fw
