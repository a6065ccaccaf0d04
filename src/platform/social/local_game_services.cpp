/*
 * Answers the social calls on the device itself, from a score and progress table and a catalogue
 * supplied through the settings. Reports are checked against the catalogue, handed to the table at
 * once, and only their result is queued with Post for the next delivery. Loads work the same way:
 * the page or the user list is complete before it is queued, so a later change does not alter it.
 * The two Show methods queue nothing; they turn the catalogue and the table into rows and open the
 * screen directly.
 */
#include "platform/social/local_game_services.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <fmt/format.h>

#include "platform/base/log.h"
#include "platform/base/strings.h"
#include "platform/social/game_services_screen.h"

namespace fw::platform {
namespace {

// At most `limit` code points of UTF-8 `text`, never splitting one.
std::string CutName(const std::string& text, int limit) {
    int points = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Bytes of the form 10xxxxxx continue a code point, so only the first byte of each is
        // counted.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
        // Reached at the first byte of the code point after the last one allowed, so the cut falls
        // between two. With a limit of 2, "aéb" has 4 bytes, the third code point starts at index
        // 3, and "aé" is returned.
        if (points++ == limit) return text.substr(0, i);
    }
    return text;
}

// The result points into `list` and is valid only as long as that list. The callers pass a
// temporary catalogue, so they compare the pointer with null and do not keep it.
template <typename T>
const T* ById(const std::vector<T>& list, std::string_view id) {
    auto it = std::find_if(list.begin(), list.end(), [&](const T& e) { return e.id == id; });
    return it == list.end() ? nullptr : &*it;
}

}  // namespace

LocalGameServices::LocalGameServices(LocalServicesSettings settings)
    : settings_(std::move(settings)) {}

LocalServicesCatalogue LocalGameServices::Catalogue() const {
    // Built anew on each call, so texts and lists can change between calls. Without a callback the
    // lists are empty, which refuses every report and load.
    return settings_.catalogue ? settings_.catalogue() : LocalServicesCatalogue{};
}

std::string LocalGameServices::PlayerName() const {
    std::string typed = settings_.playerName ? settings_.playerName() : std::string();
    // A line break or another control character would break a name's single line.
    for (char& ch : typed)
        if (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7f) ch = ' ';
    // Trimming comes after the replacement, so a name made only of line breaks or tabs counts as
    // blank and becomes kUnnamed.
    std::string name = Trim(typed);
    return name.empty() ? std::string(kUnnamed) : CutName(name, kNameLimit);
}

void LocalGameServices::SignIn(Answer done) {
    // There is nobody to ask, so the answer is always true, but it still waits for the next
    // delivery like the others.
    Post([done = std::move(done)] {
        if (done) done(true);
    });
}

void LocalGameServices::ReportScore(std::string_view leaderboardId, std::int64_t score,
                                    Answer done) {
    bool ok = false;
    // The table is reached only after both checks, and its own verdict then becomes the answer.
    // Zero is a valid score.
    if (!ById(Catalogue().leaderboards, leaderboardId))
        LogWarning("Game services: no leaderboard '{}'; the score {} is refused", leaderboardId,
                   score);
    else if (score < 0)
        LogWarning("Game services: the score {} for '{}' is refused", score, leaderboardId);
    else
        ok = table_.SubmitScore(leaderboardId, score);
    Post([done = std::move(done), ok] {
        if (done) done(ok);
    });
}

void LocalGameServices::ReportProgress(std::string_view achievementId, double percent,
                                       Answer done) {
    bool ok = false;
    // NaN needs its own test because every comparison with it is false, so a range check would not
    // reliably catch it.
    if (!ById(Catalogue().achievements, achievementId))
        LogWarning("Game services: no achievement '{}'; its progress is refused", achievementId);
    else if (std::isnan(percent))
        LogWarning("Game services: the progress of '{}' is not a number", achievementId);
    else
        ok = table_.SubmitProgress(achievementId, percent);
    Post([done = std::move(done), ok] {
        if (done) done(ok);
    });
}

