/*
 * Plays a game service from prepared answers and records what was reported to it. The outcome of
 * each call is fixed when the call is made and queued with Post, so changing the script afterwards
 * affects later calls only. Reports and score loads fail while signedIn_ is false, and a sign-in
 * sets it on delivery, not in the call.
 */
#include "platform/social/scripted_game_services.h"

#include <algorithm>
#include <utility>

namespace fw::platform {

void ScriptedGameServices::SetScores(std::string leaderboardId, LeaderboardPage page) {
    // The first call copies and the second moves, so the order matters: moving first would leave
    // nothing for the other view.
    SetScores(leaderboardId, LeaderboardView::Top, page);
    SetScores(std::move(leaderboardId), LeaderboardView::Me, std::move(page));
}

void ScriptedGameServices::SetScores(std::string leaderboardId, LeaderboardView view,
                                     LeaderboardPage page) {
    // The comparison is the index: 0 holds the Top pages, 1 the Me pages. Setting the same id and
    // view again replaces the page.
    pages_[view == LeaderboardView::Me][std::move(leaderboardId)] = std::move(page);
}

bool ScriptedGameServices::AnswerFor(std::string_view id) const {
    // Being signed out overrides the script. Otherwise an answer set for this id wins over the
    // general reportAnswer_.
    if (!signedIn_) return false;
    auto it = answers_.find(id);
    return it == answers_.end() ? reportAnswer_ : it->second;
}

void ScriptedGameServices::SignIn(Answer done) {
    ++signInCalls_;
    const bool success = signInAnswer_;
    Post([this, success, done = std::move(done)] {
        // A report made right after SignIn, before the delivery, is therefore still refused.
        if (success) signedIn_ = true;
        if (done) done(success);
    });
}

void ScriptedGameServices::ReportScore(std::string_view leaderboardId, std::int64_t score,
                                       Answer done) {
    // Recorded before the answer is worked out, so refused reports are kept too.
    scoreReports_.push_back({std::string(leaderboardId), score});
    Post([ok = AnswerFor(leaderboardId), done = std::move(done)] {
        if (done) done(ok);
    });
}

void ScriptedGameServices::ReportProgress(std::string_view achievementId, double percent,
                                          Answer done) {
    progressReports_.push_back({std::string(achievementId), percent});
    Post([ok = AnswerFor(achievementId), done = std::move(done)] {
        if (done) done(ok);
    });
}

void ScriptedGameServices::LoadScores(std::string_view leaderboardId, LeaderboardView view,
                                      int maxRows, ScoresAnswer done) {
    const auto& pages = pages_[view == LeaderboardView::Me];
    auto it = pages.find(leaderboardId);
    const bool ok = signedIn_ && it != pages.end();
    // The stored page is copied, so the cut below does not shorten it for later loads. A failed
    // load answers with just the id.
    LeaderboardPage page = ok ? it->second : LeaderboardPage{std::string(leaderboardId)};
    // Keeps the first rows: 10 stored and `maxRows` 3 leave 3. A negative value means no cut.
    if (maxRows >= 0 && page.scores.size() > static_cast<std::size_t>(maxRows))
        page.scores.resize(static_cast<std::size_t>(maxRows));
    Post([ok, page = std::move(page), done = std::move(done)] {
        if (done) done(ok, page);
    });
}

void ScriptedGameServices::LoadUsers(const std::vector<std::string>& userIds, UsersAnswer done) {
    std::vector<GameServicesUser> found;
    // Walks the known users, so the answer follows their order, and an id requested twice does not
    // repeat a user.
    for (const GameServicesUser& user : users_)
        if (std::find(userIds.begin(), userIds.end(), user.id) != userIds.end())
            found.push_back(user);
    Post([found = std::move(found), done = std::move(done)] {
        if (done) done(found);
    });
}

int ScriptedGameServices::ProgressCount(std::string_view achievementId) const {
    // Counts every report for this id since the last ClearReports, whatever its percent or answer.
    return static_cast<int>(
        std::count_if(progressReports_.begin(), progressReports_.end(),
                      [&](const ProgressReport& r) { return r.achievementId == achievementId; }));
}

void ScriptedGameServices::ClearReports() {
    // Only the two report lists are emptied; the sign-in count, the sign-in state and the scripted
    // answers stay.
    scoreReports_.clear();
    progressReports_.clear();
}

}  // namespace fw::platform
