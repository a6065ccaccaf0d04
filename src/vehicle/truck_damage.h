#pragma once
// Collision wear, on the truck and on the job's trailer. The truck's instance lowers the truck's
// condition (the fill of "UI/DashBoard/TruckDamage/Radial", stored as the truck's TruckDamage),
// wrecks the truck when it runs out and counts accidents for the three careless-driving
// achievements; the trailer's instance lowers the cargo's condition. Contacts with the road's
// layer wear nothing, and after any contact the next one counts only 3 s later.

#include <functional>
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/task.h"

namespace fw::platform {
class Engine;
class Image;
}  // namespace fw::platform

namespace fw {

class TruckDamage final : public platform::ComponentOf<TruckDamage> {
  public:
    /// The condition a contact must leave above for the truck to go on; at or below it is wrecked.
    static constexpr float kWreckLimit = 0.05f;
    /// Contact speed (m/s) that costs the whole truck / the whole cargo.
    static constexpr float kTruckWear = 800, kCargoWear = 1000;
    /// Contacts up to this speed (m/s) leave the cargo as it is.
    static constexpr float kCargoShrug = 3;
    /// Below this condition the engine message warns once.
    static constexpr float kEngineWarning = 0.3f;
    /// Seconds a contact keeps the next one from counting.
    static constexpr float kLatchSeconds = 3;
    /// Counted accidents that earn each achievement.
    static constexpr int kCareless = 10, kReckless = 50, kClumsy = 100;

    /// Reports one achievement at 100 % to the game services: its name (the services pick the
    /// platform's identifier for it) and the plain-store flag they set to 1 once it is reported.
    using AchievementReport =
        std::function<void(std::string_view achievement, std::string_view doneFlag)>;
    /// Hands the engine's game-services report in (content does, when it installs the game).
    static void SetAchievementReport(platform::Engine& engine, AchievementReport report);

    /// The truck-condition gauge; none on the trailer or without a dashboard.
    platform::Ref<platform::Image> damage;
    /// This instance belongs to the trailer: it wears the cargo.
    bool isTrailer = false;
    /// The wreck has been handled (once per truck object).
    bool isRescueShowing = false;
    /// The "Road" layer: contacts with it wear nothing.
    int layer = -1;
    /// A contact counts (cleared by a contact for kLatchSeconds).
    bool getDamage = true;
    /// The engine message has been shown (once per truck object).
    bool messageShown = false;
    /// Accidents counted so far, and whether they are still counted (an achievement is left).
    int accTimes = 0;
    bool checkAcc = true;

    /// The truck is wrecked: the repair button, the engine off, StartStop held back.
    void Wreck();
    /// "Engine needs to be repaired!" for 10 s, unless the wreck button is up.
    void ShowEngineMessage();

    void Start() override;
    void OnCollisionEnter(const platform::Collision& collision) override;
    void OnDisable() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

  private:
    void WearCargo(float speed);
    void WearTruck(float speed);
    void CountAccident();
    void Report(std::string_view achievement, std::string_view doneFlag);
    void StoreAccidents();
    platform::GameObject* GaugeSibling(std::string_view name) const;
    platform::Task Rearm();
    platform::Task HideAfter(platform::Ref<platform::GameObject> banner, float seconds);
    platform::Task RestoreJobLine();
    /// Accidents were counted since the last store: only then is the count written back.
    bool counted_ = false;
};

}  // namespace fw
