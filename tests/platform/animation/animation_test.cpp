/*
 * Plays animation clips on scene objects frame by frame and checks the poses, event times and log
 * lines that come out. A test builds a clip, hands it to an Animation or, inside a controller, to
 * an Animator, then steps the engine. A Hook on the same object receives the clip's events and the
 * fixture notes them with the game time since MarkStart. The expected numbers follow from sixty
 * frames a second: 15 frames are a quarter of a second, which takes a linear slide from 0 to 10 to
 * 2.5.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/animation/animation.h"
#include "platform/core/resources.h"
#include "platform/engine_fixture.h"
#include "platform/ui/ui_layout.h"

namespace fw::platform {
namespace {

using test::kFrame;

// 0 → 10 along x in one second, with an event a quarter of the way.
std::shared_ptr<const AnimationClip> Slide(Interpolation interpolation = Interpolation::Linear) {
    auto clip = std::make_shared<AnimationClip>("Slide");
    // The empty path binds the curve to the player's own object; a name would look for a child.
    clip->AddCurve("", AnimatedProperty::LocalPosition, {{0, {0, 0, 0}}, {1, {10, 0, 0}}},
                   interpolation);
    clip->AddEvent(0.25f, "Tick");
    return clip;
}

// One wiper cycle: out to 90 degrees and back to rest, as the game's blades sweep.
std::shared_ptr<const AnimationClip> WiperSweep() {
    auto clip = std::make_shared<AnimationClip>("WiperSweep", WrapMode::Loop);
    // The keys are eased pair by pair, out in 0.8 s and back in 0.8 s. The events sit on the very
    // first and last moment, so in a loop both fall on the seam, where EndFrame has to come before
    // the next StartFrame.
    clip->AddCurve("", AnimatedProperty::LocalEulerAngles,
                   {{0, {0, 0, 0}}, {0.8f, {0, 0, 90}}, {1.6f, {0, 0, 0}}}, Interpolation::Ease);
    clip->AddEvent(0, "StartFrame");
    clip->AddEvent(1.6f, "EndFrame");
    return clip;
}

// Angle in radians between a rotation and the one given in Euler degrees. A quaternion and its
// negative are the same rotation, hence the abs; the min keeps rounding above 1 from turning acos
// into NaN. For a quarter turn the dot is about 0.707 and the result about 1.571.
float AngleTo(const Quat& q, const Vec3& euler) {
    const float d = std::abs(glm::dot(q, Euler(euler)));
    return 2 * std::acos(std::min(1.f, d));
}

class AnimationTest : public test::EngineTest {
  protected:
    AnimationTest() { InstallAnimation(engine); }

    struct Heard {
        std::string method;
        double at;  // game seconds after the clip started
    };
    /// An object whose messages are written down with their time.
    test::Hook& Receiver(GameObject& object) {
        auto& hook = object.AddComponent<test::Hook>();
        hook.message = [this](test::Hook&, std::string_view method) {
            // Returning false tells the sender that no one handles the method, which is how a test
            // provokes the report about unheard events.
            if (method == "Nobody") return false;
            heard.push_back({std::string(method), engine.time().time - started});
            return true;
        };
        return hook;
    }
    // Call it in the same frame as the start of playback, so that the noted times count from the
    // clip's beginning.
    void MarkStart() { started = engine.time().time; }

    std::vector<Heard> heard;
    double started = 0;
};

TEST_F(AnimationTest, AClipMovesTheTransformOverTimeAndHoldsItsLastPose) {
    struct Case {
        Interpolation interpolation;
        float atQuarter, atHalf;
    };
    // Ease gives 3t² - 2t³ here: at a quarter that is 0.1875 - 0.03125 = 0.15625, at half it is
    // 0.5. Step keeps the earlier key until the next one is reached, so it stays at 0.
    const Case cases[] = {
        {Interpolation::Linear, 2.5f, 5.f},
        {Interpolation::Ease, 10 * 0.15625f, 5.f},
        {Interpolation::Step, 0.f, 0.f},
    };
    for (const Case& c : cases) {
        GameObject& panel = NewObject("Panel");
        // Away from both keys, so the check right after Play shows that the first pose is set
        // without waiting for a frame.
        panel.transform().SetLocalPosition({-50, 0, 0});
        Animation& anim = panel.AddComponent<Animation>();
        anim.AddClip(Slide(c.interpolation));
        ASSERT_TRUE(anim.Play());
        EXPECT_FLOAT_EQ(panel.transform().localPosition().x, 0.f);  // the first pose at once
        Frames(15);
        EXPECT_NEAR(panel.transform().localPosition().x, c.atQuarter, 1e-3f);
        Frames(15);
        EXPECT_NEAR(panel.transform().localPosition().x, c.atHalf, 1e-3f);
        EXPECT_TRUE(anim.IsPlaying("Slide"));
        // 70 frames in all, past the one-second end: the last pose stays although playback has
        // stopped.
        Frames(40);
        EXPECT_FLOAT_EQ(panel.transform().localPosition().x, 10.f);
        EXPECT_FALSE(anim.isPlaying());
        Destroy(&panel);
    }
}

TEST_F(AnimationTest, RotationKeysTurnFullCirclesAndLoop) {
    auto spin = std::make_shared<AnimationClip>("spin", WrapMode::Loop);
    // The angles themselves have to be interpolated. As quaternions 0 and 360 degrees are the same
    // rotation, and the wheel would stand still.
    spin->AddCurve("", AnimatedProperty::LocalEulerAngles, {{0, {0, 0, 0}}, {2, {0, 0, 360}}});
    GameObject& wheel = NewObject("FL");
    Animation& anim = wheel.AddComponent<Animation>();
    anim.AddClip(spin);
    anim.Play();
    // At 180 degrees a second the frames add up to 30, 90 and 150, so the angles are 90, 270 and
    // 450, the last being 90 in the second turn.
    for (const auto& [frames, angle] : {std::pair{30, 90.f}, {60, 270.f}, {60, 90.f}}) {
        Frames(frames);
        EXPECT_LT(AngleTo(wheel.transform().localRotation(), {0, 0, angle}), 1e-3f) << angle;
    }
    EXPECT_TRUE(anim.isPlaying());
}

TEST_F(AnimationTest, EventsArriveOncePerPassAtTheirTime) {
    struct Case {
        const char* what;
        WrapMode wrap;
        std::vector<std::pair<float, const char*>> events;
        float length;
        int frames;
        std::vector<std::pair<const char*, double>> expected;
    };
    // The frame counts end a little after the last expected event. 198 frames are 3.3 s, two
    // sweeps of 1.6 s and the start of a third. 156 frames are 2.6 s of ping-pong: Mid on the way
    // out at 0.5, Top at 1, Mid on the way back at 1.5, rest at 2 and Mid again at 2.5.
    const Case cases[] = {
        {"loop: the wiper's start and end of sweep",
         WrapMode::Loop,
         {{0.f, "StartFrame"}, {1.6f, "EndFrame"}},
         1.6f,
         198,
         {{"StartFrame", 0},
          {"EndFrame", 1.6},
          {"StartFrame", 1.6},
          {"EndFrame", 3.2},
          {"StartFrame", 3.2}}},
        {"ping-pong: inner events out and back, the turning point once",
         WrapMode::PingPong,
         {{0.5f, "Mid"}, {1.f, "Top"}},
         1.f,
         156,
         {{"Mid", 0.5}, {"Top", 1.0}, {"Mid", 1.5}, {"Mid", 2.5}}},
        {"once: the first and the last moment",
         WrapMode::Once,
         {{0.f, "Begin"}, {1.f, "End"}},
         1.f,
         120,
         {{"Begin", 0}, {"End", 1.0}}},
    };
    for (const Case& c : cases) {
        auto clip = std::make_shared<AnimationClip>("Clip", c.wrap);
        // The last key of the curve gives the clip its length, and with it the point where it
        // wraps or ends.
        clip->AddCurve("", AnimatedProperty::LocalScale, {{0, {1, 1, 1}}, {c.length, {2, 2, 2}}});
        for (const auto& [t, m] : c.events) clip->AddEvent(t, m);
        GameObject& o = NewObject(c.what);
        Receiver(o);
        Animation& anim = o.AddComponent<Animation>();
        anim.AddClip(clip);
        heard.clear();
        anim.Play();
        MarkStart();
        Frames(c.frames);
        // Has to hold before the loop, which uses one index for both lists.
        ASSERT_EQ(heard.size(), c.expected.size()) << c.what;
        for (std::size_t i = 0; i < heard.size(); ++i) {
            EXPECT_EQ(heard[i].method, c.expected[i].first) << c.what << " #" << i;
            // Sent in the frame that passes the event's time.
            EXPECT_GE(heard[i].at, c.expected[i].second - 1e-4) << c.what << " #" << i;
            EXPECT_LE(heard[i].at, c.expected[i].second + kFrame + 1e-4) << c.what << " #" << i;
        }
        Destroy(&o);
    }
}

TEST_F(AnimationTest, SpeedAndTheClockDecideHowFastPlaybackGoes) {
    struct Case {
        const char* what;
        float speed, timeScale;
        bool unscaled;
        float xAfterHalfASecond;
        std::size_t ticks;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Half a second of real time is 30 frames. At speed 2 the clip covers its full second and
    // reaches 10, passing the event once; where the clock or the speed stands still, x stays 0 and
    // no event is sent.
    const Case cases[] = {
        {"normal", 1, 1, false, 5, 1},
        {"speed 0 freezes", 0, 1, false, 0, 0},
        {"speed 2 runs twice as fast", 2, 1, false, 10, 1},
        {"a negative speed holds", -1, 1, false, 0, 0},
        {"a speed that is not a number holds", nan, 1, false, 0, 0},
        {"game time paused", 1, 0, false, 0, 0},
        {"real time runs through a pause", 1, 0, true, 5, 1},
    };
    for (const Case& c : cases) {
        engine.time().timeScale = c.timeScale;
        GameObject& o = NewObject(c.what);
        Receiver(o);
        Animation& anim = o.AddComponent<Animation>();
        anim.AddClip(Slide());
        anim.speed = c.speed;
        anim.unscaledTime = c.unscaled;
        heard.clear();
        anim.Play();
        Frames(30);
        EXPECT_NEAR(o.transform().localPosition().x, c.xAfterHalfASecond, 1e-3f) << c.what;
        EXPECT_EQ(heard.size(), c.ticks) << c.what;
        Destroy(&o);
    }
}

// The blade stops only at the end of a sweep: its EndFrame hides it, so nothing more is sent, and
// it starts again from rest when shown.
TEST_F(AnimationTest, AnAnimatorsEventCanHideItsObjectAndShowingRestartsIt) {
    GameObject& blade = NewObject("Wiper1");
    bool setOff = false;
    test::Hook& wiper = Receiver(blade);
    // Takes the place of the recorder set by Receiver. It still writes the message down, but may
    // also hide the object while the event is being delivered.
    wiper.message = [&](test::Hook& h, std::string_view method) {
        heard.push_back({std::string(method), engine.time().time - started});
        if (method == "EndFrame" && setOff) {
            h.gameObject().SetActive(false);
            setOff = false;
        }
        return true;
    };
    auto controller =
        std::make_shared<AnimatorController>(AnimatorController{"Wiper", WiperSweep()});
    Animator& animator = blade.AddComponent<Animator>();
    animator.speed = 0.7f;
    animator.SetController(controller);
    MarkStart();
    Frames(60);
    // Set one second in, in the middle of the sweep, so the hiding has to wait for the EndFrame.
    // The 210 frames in all are 3.5 s; a blade still running would have sent another StartFrame by
    // then, making three entries.
    setOff = true;
    Frames(150);  // the sweep ends at 1.6 / 0.7 ≈ 2.29 s
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[1].method, "EndFrame");
    EXPECT_NEAR(heard[1].at, 1.6 / 0.7, kFrame + 1e-4);
    EXPECT_FALSE(blade.activeSelf());
    EXPECT_LT(AngleTo(blade.transform().localRotation(), {0, 0, 0}), 0.01f);  // parked

    heard.clear();
    blade.SetActive(true);
    MarkStart();
    Frames(30);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].method, "StartFrame");
    // The animator's time counts clip seconds, so speed is in it: 0.5 s at 0.7 is 0.35. A blade
    // that went on from where it stopped would show more.
    EXPECT_NEAR(animator.time(), 30 * kFrame * 0.7f, 1e-3f);
}

TEST_F(AnimationTest, AControllerByNameRunsOnEveryWheelGivenIt) {
    Resources::RegisterAsset<AnimatorController>("Animators/spin", [] {
        auto clip = std::make_shared<AnimationClip>("spin", WrapMode::Loop);
        clip->AddCurve("", AnimatedProperty::LocalEulerAngles, {{0, {0, 0, 0}}, {1, {0, 0, 360}}});
        return std::make_shared<AnimatorController>(AnimatorController{"spin", clip});
    });
    GameObject& wheels = NewObject("Wheel Models");
    for (const char* name : {"FL", "RL"}) {
        Animator& a = NewObject(name, &wheels.transform()).AddComponent<Animator>();
        ASSERT_TRUE(a.SetController("Animators/spin"));
        // The name comes from the controller, not from the path it was loaded by.
        EXPECT_EQ(a.controllerName(), "spin");
    }
    // Copied before any frame has run, so the originals and the copies are at the same angle
    // later: 15 frames of a one-second turn are 90 degrees.
    GameObject& copy = Instantiate(wheels);
    Frames(15);
    for (GameObject* root : {&wheels, &copy})
        for (Transform* wheel : root->transform().children())
            EXPECT_LT(AngleTo(wheel->localRotation(), {0, 0, 90}), 1e-3f)
                << wheel->gameObject().Path();

    Animator& stray = NewObject("Stray").AddComponent<Animator>();
    // Asked twice, because a missing controller must fail each time but be logged once.
    EXPECT_FALSE(stray.SetController("Animators/nope"));
    EXPECT_FALSE(stray.SetController("Animators/nope"));
    EXPECT_EQ(LoggedWith({"no controller", "Animators/nope"}), 1);
    EXPECT_FALSE(stray.isPlaying());
}

TEST_F(AnimationTest, UiPanelsSlideByAnchoredPositionAndBadBindingsAreReportedOnce) {
    GameObject& ui = NewObject("UI");
    ui.AddComponent<Canvas>();
    RectTransform& panel = CreateUiObject(engine.scene(), "Autopark", &ui.transform());
    auto show = std::make_shared<AnimationClip>("Show");
    show->AddCurve("Autopark", AnimatedProperty::AnchoredPosition,
                   {{0, {0, -300, 0}}, {0.5f, {0, 40, 0}}}, Interpolation::Ease);
    show->AddCurve("Missing", AnimatedProperty::LocalScale, {{0, {1, 1, 1}}});
    show->AddCurve("", AnimatedProperty::SizeDelta, {{0, {10, 10, 0}}});  // the root has no rect
    Animation& anim = ui.AddComponent<Animation>();
    anim.AddClip(show);
    anim.Play();
    EXPECT_FLOAT_EQ(panel.anchoredPosition.y, -300.f);
    Frames(40);
    EXPECT_FLOAT_EQ(panel.anchoredPosition.y, 40.f);
    // Played again to show that the broken binding is not reported a second time.
    anim.Play();
    Frames(1);
    EXPECT_EQ(LoggedWith({"Show", "Missing", "no such child"}), 1);
    EXPECT_EQ(LoggedWith({"no RectTransform"}), 0);  // one report per player, the first problem
    // Sample sets the pose of a given moment without playing. 0.25 s is halfway, where easing also
    // gives a half: -300 + 0.5 * 340 = -130.
    EXPECT_TRUE(anim.Sample("Show", 0.25f));
    EXPECT_NEAR(panel.anchoredPosition.y, -130.f, 1e-3f);
    EXPECT_FALSE(anim.Play("Hide"));
    EXPECT_EQ(LoggedWith({"no clip", "Hide"}), 1);
}

TEST_F(AnimationTest, UnheardEventsAreReportedOnceAndAnEventMayDestroyItsObject) {
    auto clip = std::make_shared<AnimationClip>("Blink", WrapMode::Loop);
    // Both keys are equal, so nothing moves; the curve is there for its length, which makes the
    // loop half a second.
    clip->AddCurve("", AnimatedProperty::LocalScale, {{0, {1, 1, 1}}, {0.5f, {1, 1, 1}}});
    clip->AddEvent(0.1f, "Nobody");
    clip->AddEvent(0.2f, "Vanish");
    GameObject& lamp = NewObject("Lamp");
    test::Hook& hook = Receiver(lamp);
    hook.message = [&](test::Hook& h, std::string_view method) {
        // The size is read before the push, so 2 means that this is the third Vanish. After
        // Destroy the hook uses only the fixture's list, not the lamp.
        if (method == "Vanish" && heard.size() == 2) Destroy(&h.gameObject());
        if (method != "Nobody") heard.push_back({std::string(method), 0});
        return method != "Nobody";
    };
    Animation& anim = lamp.AddComponent<Animation>();
    anim.AddClip(clip);
    anim.Play();
    // Two seconds are four loops, so a lamp that survived would have sent a fourth Vanish at 1.7
    // s.
    Frames(120);
    EXPECT_EQ(LoggedWith({"Blink", "Lamp", "nothing handles", "Nobody"}), 1);
    EXPECT_EQ(heard.size(), 3u);  // the third Vanish destroyed the lamp
    EXPECT_EQ(Find("Lamp"), nullptr);
}

}  // namespace
}  // namespace fw::platform
