// The host bridge: what each operation answers in test mode, with a host activity and without
// one, and that there is always a live bridge for the running scene.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/core/application.h"
#include "platform/host/host_activity.h"
#include "services/bridge_settings.h"
#include "services/constant.h"
#include "services_fixture.h"

namespace fw {
namespace {

using ConstantTest = test::ServicesTest;

// One reading of the bridge's five getters, so that a test can ask once and then compare the
// values one by one.
struct Answers {
    std::string channel;
    int age;
    bool reward;
    int status;
    bool adProj;
};

Answers AskAll(Constant& c) {
    // Braces evaluate from left to right, so the getters are called in this order, and it has to
    // match the order of the fields above.
    return {c.getChannel(), c.getAge(), c.getReward(), c.getStatus(), c.getAdProj()};
}

TEST_F(ConstantTest, TestModeAnswersFixedValuesAndNeverCallsTheHost) {
    // The host and the stored field both hold a channel, and a different one each. The answer
    // "none" therefore proves that test mode ignores the two of them.
    host->SetAnswer("getChannel", std::string("oppo"));
    Constant& c = Constant::instance();
    c.isTest = true;
    c.sChannel = "vivo";
    const Answers a = AskAll(c);
    EXPECT_EQ(a.channel, "none");
    EXPECT_EQ(a.age, 18);
    EXPECT_FALSE(a.reward);
    EXPECT_EQ(a.status, 0);
    EXPECT_FALSE(a.adProj);
    c.changeState(2);
    c.moreGame();
    c.showTip("hi");
    // Checked before exit, which is the one operation here that does something in test mode: it
    // asks the app to quit.
    EXPECT_TRUE(host->calls().empty());
    c.exit();
    EXPECT_TRUE(engine.app().quitRequested()) << "test mode quits the app itself";
}

TEST_F(ConstantTest, WithAHostEveryGetterAsksAndKeepsTheAnswer) {
    host->SetAnswer("getChannel", std::string("vivo"));
    host->SetAnswer("getAge", 12);
    host->SetAnswer("getReward", false);
    host->SetAnswer("getStatus", 3);
    host->SetAnswer("getAdProj", false);
    Constant& c = Constant::instance();
    const Answers a = AskAll(c);
    EXPECT_EQ(a.channel, "vivo");
    EXPECT_EQ(a.age, 12);
    EXPECT_FALSE(a.reward);
    EXPECT_EQ(a.status, 3);
    EXPECT_FALSE(a.adProj);
    // Every getter also writes the host's answer into its field. Those fields are what the bridge
    // falls back on when a later call gets no answer.
    EXPECT_EQ(c.sChannel, "vivo");
    EXPECT_EQ(c.nAge, 12);
    EXPECT_FALSE(c.bReward);
    EXPECT_EQ(c.nStatus, 3);
    EXPECT_FALSE(c.bAdProj);
    EXPECT_EQ(LoggedWith({"getAge 12"}), 1) << "each operation logs its value";
}

// Covers two ways of failing. The channel was answered once, so "hw" stays; the age never had a
// valid answer, so its initial 8 is returned and the text "twelve" leaves no trace.
TEST_F(ConstantTest, AHostThatCannotAnswerLeavesTheLastAnswer) {
    host->SetAnswer("getChannel", std::string("hw"));
    Constant& c = Constant::instance();
    ASSERT_EQ(c.getChannel(), "hw");
    host->ClearAnswer("getChannel");
    host->SetAnswer("getAge", std::string("twelve"));  // wrong return type: the call fails
    EXPECT_EQ(c.getChannel(), "hw");
    EXPECT_EQ(c.getAge(), 8);
    EXPECT_EQ(LoggedWith({"getChannel", "did not answer"}), 1);
}

TEST_F(ConstantTest, WithoutAHostActivityTheStoredValuesAnswerAndNothingIsCalled) {
    UseDesktopHost({.channel = "overseas", .age = 15, .testMode = false});
    Constant& c = Constant::instance();
    EXPECT_EQ(c.getChannel(), "overseas");
    EXPECT_EQ(c.getAge(), 15);
    EXPECT_TRUE(c.getReward());
    // The getter reads the field on every call, so a value written later takes effect at once.
    c.sChannel = "hw";
    EXPECT_EQ(c.getChannel(), "hw");
    // On Android the host ends the app; without one there, exit does nothing.
    engine.app().platform = platform::PlatformKind::Android;
    c.exit();
    EXPECT_FALSE(engine.app().quitRequested());
    // The desktop has no host to ask: the game ends itself, through the quit handlers.
    engine.app().platform = platform::PlatformKind::Desktop;
    c.exit();
    EXPECT_TRUE(engine.app().quitRequested());
}

TEST_F(ConstantTest, StatesAndPagesReachTheHost) {
    Constant& c = Constant::instance();
    c.changeState(4);
    c.exit();
    c.moreGame();
    c.clickYS();
    c.showTip("Saved");
    ASSERT_EQ(host->calls().size(), 5u);
    EXPECT_EQ(host->calls()[0].method, "changeState");
    // Reading the argument as a fixed type also checks how it was passed: std::get throws if the
    // variant holds another type.
    EXPECT_EQ(std::get<int>(host->calls()[0].argument), 4);
    EXPECT_EQ(host->calls()[4].method, "showTip");
    EXPECT_EQ(std::get<std::string>(host->calls()[4].argument), "Saved");
    EXPECT_FALSE(engine.app().quitRequested()) << "the host decides how to exit";
}

TEST_F(ConstantTest, AndroidJniCallsOnlyTheBridgesOwnArgumentlessMethods) {
    Constant& c = Constant::instance();
    // Of these six names two get through. "getChannel" and "openVideo" are real host methods
    // elsewhere but are not let through here, and neither is an unknown or empty name.
    for (const char* name : {"moreGame", "clickYS", "getChannel", "openVideo", "uninstall", ""})
        c.androidJni(name);
    ASSERT_EQ(host->calls().size(), 2u);
    EXPECT_EQ(host->calls()[0].method, "moreGame");
    EXPECT_EQ(host->calls()[1].method, "clickYS");
    c.isTest = true;
    c.androidJni("exit");
    // Still the two calls from before: in test mode a name is not passed on to the host.
    EXPECT_EQ(host->calls().size(), 2u);
}

TEST_F(ConstantTest, ASceneWithoutABridgeGetsOneAndASceneChangeNeverLeavesAStaleOne) {
    // This channel differs from those written in the scenes, so an answer of "hwedu" can come from
    // nothing but a newly made bridge.
    UseDesktopHost({.channel = "hwedu", .age = 8, .testMode = false});
    platform::SceneManager::Register("ConstantTest.A", [] {
        platform::NewObject("Bridge").AddComponent<Constant>().sChannel = "from A";
    });
    platform::SceneManager::Register("ConstantTest.B", [] {
        platform::NewObject("Bridge").AddComponent<Constant>().sChannel = "from B";
    });
    platform::SceneManager::Register("ConstantTest.Empty", [] {});

    // A scene change destroys the old scene's bridge, so instance() is asked again after each
    // load; a reference kept from before would point at a dead component.
    ASSERT_TRUE(engine.scenes().LoadSceneNow("ConstantTest.A"));
    EXPECT_EQ(Constant::instance().getChannel(), "from A");
    ASSERT_TRUE(engine.scenes().LoadSceneNow("ConstantTest.B"));
    EXPECT_EQ(Constant::instance().getChannel(), "from B");
    ASSERT_TRUE(engine.scenes().LoadSceneNow("ConstantTest.Empty"));
    EXPECT_EQ(Constant::instance().getChannel(), "hwedu")
        << "a bridge made with the build's settings";
}

// Environment variables belong to the whole process. They are removed in the destructor, which
// also runs after a failed assertion, so that later tests in the same program don't see them.
class DesktopEnvironmentTest : public test::ServicesTest {
  protected:
    ~DesktopEnvironmentTest() override {
        unsetenv("FIFTHWHEEL_CHANNEL");
        unsetenv("FIFTHWHEEL_AGE");
        unsetenv("FIFTHWHEEL_TEST_MODE");
    }
};

TEST_F(DesktopEnvironmentTest, SettingsComeFromTheEnvironmentAndBadValuesAreLogged) {
    // Counts on none of the three variables being set in the shell that starts the tests, since it
    // expects the built-in defaults.
    const BridgeSettings plain = BridgeSettings::FromEnvironment();
    EXPECT_EQ(plain.channel, "none");
    EXPECT_EQ(plain.age, 8);
    EXPECT_FALSE(plain.testMode);

    setenv("FIFTHWHEEL_CHANNEL", "overseas", 1);
    setenv("FIFTHWHEEL_AGE", "12", 1);
    setenv("FIFTHWHEEL_TEST_MODE", "yes", 1);
    const BridgeSettings set = BridgeSettings::FromEnvironment();
    EXPECT_EQ(set.channel, "overseas");
    EXPECT_EQ(set.age, 12);
    EXPECT_TRUE(set.testMode);
    EXPECT_EQ(LoggedWith({"host: desktop", "\"overseas\"", "age 12", "test mode ON"}), 1);

    // A bad value falls back to the default and not to the last good one: after 12, an age of -4
    // gives 8. The two bad values are reported in separate log lines.
    setenv("FIFTHWHEEL_AGE", "-4", 1);
    setenv("FIFTHWHEEL_TEST_MODE", "maybe", 1);
    const BridgeSettings bad = BridgeSettings::FromEnvironment();
    EXPECT_EQ(bad.age, 8);
    EXPECT_FALSE(bad.testMode);
    EXPECT_EQ(LoggedWith({"FIFTHWHEEL_AGE", "-4"}), 1);
    EXPECT_EQ(LoggedWith({"FIFTHWHEEL_TEST_MODE", "maybe"}), 1);
}

TEST_F(DesktopEnvironmentTest, TheDesktopBridgeAnswersTheEnvironmentsValuesWithoutCallingAHost) {
    setenv("FIFTHWHEEL_CHANNEL", "hw", 1);
    setenv("FIFTHWHEEL_AGE", "16", 1);
    InstallDesktopBridge(engine);
    // The desktop bridge takes the place of the scripted host this pointer referred to, so it is
    // cleared and can't be used by accident.
    host = nullptr;
    ASSERT_NE(platform::HostActivityOf(engine), nullptr);
    // An activity object exists even on the desktop; it just reports that there is no host behind
    // it, and that is what the bridge goes by.
    EXPECT_FALSE(platform::HostActivityOf(engine)->present());
    Constant& c = Constant::instance();
    EXPECT_EQ(c.getChannel(), "hw");
    EXPECT_EQ(c.getAge(), 16);
    EXPECT_FALSE(c.isTest);
    c.changeState(1);
    c.showTip("hi");
    // A call tried without a host would leave a warning, so an empty list shows that changeState
    // and showTip stopped before trying.
    EXPECT_TRUE(warnings.empty()) << "no call is tried without a host activity";
}

TEST_F(ConstantTest, TestModeIsLoggedWhenABridgeStartsWithIt) {
    // Set before the bridge is made, because the setting is read when the component starts.
    SetTestMode(true);
    platform::NewObject("Bridge").AddComponent<Constant>();
    EXPECT_TRUE(Constant::instance().isTest);
    // A count of one also shows that instance() found this bridge; a second one made on the spot
    // would have logged the line again.
    EXPECT_EQ(LoggedWith({"test mode is on"}), 1);
}

}  // namespace
}  // namespace fw
