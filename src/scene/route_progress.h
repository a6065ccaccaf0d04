#pragma once
// The job's route in the main scene: the route object laid from the route pieces, the progress
// records of its measured pieces (saved with the drive and read back), the measuring tasks, the
// km-left labels and the progress bar.

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/task.h"

namespace fw::platform {
class Component;
class GameObject;
class Image;
class Text;
}  // namespace fw::platform

namespace fw {

/// Progress of one piece of the job's route.
struct NavPercentage {
    /// The piece's object name.
    std::string Name;
    /// Driven to at least 99 %.
    bool Completed = false;
    /// The piece's length when the record was made (misspelt "Length").
    float Lenght = 0;
};

class RouteProgress {
  public:
    /// Finds the km-left labels and the progress bar on the dashboard.
    void BindDashboard();
    /// Takes the progress text the profile saved; it stays what a save writes until it is read
    /// back into the records.
    void LoadSaved(std::string text);
    /// Forgets the saved progress (the job it belonged to was dropped).
    void DropSaved();

    /// Lays the job's route (`instantiate`), shown and measured when `setActive`; the measuring
    /// tasks run on `host` and follow `truck`, which is read at each step (a truck change is
    /// followed), so it must outlive them: the host's own reference does.
    void SetNavigation(platform::Component& host, const platform::Ref<platform::GameObject>& truck,
                       bool instantiate, bool setActive);
    /// Ends the route of a finished or cancelled job.
    void FinishJob(platform::Component& host);
    /// The route's total length and the saved progress, one second after the route is shown; then
    /// starts CalculateLeftLength on `host`.
    platform::Task CalculateNavigationLength(platform::Component& host,
                                             const platform::Ref<platform::GameObject>& truck);
    /// Measures the progress every three seconds while the trailer is coupled.
    platform::Task CalculateLeftLength(const platform::Ref<platform::GameObject>& truck);

    /// What a save writes: the saved text until it is read back, the records after.
    std::string SaveText() const;
    /// The saved progress text of `records` ("Name:True:12.5|…"), lengths in the invariant
    /// notation.
    static std::string NavPercentageText(const std::vector<NavPercentage>& records);
    /// The records of a saved progress text; parts with fewer than three fields are skipped, and a
    /// length reads in the invariant notation or else the device's (older saves), else as 0.
    static std::vector<NavPercentage> ParseNavPercentage(std::string_view text);

    /// The cabin camera is active: the km text goes to the cabin label.
    void SetInside(bool inside) { isInside_ = inside; }
    bool isInside() const { return isInside_; }

    platform::GameObject* navPath() const;
    const std::string& savedPercentage() const { return savedPercentage_; }
    const std::vector<NavPercentage>& records() const { return navperc_; }
    bool calculating() const { return calculatePerc_; }
    float totalKm() const { return percTotalKm_; }
    float totalLength() const { return totalLength_; }
    float finishedLength() const { return finishedLength_; }
    float percent() const { return percent_; }
    platform::Text* kmLeft() const;
    platform::Text* kmLeftInside() const;
    platform::Image* bar() const;

  private:
    platform::Ref<platform::GameObject> navPath_;
    std::string savedPercentage_;
    /// The saved progress has not yet been read back into the records: a save keeps the text.
    bool restorePending_ = false;
    std::vector<NavPercentage> navperc_;
    /// The progress task may run.
    bool calculatePerc_ = false;
    /// Job distance in km, for the km-left text.
    float percTotalKm_ = 0;
    float totalLength_ = 0;
    float finishedLength_ = 0;
    /// 0 … 100.
    float percent_ = 0;
    platform::Ref<platform::Text> kmLeft_, kmLeftInside_;
    bool isInside_ = false;
    platform::Ref<platform::Image> bar_;
    platform::TaskHandle leftLengthTask_;
};

}  // namespace fw
