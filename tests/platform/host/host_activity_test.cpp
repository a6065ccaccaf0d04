// The host bridge: calls by name with typed answers, messages from the host to named scene
// objects (scheduled by the scripted host, or posted from another thread), and the desktop host,
// which has nothing to call.

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/core/scene.h"
#include "platform/engine_fixture.h"
#include "platform/host/host_activity.h"

namespace fw::platform {
namespace {

// Writes down the messages it gets; answers only "Ping".
class Receiver : public ComponentOf<Receiver> {
  public:
    // Holds the arguments of the Ping messages it took, in order of arrival. A refused message
    // leaves nothing here, so its size counts deliveries.
    std::vector<std::string> got;
    bool OnMessage(std::string_view method, std::string_view argument) override {
        // False means the message was not taken, which the host reports in the log as "not
        // handled".
        if (method != "Ping") return false;
        got.emplace_back(argument);
        return true;
    }
};

class HostActivityTest : public test::EngineTest {
  protected:
    HostActivityTest() {
        // The cast is valid because the object handed over here is a ScriptedHostActivity. A test
        // that installs another host should work through the reference it gets back and not
        // through this pointer.
        host = static_cast<ScriptedHostActivity*>(
            &InstallHostActivity(engine, std::make_unique<ScriptedHostActivity>()));
        receiver = &NewObject("Receiver").AddComponent<Receiver>();
    }
    ScriptedHostActivity* host = nullptr;
    Receiver* receiver = nullptr;
};

TEST_F(HostActivityTest, CallsAnswerWithTheirTypeAndAreWrittenDown) {
    host->SetAnswer("name", std::string("tablet"));
    host->SetAnswer("count", 3);
    host->SetAnswer("ready", true);
    EXPECT_EQ(host->CallText("name"), "tablet");
    EXPECT_EQ(host->CallInt("count", std::string("all")), 3);
    EXPECT_EQ(host->CallBool("ready", 7), true);
    // The answer set for "name" is text, so asking for an int yields no value rather than a
    // conversion.
    EXPECT_EQ(host->CallInt("name"), std::nullopt) << "another answer type fails the call";
    EXPECT_EQ(host->CallText("unknown"), std::nullopt);
    host->ClearAnswer("count");
    EXPECT_EQ(host->CallInt("count"), std::nullopt);
    // No answer was set for "open", yet a plain Call succeeds because it asks for none.
    EXPECT_TRUE(host->Call("open", 2));

    // Failed calls are written down too: three answered, "name" as an int, "unknown", "count"
    // after its answer was cleared, and "open" make seven.
    ASSERT_EQ(host->calls().size(), 7u);
    EXPECT_EQ(std::get<std::string>(host->calls()[1].argument), "all");
    EXPECT_EQ(Describe(host->calls()[1].argument), "\"all\"");
    EXPECT_EQ(Describe(host->calls()[2].argument), "7");
    // A call made without an argument describes as empty text, while a text argument keeps its
    // quotes.
    EXPECT_EQ(Describe(host->calls()[0].argument), "");
    EXPECT_EQ(host->CallCount("count"), 2);
    EXPECT_EQ(HostActivityOf(engine), host);
    EXPECT_EQ(CurrentHostActivity(), host);
}

TEST_F(HostActivityTest, ARepliedCallSendsItsMessagesAfterTheirFrames) {
    // The reply waits 2 frames and then sends 3 times, once a frame. The counts after each frame
    // are therefore 0, 0, 1, 2, 3 and then still 3.
    host->SetReply("open", {{"Receiver", "Ping", "open"}, 2, 3});
    host->Call("open");
    EXPECT_EQ(host->PendingMessages(), 3u);
    std::vector<std::size_t> heard;
    for (int frame = 0; frame < 6; ++frame) {
        Frames(1);
        heard.push_back(receiver->got.size());
    }
    EXPECT_EQ(heard, (std::vector<std::size_t>{0, 0, 1, 2, 3, 3}));
    EXPECT_EQ(host->PendingMessages(), 0u);

    // With the reply cleared, this "open" sends nothing, so the one new message is the "now"
    // scheduled by hand.
    host->ClearReply("open");
    host->Call("open");
    host->Schedule({"Receiver", "Ping", "now"});
    Frames(2);
    EXPECT_EQ(receiver->got, (std::vector<std::string>{"open", "open", "open", "now"}));
}

TEST_F(HostActivityTest, PostedMessagesArriveAtTheNextFrameAndStraysAreLogged) {
    // Joining before the checks makes sure all three posts are queued and that no other thread is
    // running when the received messages are read.
    std::thread([this] {
        host->PostMessage("Receiver", "Ping", "posted");
        host->PostMessage("Nobody", "Ping");
        host->PostMessage("Receiver", "Pong");
    }).join();
    EXPECT_TRUE(receiver->got.empty()) << "only the frame delivers";
    Frames(1);
    EXPECT_EQ(receiver->got, std::vector<std::string>{"posted"});
    EXPECT_EQ(LoggedWith({"host message Ping", "\"Nobody\"", "no such object"}), 1);
    EXPECT_EQ(LoggedWith({"host message Pong", "not handled", "\"Receiver\""}), 1);
}

TEST_F(HostActivityTest, TheDesktopHostHasNothingToCall) {
    // This takes the place of the scripted host that the fixture installed, so the engine's lookup
    // must now give the new one.
    HostActivity& desktop = InstallHostActivity(engine, std::make_unique<DesktopHostActivity>());
    EXPECT_EQ(HostActivityOf(engine), &desktop);
    EXPECT_FALSE(desktop.present());
    EXPECT_EQ(desktop.CallText("name"), std::nullopt);
    EXPECT_EQ(desktop.CallInt("count"), std::nullopt);
    EXPECT_EQ(desktop.CallBool("ready"), std::nullopt);
    EXPECT_FALSE(desktop.Call("open", std::string("x")));
    EXPECT_EQ(LoggedWith({"host call open(\"x\") with no host activity"}), 1);
    // Posting does not depend on present(): a host that answers no calls can still deliver to
    // scene objects on the next frame.
    desktop.PostMessage("Receiver", "Ping", "still");
    Frames(1);
    EXPECT_EQ(receiver->got.size(), 1u) << "the host's messages still arrive";
}

}  // namespace
}  // namespace fw::platform