void LocalGameServices::LoadScores(std::string_view leaderboardId, LeaderboardView /*view*/,
                                   int maxRows, ScoresAnswer done) {
    // The ids are filled in first, so even a failed answer says which leaderboard was asked for.
    LeaderboardPage page;
    page.leaderboardId = std::string(leaderboardId);
    page.localUserId = settings_.playerId;
    const bool known = ById(Catalogue().leaderboards, leaderboardId) != nullptr;
    if (!known) LogWarning("Game services: no leaderboard '{}' to load", leaderboardId);
    // The player is the only one on this device: both views are their own row.
    if (known)
        if (const auto best = table_.BestScore(leaderboardId)) {
            // Set whatever `maxRows` is: with 0 the page has no rows but still carries the
            // player's best. A known leaderboard without a score answers true with an empty page.
            page.localUserScore = LeaderboardScore{settings_.playerId, *best, 1};
            if (maxRows > 0) page.scores.push_back(*page.localUserScore);
        }
    Post([done = std::move(done), known, page = std::move(page)] {
        if (done) done(known, page);
    });
}

void LocalGameServices::LoadUsers(const std::vector<std::string>& userIds, UsersAnswer done) {
    std::vector<GameServicesUser> users;
    // The player is the only profile here. Asking for their id twice still gives one entry, and a
    // list without it gives an empty answer.
    if (std::find(userIds.begin(), userIds.end(), settings_.playerId) != userIds.end())
        users.push_back({settings_.playerId, PlayerName(), nullptr});
    Post([done = std::move(done), users = std::move(users)] {
        if (done) done(users);
    });
}

void LocalGameServices::ShowAchievementsUI() {
    Engine* engine = Engine::CurrentOrNull();
    if (!engine) {
        LogWarning("Game services: no running scene to show the achievements in");
        return;
    }
    // One copy serves the whole screen, so the rows, the count and the texts come from the same
    // catalogue.
    const LocalServicesCatalogue catalogue = Catalogue();
    std::vector<SocialTable::Progress> stored = table_.Achievements();
    GameServicesScreen::Content content;
    content.title = catalogue.achievementsTitle;
    content.close = catalogue.close;
    int unlocked = 0;
    // The catalogue decides which rows appear and in what order. Stored progress for an id it does
    // not list is ignored, and an achievement with nothing stored counts as 0 percent.
    for (const LocalAchievement& a : catalogue.achievements) {
        const SocialTable::Progress* p = nullptr;
        for (const auto& s : stored)
            if (s.achievementId == a.id) p = &s;
        const double percent = p ? p->percent : 0;
        const bool done = percent >= 100;
        unlocked += done ? 1 : 0;
        // The percentage added below is rounded down, so 99.6 shows as 99 and a locked row never
        // claims 100%.
        std::string status = done ? catalogue.unlocked : catalogue.locked;
        // Progress short of the goal is worth showing: it says how far there is to go.
        if (!done && percent > 0) status = fmt::format("{} · {}%", status, std::floor(percent));
        content.rows.push_back({a.id, a.title, a.description, std::move(status), done});
    }
    // Counts listed achievements only: 3 unlocked out of 10 reads "3 / 10".
    content.subtitle = fmt::format("{} / {}", unlocked, catalogue.achievements.size());
    GameServicesScreen::Open(engine->scene(), content);
}

void LocalGameServices::ShowLeaderboardUI() {
    Engine* engine = Engine::CurrentOrNull();
    if (!engine) {
        LogWarning("Game services: no running scene to show the leaderboards in");
        return;
    }
    const LocalServicesCatalogue catalogue = Catalogue();
    GameServicesScreen::Content content;
    content.title = catalogue.leaderboardTitle;
    content.subtitle = PlayerName();
    content.close = catalogue.close;
    // One row per leaderboard. Without a score the row is dim, has no detail line and shows the
    // noScore text; with one, formatScore writes the value, or plain digits do if it is empty.
    for (const LocalLeaderboard& board : catalogue.leaderboards) {
        const auto best = table_.BestScore(board.id);
        std::string status = catalogue.noScore;
        if (best) status = board.formatScore ? board.formatScore(*best) : fmt::format("{}", *best);
        // The player's own row: their rank on this device and their best.
        content.rows.push_back({board.id, board.title,
                                best ? fmt::format("#1  {}", PlayerName()) : std::string(),
                                std::move(status), best.has_value()});
    }
    GameServicesScreen::Open(engine->scene(), content);
}

}  // namespace fw::platform
