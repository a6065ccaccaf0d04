#pragma once
// The company page of the job board ("UI/SettingsPanel/Navigation/Company"): the player's name,
// level and experience, the trucks and trailers owned out of the catalogue's, the jobs done, the
// money earned and spent and the distance driven. Filled from the profile each time the page is
// shown; it keeps nothing.

#include <string>
#include <string_view>

#include "platform/core/component.h"

namespace fw {

class CompanyStats final : public platform::ComponentOf<CompanyStats> {
  public:
    /// Widest name the pages show, in columns: a Chinese character takes two, a letter one.
    static constexpr int kNameColumns = 24;

    void OnEnable() override;

    /// A stored player name as the pages show it: on one line, without surrounding blanks, at
    /// most kNameColumns wide, "Guest" when nothing is left.
    static std::string ShownName(std::string_view stored);
    /// The level the pages show and measure experience at: a stored level below 1 counts as 1,
    /// so the experience needed is never 0 or negative.
    static int ShownLevel();

  private:
    bool reportedMissing_ = false;
    bool reportedLevel_ = false;
};

}  // namespace fw
