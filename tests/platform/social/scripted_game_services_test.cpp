// The scripted game services answer as told, a frame after the call: sign-in that fails or
// succeeds, reports refused while signed out, each view's scores cut to the rows asked for, and
// the profiles asked for. The engine holds one set of services and delivers their answers.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/social/scripted_game_services.h"

namespace fw::platform {
namespace {

// The engine takes ownership of the scripted services, while the fixture keeps a raw pointer to
// the same object, so that tests can script answers that reach callbacks through the engine.
class ScriptedGameServicesTest : public ::testing::Test {
  protected:
    ScriptedGameServicesTest() {
        auto made = std::make_unique<ScriptedGameServices>();
        // The pointer has to be taken before the move, which leaves `made` empty.
        services = made.get();
        InstallGameServices(engine, std::move(made));
    }
    // Answers asked for before this step are delivered during it, so tests call this between a
    // request and the check of its answer.
    void Frame() { engine.Step(1.f / 60); }

    Engine engine;
    ScriptedGameServices* services;
};

TEST_F(ScriptedGameServicesTest, TheEngineHoldsOneSetAndAnswersInTheNextFrame) {
    EXPECT_EQ(CurrentGameServices(), services);
    std::optional<bool> answer;
    services->ReportScore("km", 10, [&](bool ok) { answer = ok; });
    // The callback must not run inside ReportScore itself; callers may rely on the call returning
    // first.
    EXPECT_FALSE(answer.has_value());
    Frame();
    EXPECT_EQ(answer, true);

    auto replacement = std::make_unique<ScriptedGameServices>();
    ScriptedGameServices* second = replacement.get();
    InstallGameServices(engine, std::move(replacement));
    EXPECT_EQ(GameServicesOf(engine), second);
}

TEST_F(ScriptedGameServicesTest, SignedOutEveryReportFailsUntilASignInSucceeds) {
    services->SetSignedIn(false);
    EXPECT_EQ(services->PlayerId(), "");
    std::vector<bool> answers;
    // A refused report still gets its answer, in the same frame as the failed sign-in that follows
    // it, and in the order of the calls.
    services->ReportProgress("first", 100, [&](bool ok) { answers.push_back(ok); });
    services->SetSignInAnswer(false);
    services->SignIn([&](bool ok) { answers.push_back(ok); });
    Frame();
    EXPECT_FALSE(services->IsSignedIn());
    services->SetSignInAnswer(true);
    services->SignIn([&](bool ok) { answers.push_back(ok); });
    Frame();
    EXPECT_TRUE(services->IsSignedIn());
    services->ReportProgress("first", 100, [&](bool ok) { answers.push_back(ok); });
    Frame();
    EXPECT_EQ(answers, (std::vector<bool>{false, false, true, true}));
    // Both reports are counted, the refused one and the accepted one, so this counts calls and not
    // successes.
    EXPECT_EQ(services->ProgressCount("first"), 2);
    EXPECT_EQ(services->signInCalls(), 2);
}

TEST_F(ScriptedGameServicesTest, ScoresComeByViewCutToTheRowsAskedFor) {
    LeaderboardPage top{"km", {{"a", 900, 1}, {"b", 800, 2}, {"c", 700, 3}}, "c", {}};
    top.localUserScore = top.scores[2];
    services->SetScores("km", LeaderboardView::Top, top);
    services->SetScores("km", LeaderboardView::Me, {"km", {{"c", 700, 3}}, "c", top.scores[2]});
    std::vector<std::size_t> rows;
    std::vector<bool> answers;
    const auto keep = [&](bool ok, const LeaderboardPage& page) {
        answers.push_back(ok);
        rows.push_back(page.scores.size());
    };
    // Three rows cut to 2 give 2; the single row of the Me view stays 1 although 7 are allowed; a
    // board with no script fails with an empty page.
    services->LoadScores("km", LeaderboardView::Top, 2, keep);
    services->LoadScores("km", LeaderboardView::Me, 7, keep);
    services->LoadScores("laps", LeaderboardView::Top, 7, keep);
    Frame();
    EXPECT_EQ(answers, (std::vector<bool>{true, true, false}));
    EXPECT_EQ(rows, (std::vector<std::size_t>{2, 1, 0}));

    services->SetUsers({{"a", "Ann", nullptr}, {"b", "Ben", nullptr}});
    std::vector<std::string> names;
    // The unknown id "z" is left out of the answer and gets no placeholder, so one name comes back
    // for two ids.
    services->LoadUsers({"b", "z"}, [&](const std::vector<GameServicesUser>& users) {
        for (const auto& u : users) names.push_back(u.name);
    });
    Frame();
    EXPECT_EQ(names, (std::vector<std::string>{"Ben"}));
}

}  // namespace
}  // namespace fw::platform
