/*
 * Fills the labels of one page from the saved profile whenever the page is enabled. A local helper
 * finds each label by its path, writes the text and returns the label, or null when it is absent.
 * The static name and level functions clean up stored values before they are displayed, and the
 * cleaned level also selects the experience target, so both labels agree.
 */
#include "frontend/company_stats.h"

#include <algorithm>
#include <span>
#include <string>

#include <fmt/format.h>

#include "catalogue/market_catalogue.h"
#include "platform/base/log.h"
#include "platform/base/strings.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/store/prefs_store.h"
#include "platform/ui/ui.h"
#include "profile/localization_manager.h"
#include "profile/prefs.h"
#include "profile/ts_tools.h"

namespace fw {
namespace {

// Counts over the catalogue, not over the purchases, so a bought item that is no longer listed is
// left out and the count cannot exceed the total beside it.
int Owned(std::span<const MarketCatalogue::Entry> entries) {
    return static_cast<int>(std::count_if(entries.begin(), entries.end(), [](const auto& e) {
        return Prefs::GetTruckBought(e.name);
    }));
}

}  // namespace

void CompanyStats::OnEnable() {
    const auto set = [this](std::string_view path, std::string text) {
        platform::Transform* t = transform().Find(path);
        auto* label = t ? t->gameObject().GetComponent<platform::Text>() : nullptr;
        if (label) {
            label->text = std::move(text);
            return label;
        }
        // One flag serves all paths, so only the first missing label is logged, and later openings
        // of the page stay quiet.
        if (!reportedMissing_)
            platform::LogWarning("company page: no label \"{}\" under \"{}\"", path,
                                 gameObject().name());
        reportedMissing_ = true;
        return label;
    };

    const int level = ShownLevel();
    if (level != Prefs::Level() && !reportedLevel_) {
        platform::LogWarning("company page: the stored level {} counts as {}", Prefs::Level(),
                             level);
        reportedLevel_ = true;
    }
    const auto trucks = MarketCatalogue::Trucks();
    const auto trailers = MarketCatalogue::Trailers();

    // The player typed the name: it is shown as typed, never read as markup.
    if (platform::Text* name = set("Content/Name", ShownName(Prefs::Player())))
        name->richText = false;
    const std::string lang = platform::PlainPrefs::GetString(Prefs::kLang);
    // Under any other stored language these two labels keep the text they have, while the ones
    // below are still filled.
    if (lang == LocalizationManager::english || lang == LocalizationManager::chinese) {
        set("Content/Vals/TrucksVal", fmt::format("{}/{}", Owned(trucks), trucks.size()));
        set("Content/Vals/TrailersVal", fmt::format("{}/{}", Owned(trailers), trailers.size()));
    }
    set("Content/Vals/JobsVal", std::to_string(Prefs::CompetedJobs()));
    set("Content/Vals/MoneyEarnedVal", TsTools::MoneyStr(Prefs::MoneyEarnt()));
    set("Content/Vals/MoneySpentVal", TsTools::MoneyStr(Prefs::MoneySpent()));
    set("Content/Vals/DistanceDrivenVal",
        TsTools::NumberStr(static_cast<float>(Prefs::DistanceDriven())) + " KM");
    set("Content/Xp", fmt::format("{} / {} XP", Prefs::Xp(), TsTools::XpToLevelUp(level)));
    set("Content/Lvl", fmt::format("Lvl {}", level));
}

std::string CompanyStats::ShownName(std::string_view stored) {
    // A line break or another control character would break the label's single line.
    std::string flat(stored);
    // The cast matters where char is signed: bytes of multi-byte characters would be negative
    // there, pass the test and be blanked.
    for (char& ch : flat)
        if (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7f) ch = ' ';
    const std::string name = platform::Trim(flat);
    // Cut before the first character that would pass the width, never inside a character.
    int columns = 0;
    std::size_t end = 0;
    while (end < name.size()) {
        const auto lead = static_cast<unsigned char>(name[end]);
        // The lead byte gives the length of the UTF-8 sequence, and the mask below keeps its
        // payload bits. For "é", bytes C3 A9, the length is 2, the payload 3, and the code (3 <<
        // 6) | 0x29 = 0xE9.
        const std::size_t bytes = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        // A sequence cut short at the end of the string must not be read past it.
        const std::size_t size = std::min(bytes, name.size() - end);
        char32_t code = bytes == 1 ? lead : lead & (0x7F >> bytes);
        for (std::size_t k = 1; k < size; ++k)
            code = (code << 6) | (static_cast<unsigned char>(name[end + k]) & 0x3F);
        // CJK and the other wide scripts start at U+2E80.
        columns += code >= 0x2E80 ? 2 : 1;
        // Leaves before the end moves on, so the character that overflows is dropped whole: twelve
        // Chinese characters fill 24 columns, and a thirteenth would make 26.
        if (columns > kNameColumns) break;
        end += size;
    }
    // The cut can fall just after a space, so the name is trimmed a second time.
    const std::string shown = platform::Trim(std::string_view(name).substr(0, end));
    return shown.empty() ? "Guest" : shown;
}

int CompanyStats::ShownLevel() {
    return TsTools::PlayingLevel(Prefs::Level());
}

}  // namespace fw
