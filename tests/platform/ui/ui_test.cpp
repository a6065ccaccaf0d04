/*
 * Checks the UI system through its public interface: layout, canvas scaling, hit testing, and how
 * widgets react to mouse, fingers and code. The fixture builds one canvas under an object called
 * UI; tests place widgets around its centre, turn canvas points into screen pixels and hand those
 * to the engine's input. Input reaches the widgets when Frames() runs, so a test sets the input,
 * steps frames and then looks at the widgets and at what their listeners recorded. Setters and
 * layout fields act without a frame. The rich text parser and the image fill are tested without
 * the fixture.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <stdexcept>

#include "platform/core/application.h"
#include "platform/core/input.h"
#include "platform/engine_fixture.h"
#include "platform/ui/ui.h"

namespace fw::platform {
namespace {

using test::EngineTest;

// Compares within a thousandth of a unit because the rects come out of float arithmetic, such as a
// scale of 2/3, where exact comparison could fail on rounding.
void ExpectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 1e-3f);
    EXPECT_NEAR(r.y, y, 1e-3f);
    EXPECT_NEAR(r.width, w, 1e-3f);
    EXPECT_NEAR(r.height, h, 1e-3f);
}

// Two kinds of coordinates meet here: anchoredPosition counts from the canvas centre, while
// Screen() and the input helpers count from the bottom-left corner. At() turns the first into the
// second, so a widget at {300, -240} is pressed at At({300, -240}), canvas point (1260, 300). That
// holds for widgets directly under the root with centred anchors; under another parent its offset
// has to be added.
class UiTest : public EngineTest {
  protected:
    UiTest() {
        InstallUiSystem(engine);
        ui = &NewObject("UI");
        canvas = &ui->AddComponent<Canvas>();
    }

    // A null parent means the UI root. Anchors and pivot stay as CreateUiObject made them; a test
    // that needs others sets them on the returned reference. Changing the anchors keeps
    // anchoredPosition, which then counts from the new anchor.
    RectTransform& Box(const std::string& name, Transform* parent, Vec2 position, Vec2 size) {
        RectTransform& rt =
            CreateUiObject(engine.scene(), name, parent ? parent : &ui->transform());
        rt.anchoredPosition = position;
        rt.sizeDelta = size;
        return rt;
    }
    // The Image gives the widget a Graphic on its own object: that is what RaycastUi returns for a
    // hit and where the tests read the state tint.
    template <typename W>
    W& Widget(const std::string& name, Vec2 position, Vec2 size = {200, 100},
              Transform* parent = nullptr) {
        RectTransform& rt = Box(name, parent, position, size);
        rt.gameObject().AddComponent<Image>();
        return rt.gameObject().AddComponent<W>();
    }
    /// Canvas point (origin bottom-left of the 1920x1080 canvas) in screen pixels.
    Vec2 Screen(Vec2 canvasPoint) const { return canvas->CanvasToScreen(canvasPoint); }
    /// A canvas point for a widget placed at anchoredPosition `p` under the canvas centre.
    static Vec2 At(Vec2 p) { return Vec2(960, 540) + p; }

    void Down(int finger, Vec2 canvasPoint) {
        engine.input().TouchDown(finger, Screen(canvasPoint));
    }
    void Move(int finger, Vec2 canvasPoint) {
        engine.input().TouchMove(finger, Screen(canvasPoint));
    }
    void Up(int finger) { engine.input().TouchUp(finger); }
    // Press and release fall into different frames, so the widget passes through its pressed
    // state. The finger is lifted at the end and its id can be used again.
    void Tap(Vec2 canvasPoint, int finger = 1) {
        Down(finger, canvasPoint);
        Frames(1);
        Up(finger);
        Frames(1);
    }

    // Non-owning: the fixture keeps the addresses of objects made through the engine and does not
    // delete them.
    GameObject* ui = nullptr;
    Canvas* canvas = nullptr;
};

// --- layout ---

struct LayoutCase {
    // Serves as the object's name and as the trace text that tells which row failed.
    const char* what;
    // position and size become anchoredPosition and sizeDelta. Where the anchors are apart, size
    // is added to the span between them, so it may be negative.
    Vec2 anchorMin, anchorMax, pivot, position, size;
    Rect expected;  // canvas units; the parent is 400x200 with its bottom-left at (760, 440)
};

// In the inset row the anchors span the whole 400x200 parent, {-20, -20} leaves 380x180, and the
// centred pivot shares the loss between both sides, so the corner moves from (760, 440) to (770,
// 450). In the top-right row the pivot is the rect's own top-right corner: 1160 - 5 - 50 = 1105
// and 640 - 5 - 50 = 585.
TEST_F(UiTest, RectLayoutFollowsAnchorsPivotAndSize) {
    const LayoutCase cases[] = {
        {"centred", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 50}, {910, 515, 100, 50}},
        {"moved from the centre",
         {.5f, .5f},
         {.5f, .5f},
         {.5f, .5f},
         {30, -20},
         {100, 50},
         {940, 495, 100, 50}},
        {"stretched with an inset",
         {0, 0},
         {1, 1},
         {.5f, .5f},
         {0, 0},
         {-20, -20},
         {770, 450, 380, 180}},
        {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {30, 40}, {770, 460, 30, 40}},
        {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {-5, -5}, {50, 50}, {1105, 585, 50, 50}},
        {"stretched across, fixed height",
         {0, .5f},
         {1, .5f},
         {.5f, .5f},
         {0, 0},
         {0, 30},
         {760, 525, 400, 30}},
        {"pivot at the top", {.5f, 1}, {.5f, 1}, {.5f, 1}, {0, 0}, {60, 40}, {930, 600, 60, 40}},
    };
    RectTransform& parent = Box("Panel", nullptr, {0, 0}, {400, 200});
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.what);
        RectTransform& rt = Box(c.what, &parent.transform(), c.position, c.size);
        // No frame runs between these changes and the checks, so CanvasRect() has to work from the
        // present fields.
        rt.SetAnchors(c.anchorMin, c.anchorMax);
        rt.pivot = c.pivot;
        ExpectRect(rt.CanvasRect(), c.expected.x, c.expected.y, c.expected.width,
                   c.expected.height);
        EXPECT_NEAR(rt.rect().height, c.expected.height, 1e-3f);
        // rect() is local, with the pivot as its origin: 380 wide with pivot 0.5 starts at -190,
        // and with pivot 0 it starts at 0.
        EXPECT_NEAR(rt.rect().x, -c.pivot.x * c.expected.width, 1e-3f);
    }
}

TEST_F(UiTest, LayoutFollowsParentChangesAndObjectsWithoutRectFillTheirParent) {
    RectTransform& panel = Box("Panel", nullptr, {0, 0}, {400, 200});
    GameObject& group = engine.scene().Create("Group", &panel.transform());  // no RectTransform
    RectTransform& child = Box("Child", &group.transform(), {0, 0}, {0, 0});
    // Group has no rect to fill, so the child must take its size from the panel above it.
    child.Stretch();
    ExpectRect(child.CanvasRect(), 760, 440, 400, 200);
    panel.anchoredPosition = {-350, 0};  // the game hides panels by moving them
    panel.sizeDelta = {100, 100};
    // The panel's centre is now at 960 - 350 = 610, so the 100 wide child starts at 560;
    // vertically 540 - 50 = 490. A layout kept from the first check would fail here.
    ExpectRect(child.CanvasRect(), 560, 490, 100, 100);
}

struct ScreenCase {
    int width, height;
    // 0 follows the width, 1 follows the height, and 0.5 weighs both equally.
    float match;
    float scale;
};

// At match 0.5 the scale is the geometric mean of both ratios: 2048/1920 is about 1.067, 1536/1080
// about 1.422, and the root of their product about 1.232. At 1280x720 the two ratios are equal, so
// match makes no difference there.
TEST_F(UiTest, CanvasScalesTheReferenceResolutionToTheScreen) {
    const ScreenCase cases[] = {
        {1920, 1080, 0.5f, 1.f},
        {1280, 720, 0.5f, 2.f / 3.f},
        {1280, 720, 1.f, 2.f / 3.f},
        {2048, 1536, 0.f, 2048.f / 1920.f},  // a 4:3 tablet matching the width
        {2048, 1536, 1.f, 1536.f / 1080.f},  // … or the height
        {2048, 1536, 0.5f, std::sqrt(2048.f / 1920.f * 1536.f / 1080.f)},
    };
    RectTransform& button = Box("Button", nullptr, {0, 0}, {200, 100});
    button.SetAnchors({1, 0}, {1, 0});  // bottom-right corner, like the pedals
    button.pivot = {1, 0};
    for (const ScreenCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " match " << c.match);
        engine.app().screenWidth = c.width;
        engine.app().screenHeight = c.height;
        canvas->matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f);
        // Canvas units times the scale must give the screen back, for example 1920 * 2/3 = 1280.
        EXPECT_NEAR(canvas->size().x * c.scale, static_cast<float>(c.width), 1e-2f);
        // The corner button stays in the screen's corner at the scaled size.
        ExpectRect(button.ScreenRect(), static_cast<float>(c.width) - 200 * c.scale, 0,
                   200 * c.scale, 100 * c.scale);
    }
}

// The screen is two thirds of the reference size. The box centre is (960 + 300, 540 - 240) =
// (1260, 300) on the canvas, hence (840, 200) in pixels; its corner (1200, 270) becomes (800,
// 180).
TEST_F(UiTest, ConversionsAt1280x720) {
    engine.app().screenWidth = 1280;
    engine.app().screenHeight = 720;
    RectTransform& b = Box("B", nullptr, {300, -240}, {120, 60});
    ExpectRect(ScreenRectOf(b.gameObject()), (1260 - 60) * 2.f / 3, (300 - 30) * 2.f / 3, 80, 40);
    const Vec2 c = ScreenCenterOf(b.gameObject());
    EXPECT_NEAR(c.x, 840, 1e-3f);
    EXPECT_NEAR(c.y, 200, 1e-3f);
    const Vec2 back = ScreenToCanvas(b.gameObject(), c);
    EXPECT_NEAR(back.x, 1260, 1e-3f);
    EXPECT_NEAR(CanvasToScreen(b.gameObject(), back).y, 200, 1e-3f);
    Vec2 local;
    ASSERT_TRUE(b.ScreenToLocal(c + Vec2(20, 0), local));
    EXPECT_NEAR(local.x, 30, 1e-3f);  // 20 screen pixels are 30 canvas units
}

// Hits are tested against the turned shape: after 90 degrees the 200x40 button reaches 100 units
// up but 20 to the side, so (0, 80) hits and (80, 0) misses.
TEST_F(UiTest, RotationAndScaleShapeTheRectAndTheHitArea) {
    auto& b = Widget<Button>("B", {0, 0}, {200, 40});
    b.transform().SetLocalEulerAngles({0, 0, 90});
    ExpectRect(b.gameObject().GetComponent<RectTransform>()->CanvasRect(), 940, 440, 40, 200);
    EXPECT_EQ(RaycastUi(engine.scene(), Screen(At({0, 80}))),
              b.gameObject().GetComponent<Graphic>());
    EXPECT_EQ(RaycastUi(engine.scene(), Screen(At({80, 0}))), nullptr);

    b.transform().SetLocalEulerAngles({0, 0, 0});
    b.transform().SetLocalScale({2, 2, 1});
    // Doubled, the button reaches 200 units to the right, so 190 is inside although the unscaled
    // edge is at 100.
    EXPECT_NE(RaycastUi(engine.scene(), Screen(At({190, 0}))), nullptr);
    b.transform().SetLocalScale({0, 0, 1});  // the game hides elements by scaling them to 0
    // A zero scale has no inverse, so even the point at the very centre has to count as a miss.
    EXPECT_EQ(RaycastUi(engine.scene(), Screen(At({0, 0}))), nullptr);
}

// --- hit testing ---

TEST_F(UiTest, TopmostTargetWinsAndHiddenOrDisabledOnesLetFingersThrough) {
    auto& back = Widget<Button>("Back", {0, 0});
    auto& front = Widget<Button>("Front", {0, 0});
    Graphic* backImage = back.gameObject().GetComponent<Graphic>();
    Graphic* frontImage = front.gameObject().GetComponent<Graphic>();
    const Vec2 p = Screen(At({0, 0}));
    EXPECT_EQ(RaycastUi(engine.scene(), p), frontImage) << "later in the hierarchy is on top";

    // The first two ways of taking the front button out are undone before the next is tried, so a
    // check that fails points to one cause.
    frontImage->raycastTarget = false;
    EXPECT_EQ(RaycastUi(engine.scene(), p), backImage);
    frontImage->raycastTarget = true;
    frontImage->SetEnabled(false);
    EXPECT_EQ(RaycastUi(engine.scene(), p), backImage);
    frontImage->SetEnabled(true);
    front.gameObject().SetActive(false);
    EXPECT_EQ(RaycastUi(engine.scene(), p), backImage);
    back.gameObject().SetActive(false);
    EXPECT_EQ(RaycastUi(engine.scene(), p), nullptr);
}

// The canvas order outranks the order in which objects were made. The fixture's canvas keeps its
// default sortOrder, which has to lie between the 5 and the -1 used here.
TEST_F(UiTest, HigherCanvasSortOrderIsHitFirst) {
    GameObject& overlay = NewObject("Overlay");
    overlay.AddComponent<Canvas>().sortOrder = 5;
    // Top keeps the rect that CreateUiObject gives it, which must cover the canvas centre for the
    // hit below.
    RectTransform& top = CreateUiObject(engine.scene(), "Top", &overlay.transform());
    Image& topImage = top.gameObject().AddComponent<Image>();
    auto& later = Widget<Button>("Later", {0, 0});  // later in hierarchy, lower canvas
    const Vec2 p = Screen(At({0, 0}));
    EXPECT_EQ(RaycastUi(engine.scene(), p), &topImage);
    overlay.GetComponent<Canvas>()->sortOrder = -1;
    EXPECT_EQ(RaycastUi(engine.scene(), p), later.gameObject().GetComponent<Graphic>());
}

// The viewport covers -100 to 100 around the centre and the row 50 to 150, so 80 lies in both,
// while 125 is on the row but cut off by the mask.
TEST_F(UiTest, RectMaskClipsHitTesting) {
    RectTransform& view = Box("Viewport", nullptr, {0, 0}, {200, 200});
    view.gameObject().AddComponent<RectMask>();
    auto& row = Widget<Button>("Row", {0, 100}, {200, 100}, &view.transform());  // half out of view
    EXPECT_EQ(RaycastUi(engine.scene(), Screen(At({0, 80}))),
              row.gameObject().GetComponent<Graphic>());
    EXPECT_EQ(RaycastUi(engine.scene(), Screen(At({0, 125}))), nullptr) << "the part out of view";
}

// --- click dispatch ---

TEST_F(UiTest, FingerClicksAButtonOnlyWhenReleasedOnIt) {
    // Takes one button through a tap, a press dragged off, a press dragged on and a tap while not
    // interactable. clicks is not reset in between, so the later checks also prove that nothing
    // fired on the way.
    auto& b = Widget<Button>("Go", {0, 0});
    auto& label = CreateUiObject(engine.scene(), "Text", &b.transform());
    // The label covers the whole button and lies on top of it, so the press meets the text before
    // the button.
    label.Stretch();
    label.gameObject().AddComponent<Text>().text = "Go";
    int clicks = 0;
    b.onClick.AddListener([&] { ++clicks; });

    Tap(At({10, 10}));
    EXPECT_EQ(clicks, 1) << "the label passes the press up to its button";

    Down(1, At({0, 0}));
    Frames(1);
    EXPECT_TRUE(b.isPressed());
    EXPECT_EQ(b.state(), SelectionState::Pressed);
    EXPECT_EQ(b.gameObject().GetComponent<Graphic>()->tint, b.colors.pressed);
    // The button's right edge is at 100, so at 400 the finger is well off it. A click needs both
    // press and release on the same button.
    Move(1, At({400, 0}));
    Frames(1);
    Up(1);
    Frames(1);
    EXPECT_EQ(clicks, 1) << "released elsewhere";
    EXPECT_FALSE(b.isPressed());

    Down(1, At({400, 0}));
    Frames(1);
    Move(1, At({0, 0}));
    Frames(1);
    Up(1);
    Frames(1);
    EXPECT_EQ(clicks, 1) << "pressed elsewhere";

    b.SetInteractable(false);
    Tap(At({0, 0}));
    EXPECT_EQ(clicks, 1) << "not interactable";
    EXPECT_EQ(b.gameObject().GetComponent<Graphic>()->tint, b.colors.disabled);
}

// Being interactable governs the reaction, not the hit: the front button swallows the tap without
// acting on it, so the tap does not fall through to the button beneath.
TEST_F(UiTest, NonInteractableButtonStillBlocksWhatIsBehindIt) {
    auto& back = Widget<Button>("Back", {0, 0});
    auto& front = Widget<Button>("Front", {0, 0});
    int backClicks = 0, frontClicks = 0;
    back.onClick.AddListener([&] { ++backClicks; });
    front.onClick.AddListener([&] { ++frontClicks; });
    front.SetInteractable(false);
    Tap(At({0, 0}));
    EXPECT_EQ(frontClicks, 0);
    EXPECT_EQ(backClicks, 0);
}

TEST_F(UiTest, MouseIsPointerMinusOneWhileNoFingerIsDown) {
    auto& b = Widget<Button>("Go", {0, 0});
    int clicks = 0;
    b.onClick.AddListener([&] { ++clicks; });
    engine.input().SetMousePosition(Screen(At({0, 0})));
    engine.input().SetMouseButton(0, true);
    Frames(1);
    EXPECT_EQ(engine.GetSystem<UiSystem>()->PressedObject(-1), &b.gameObject());
    engine.input().SetMouseButton(0, false);
    Frames(1);
    EXPECT_EQ(clicks, 1);

    // The mouse still points at the button while finger 3 rests at x = 600, so a click counted
    // below could come from the mouse alone.
    Down(3, At({600, 0}));  // a finger elsewhere: the mouse is ignored
    engine.input().SetMouseButton(0, true);
    Frames(1);
    engine.input().SetMouseButton(0, false);
    // Finger and mouse button are both up before the next frame, so no held button is left to
    // count as a fresh press once the mouse is heard again.
    Up(3);
    Frames(2);
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiTest, ListenerThatThrowsIsLoggedAndTheFrameGoesOn) {
    auto& bad = Widget<Button>("Bad", {-300, 0});
    auto& good = Widget<Button>("Good", {300, 0});
    bad.onClick.AddListener([] { throw std::runtime_error("boom"); });
    int goodClicks = 0;
    good.onClick.AddListener([&] { ++goodClicks; });
    Down(1, At({-300, 0}));
    Down(2, At({300, 0}));
    Frames(1);
    // Both fingers lift before the same frame, so the two clicks are dispatched in one pass. The
    // exception has to be caught around its own dispatch; if it ended the pass, goodClicks would
    // stay 0.
    Up(1);
    Up(2);
    Frames(1);
    EXPECT_EQ(goodClicks, 1);
    EXPECT_EQ(LoggedWith({"OnPointerClick", "UI/Bad", "boom"}), 1);
}

TEST_F(UiTest, ListenersCanDestroyTheirButton) {
    auto& b = Widget<Button>("Once", {0, 0});
    int clicks = 0;
    // The listener destroys the very object whose click is being dispatched, so the dispatch has
    // to cope with its button going away.
    b.onClick.AddListener([&] {
        ++clicks;
        Destroy(&b.gameObject());
    });
    Tap(At({0, 0}));
    // Gives the destruction time to finish before the object is looked up by path.
    Frames(1);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(Find("UI/Once"), nullptr);
}

// --- toggles and sliders ---

TEST_F(UiTest, SettingAToggleInCodeFiresItsListenersAndTheGuardHoldsThemBack) {
    // Compares three ways to change a toggle: SetIsOn fires when the value really changes,
    // SetIsOnWithoutNotify stays silent, and a tap fires as SetIsOn does. The checkmark follows
    // the value in the silent case too.
    auto& t = Widget<Toggle>("Sound", {0, 0});
    auto& check = CreateUiObject(engine.scene(), "Checkmark", &t.transform())
                      .gameObject()
                      .AddComponent<Image>();
    t.graphic = &check;
    t.SetIsOnWithoutNotify(false);
    EXPECT_FALSE(check.enabled());

    bool triggerChange = true;  // the settings panel's guard while it fills its widgets in
    std::vector<bool> seen;
    int stored = 0;
    // Records the event before looking at the guard, so seen tells whether it fired and stored
    // whether it got past.
    t.onValueChanged.AddListener([&](bool on) {
        seen.push_back(on);
        if (triggerChange) stored = on ? 1 : 0;
    });

    triggerChange = false;
    t.SetIsOn(true);
    triggerChange = true;
    EXPECT_EQ(seen, std::vector<bool>{true}) << "code fires the change";
    EXPECT_EQ(stored, 0) << "but the guard kept it from the store";
    EXPECT_TRUE(check.enabled());

    t.SetIsOn(true);
    EXPECT_EQ(seen.size(), 1u) << "no change, no event";
    // Turned off silently so that the tap below is a real change to on, this time with the guard
    // open.
    t.SetIsOnWithoutNotify(false);
    EXPECT_EQ(seen.size(), 1u);
    Tap(At({0, 0}));
    EXPECT_TRUE(t.isOn());
    EXPECT_EQ(stored, 1) << "a finger goes through the guard";
}

// Toggles join through SetGroup, not through the hierarchy: they are children of the root, while
// the group sits on an object of its own.
TEST_F(UiTest, ToggleGroupKeepsOneOnAndFiresTheOthers) {
    ToggleGroup& group =
        Box("Quality", nullptr, {0, 600}, {600, 100}).gameObject().AddComponent<ToggleGroup>();
    Toggle* toggles[3];
    std::vector<std::string> events;
    for (int i = 0; i < 3; ++i) {
        toggles[i] =
            &Widget<Toggle>("T" + std::to_string(i), {-200.f + 200.f * static_cast<float>(i), 0});
        // The state is set before joining and before a listener is attached, so the group starts
        // with T0 as its one active toggle and events stays empty.
        toggles[i]->SetIsOnWithoutNotify(i == 0);
        toggles[i]->SetGroup(&group);
        toggles[i]->onValueChanged.AddListener([&events, i](bool on) {
            events.push_back("T" + std::to_string(i) + (on ? " on" : " off"));
        });
    }
    // Turning T2 on makes the group turn T0 off, and T0 reports first, so a listener that hears T2
    // go on has already heard T0 go off.
    toggles[2]->SetIsOn(true);
    EXPECT_EQ(events, (std::vector<std::string>{"T0 off", "T2 on"}));
    EXPECT_EQ(group.ActiveToggle(), toggles[2]);

    events.clear();
    Tap(At({200, 0}));  // the one already on
    EXPECT_TRUE(toggles[2]->isOn()) << "the last one on cannot be switched off";
    // Code is bound by the same rule as a finger, and a refused change fires no event.
    toggles[2]->SetIsOn(false);
    EXPECT_TRUE(toggles[2]->isOn());
    EXPECT_TRUE(events.empty());

    // The same tap may now empty the group. T1 then goes on with nothing to turn off, hence two
    // events and not three.
    group.allowSwitchOff = true;
    Tap(At({200, 0}));
    EXPECT_FALSE(group.AnyTogglesOn());
    Tap(At({0, 0}));
    EXPECT_EQ(events, (std::vector<std::string>{"T2 off", "T1 on"}));
}

// A value is clamped to the range and compared with the current one before listeners are called.
// Of the first four calls, 2.5 fires, its repeat does not, 50 is cut to 10 and NaN ends as 0,
// hence three events.
TEST_F(UiTest, SliderValueFromCodeFiresAndFingersSetItByPosition) {
    auto& s = Widget<Slider>("Sensitivity", {0, 0}, {400, 40});
    RectTransform& fill = Box("Fill", &s.transform(), {0, 0}, {0, 0});
    s.fillRect = &fill;
    s.SetMinValue(0);
    s.SetMaxValue(10);
    std::vector<float> seen;
    s.onValueChanged.AddListener([&](float v) { seen.push_back(v); });

    s.SetValue(2.5f);
    s.SetValue(2.5f);
    s.SetValue(50);
    s.SetValue(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(seen, (std::vector<float>{2.5f, 10, 0}));
    s.SetWholeNumbers(true);
    s.SetValue(3.6f);
    EXPECT_EQ(s.value(), 4);
    // 3.6 became 4, and 4 out of 10 puts the right anchor of the fill at 0.4.
    EXPECT_NEAR(fill.anchorMax.x, 0.4f, 1e-6f);
    s.SetValueWithoutNotify(5);
    EXPECT_EQ(seen.back(), 4);

    // The slider is 400 wide around the centre, so its left edge is at -200. A press 300 from
    // there gives 0.75 of the range, and the later move to 40 from there gives 0.1, the value 1.
    Down(1, At({-200 + 300, 0}));  // 3/4 along
    Frames(1);
    EXPECT_EQ(s.value(), 8) << "7.5 rounded";
    Move(1, At({-200 + 40, 0}));
    Frames(1);
    Up(1);
    Frames(1);
    EXPECT_EQ(s.value(), 1);
    EXPECT_NEAR(s.normalizedValue(), 0.1f, 1e-6f);
}

// --- hold buttons and touch areas ---

// What the hands do between two frames, and what the buttons "Next" (left) and "Start" (right)
// and the pedal between them must have seen once the frames have run.
struct QuickCase {
    const char* what;
    // Receives the widget centres in screen pixels. No frame runs inside it, so the UI system has
    // to find out afterwards what happened and in what order.
    std::function<void(Input&, Vec2 next, Vec2 start, Vec2 pedal)> hands;
    int nextClicks, startClicks;
    bool pedalHeld;
};

// Reading the button state once per frame would lose a press that begins and ends between two
// frames. The place of the press counts too: in the second row the mouse goes down over Next and
// up over Start, and neither may click.
TEST_F(UiTest, PressesShorterThanAFrameAreClicksForMouseFingersAndScripts) {
    const QuickCase cases[] = {
        {"a mouse click inside one frame",
         [](Input& in, Vec2 next, Vec2, Vec2) {
             in.SetMousePosition(next);
             in.SetMouseButton(0, true);
             in.SetMouseButton(0, false);
         },
         1, 0, false},
        {"a mouse click pressed on one button and let go over the other",
         [](Input& in, Vec2 next, Vec2 start, Vec2) {
             in.SetMousePosition(next);
             in.SetMouseButton(0, true);
             in.SetMousePosition(start);
             in.SetMouseButton(0, false);
         },
         0, 0, false},
        {"a finger tap inside one frame",
         [](Input& in, Vec2, Vec2 start, Vec2) {
             in.TouchDown(4, start);
             in.TouchUp(4);
         },
         0, 1, false},
        {"two fingers tapping both buttons inside one frame",
         [](Input& in, Vec2 next, Vec2 start, Vec2) {
             in.TouchDown(4, next);
             in.TouchDown(5, start);
             // The fingers lift in the reverse order of landing, so a release has to be matched to
             // its press by finger id.
             in.TouchUp(5);
             in.TouchUp(4);
         },
         1, 1, false},
        {"a finger held on the pedal while another taps a button",
         [](Input& in, Vec2 next, Vec2, Vec2 pedal) {
             in.TouchDown(6, pedal);
             in.TouchDown(4, next);
             in.TouchUp(4);
         },
         1, 0, true},
    };
    int nextClicks = 0, startClicks = 0;
    Widget<Button>("Next", {-400, 0}).onClick.AddListener([&] { ++nextClicks; });
    Widget<Button>("Start", {400, 0}).onClick.AddListener([&] { ++startClicks; });
    auto& pedal = Widget<HoldButton>("Pedal", {0, -300});
    for (const QuickCase& c : cases) {
        SCOPED_TRACE(c.what);
        nextClicks = startClicks = 0;
        c.hands(engine.input(), Screen(At({-400, 0})), Screen(At({400, 0})), Screen(At({0, -300})));
        // Runs longer than one frame, so a click delivered twice would show in the counts as well.
        Frames(3);
        EXPECT_EQ(nextClicks, c.nextClicks);
        EXPECT_EQ(startClicks, c.startClicks);
        EXPECT_EQ(pedal.pressing(), c.pedalHeld);
        // Lifts the finger that the last row leaves on the pedal. The frames after it keep one
        // row's input out of the next.
        engine.input().TouchUp(6);
        Frames(2);
    }
}

TEST_F(UiTest, AMouseButtonHeldOverFramesPressesUntilLetGoAndClicksOnce) {
    auto& b = Widget<Button>("Go", {0, 0});
    int clicks = 0;
    b.onClick.AddListener([&] { ++clicks; });
    engine.input().SetMousePosition(Screen(At({0, 0})));
    engine.input().SetMouseButton(0, true);
    Frames(4);
    EXPECT_TRUE(b.isPressed());
    EXPECT_EQ(clicks, 0);
    engine.input().SetMouseButton(0, false);
    Frames(1);
    EXPECT_FALSE(b.isPressed());
    EXPECT_EQ(clicks, 1);
    Frames(3);
    EXPECT_EQ(clicks, 1);
}

// A pedal stays pressed while at least one finger is on it; onDown fires for the first finger and
// onUp when the last hold ends. The pedals are 200x100, so the wobble to (650, -280) and the
// second finger at (690, -310) both stay on the one centred at (700, -300).
TEST_F(UiTest, HoldButtonsPressWhileHeldWithTwoFingersAtOnce) {
    auto& gas = Widget<HoldButton>("Gas", {700, -300});
    auto& left = Widget<HoldButton>("Left", {-700, -300});
    int downs = 0, ups = 0;
    gas.onDown.AddListener([&] { ++downs; });
    gas.onUp.AddListener([&] { ++ups; });

    Down(1, At({700, -300}));
    Frames(1);
    Down(2, At({-700, -300}));
    Frames(1);
    EXPECT_TRUE(gas.pressing());
    EXPECT_TRUE(left.pressing());
    Move(1, At({650, -280}));  // a thumb wobbles on the pedal
    Frames(3);
    EXPECT_TRUE(gas.pressing());
    Up(2);
    Frames(1);
    EXPECT_TRUE(gas.pressing());
    EXPECT_FALSE(left.pressing());

    Down(3, At({690, -310}));  // a second finger on the same pedal
    Frames(1);
    Up(1);
    Frames(1);
    EXPECT_TRUE(gas.pressing()) << "still held by the other finger";
    // No frame runs before the checks: deactivating releases the pedal at once and fires onUp,
    // although finger 3 is still down.
    gas.gameObject().SetActive(false);
    EXPECT_FALSE(gas.pressing()) << "hiding the pedal lets go";
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(ups, 1);
    // The real lift comes after the forced release and must not fire onUp again, nor may showing
    // the pedal revive the old press.
    Up(3);
    Frames(1);
    gas.gameObject().SetActive(true);
    EXPECT_FALSE(gas.pressing());
    EXPECT_EQ(ups, 1);
}

// delta() is the movement since the frame before, not the distance from where the finger landed:
// the move from (3, 0) to (3, 15) reports (0, 15). Without a move it returns to zero, so adding it
// up frame by frame gives the finger's true path.
TEST_F(UiTest, TouchAreaReportsHeldAndDeltaPerFrame) {
    RectTransform& areaRect = Box("OrBitArea", nullptr, {0, 0}, {1000, 600});
    areaRect.gameObject().AddComponent<Image>().color = Color(1, 1, 1, 0);  // invisible, still hit
    TouchArea& area = areaRect.gameObject().AddComponent<TouchArea>();
    Down(4, At({0, 0}));
    Frames(1);
    EXPECT_TRUE(area.held());
    EXPECT_EQ(area.pointerId(), 4);
    Move(4, At({3, 0}));  // the area follows from the first pixel, no drag threshold
    Frames(1);
    EXPECT_NEAR(area.delta().x, 3, 1e-3f);
    Move(4, At({3, 15}));
    Frames(1);
    EXPECT_NEAR(area.delta().y, 15, 1e-3f);
    EXPECT_NEAR(area.delta().x, 0, 1e-3f);
    Frames(1);
    EXPECT_EQ(area.delta(), Vec2(0, 0)) << "no movement this frame";
    Up(4);
    Frames(1);
    EXPECT_FALSE(area.held());
}

// The viewport reaches from -150 to 150 and the 900 high content hangs from its top edge. The
// row's centre lies 50 below that edge, at y = 100, which is where the finger lands.
TEST_F(UiTest, DraggingAListScrollsItAndCancelsTheButtonUnderTheFinger) {
    RectTransform& view = Box("Scroll View", nullptr, {0, 0}, {400, 300});
    view.gameObject().AddComponent<Image>();
    view.gameObject().AddComponent<RectMask>();
    ScrollRect& scroll = view.gameObject().AddComponent<ScrollRect>();
    RectTransform& content = Box("Content", &view.transform(), {0, 0}, {400, 900});
    // With anchors and pivot on the top edge, anchoredPosition.y is the distance scrolled, and the
    // zero width in sizeDelta means as wide as the viewport.
    content.SetAnchors({0, 1}, {1, 1});
    content.pivot = {0.5f, 1};
    content.sizeDelta = {0, 900};
    scroll.content = &content;
    scroll.horizontal = false;
    auto& row = Widget<Button>("Job1", {0, -50}, {400, 100}, &content.transform());
    row.gameObject().GetComponent<RectTransform>()->SetAnchors({0.5f, 1}, {0.5f, 1});
    int clicks = 0;
    row.onClick.AddListener([&] { ++clicks; });

    Down(1, At({0, 100}));
    Frames(1);
    // Five steps of 40 carry the finger 200 units up, enough to turn the press into a scroll. The
    // button loses its press on the way, so the release is no click.
    for (int i = 1; i <= 5; ++i) {
        Move(1, At({5, 100.f + 40.f * static_cast<float>(i)}));
        Frames(1);
    }
    Up(1);
    Frames(1);
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(row.isPressed());
    EXPECT_NEAR(content.anchoredPosition.x, 0, 1e-3f) << "vertical only";
    EXPECT_GT(content.anchoredPosition.y, 100);

    scroll.content->anchoredPosition.y = 5000;  // far past the end
    Down(1, At({0, 0}));
    Frames(1);
    // After this small drag the position has to be back within its limits: 900 of content less 300
    // of viewport leaves 600 to scroll.
    Move(1, At({0, 20}));
    Frames(1);
    Up(1);
    Frames(1);
    EXPECT_NEAR(content.anchoredPosition.y, 600, 1e-2f)
        << "clamped: the end of the list at the bottom";
    scroll.ResetPosition();
    EXPECT_EQ(content.anchoredPosition, Vec2(0, 0));
}

// --- input field ---

TEST_F(UiTest, InputFieldTakesTypingAndEndsTheEditOnReturn) {
    // Text reaches the focused field through UiSystem::TypeText, keys through the engine's input.
    // Each of the two edits calls onEndEdit once, the second one although its text did not change.
    auto& field = Widget<InputField>("InputField", {0, 0}, {400, 60});
    RectTransform& label = Box("Text", &field.transform(), {0, 0}, {0, 0});
    label.Stretch();
    field.textComponent = &label.gameObject().AddComponent<Text>();
    // 车手 Bob is six characters but ten bytes in UTF-8, so a limit counted in bytes would cut it
    // short.
    field.characterLimit = 6;
    std::vector<std::string> ended;
    field.onEndEdit.AddListener([&](const std::string& t) { ended.push_back(t); });

    Tap(At({0, 0}));
    ASSERT_TRUE(field.isFocused());
    // Hides the fixture's ui object for the rest of this test.
    UiSystem& ui = *engine.GetSystem<UiSystem>();
    ui.TypeText("车手\n Bob");  // control characters are dropped; the limit counts characters
    EXPECT_EQ(field.text(), "车手 Bob");
    ui.TypeText("by");
    EXPECT_EQ(field.text(), "车手 Bob");
    field.Backspace();
    EXPECT_EQ(label.gameObject().GetComponent<Text>()->text, "车手 Bo");
    // Return is noticed in a frame that runs while the key is down and the field has focus.
    engine.input().SetKey(Key::Return, true);
    Frames(1);
    engine.input().SetKey(Key::Return, false);
    EXPECT_EQ(ended, std::vector<std::string>{"车手 Bo"});
    EXPECT_FALSE(field.isFocused());

    Tap(At({0, 0}));
    Tap(At({0, 400}));  // pressing elsewhere ends it too
    EXPECT_EQ(ended.size(), 2u);
}

// --- graphics ---

struct RichCase {
    const char* text;
    // Adjoining text of one colour is expected as a single run, unrecognised markup included.
    std::vector<TextRun> runs;
};

// In these rows a colour tag counts as markup with six or eight valid hex digits; other tags stay
// as text, and so does a closing tag with no span open. A nested span falls back to the colour
// around it, an unclosed one runs to the end and an empty one yields no run.
TEST(RichText, ParsesColourSpansAndKeepsEverythingElseLiteral) {
    const Color white(1, 1, 1, 1);
    const Color red = Color::FromBytes(255, 0, 0);
    // With eight digits the last pair is alpha: 80 in hex is 128 of 255.
    const Color halfGreen = Color::FromBytes(0, 255, 0, 128);
    const RichCase cases[] = {
        {"plain", {{"plain", white}}},
        {"Fuel <color=#ff0000>low</color>!", {{"Fuel ", white}, {"low", red}, {"!", white}}},
        {"<color=#00FF0080>a<color=#ff0000>b</color>c</color>",
         {{"a", halfGreen}, {"b", red}, {"c", halfGreen}}},
        {"two\nlines <color=#ff0000>x", {{"two\nlines ", white}, {"x", red}}},
        {"<size=300>big</size>", {{"<size=300>big</size>", white}}},
        {"<color=#ff00>bad</color>", {{"<color=#ff00>bad</color>", white}}},
        {"</color><color=#zz0000>", {{"</color><color=#zz0000>", white}}},
        {"<color=#ff0000></color>", {}},
        {"<", {{"<", white}}},
    };
    for (const RichCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseRichText(c.text, white), c.runs);
    }
    EXPECT_EQ(StripRichText("Fuel <color=#ff0000>low</color>"), "Fuel low");
    const auto faded = ParseRichText("<color=#ff0000>x</color>", Color(1, 1, 1, 0.5f));
    EXPECT_FLOAT_EQ(faded[0].color.a, 0.5f) << "a fading label fades its spans";
}

// With richText off the tags are ordinary characters, in PlainText() and Runs() alike. That
// matters for text such as a name, whose content the game does not choose.
TEST_F(UiTest, LabelsWithoutRichTextShowMarkupLiterally) {
    Text& name =
        CreateUiObject(engine.scene(), "Name", &ui->transform()).gameObject().AddComponent<Text>();
    name.text = "<color=#ff0000>Guest</color>";
    EXPECT_EQ(name.PlainText(), "Guest");
    name.richText = false;
    EXPECT_EQ(name.PlainText(), "<color=#ff0000>Guest</color>");
    ASSERT_EQ(name.Runs().size(), 1u);
    EXPECT_EQ(name.Runs()[0].text, name.text);
}

// NaN fails ordered comparisons, so a simple clamp could let it through; here it has to end as 0.
TEST(ImageFill, AmountIsAlwaysWithinZeroAndOne) {
    Engine engine;
    Image& image = NewObject("Fuel").AddComponent<Image>();
    const std::pair<float, float> cases[] = {{0.25f, 0.25f},
                                             {-1.f, 0.f},
                                             {2.f, 1.f},
                                             {std::numeric_limits<float>::quiet_NaN(), 0.f},
                                             {std::numeric_limits<float>::infinity(), 1.f}};
    for (auto [in, out] : cases) {
        image.SetFillAmount(in);
        EXPECT_EQ(image.fillAmount(), out) << in;
    }
}

// --- copies ---

TEST_F(UiTest, CopiesKeepListenersAndJoinTheCopiedGroup) {
    // Copying a subtree has to redirect references that point inside it: the copied toggles must
    // belong to the copied group, not to the one they came from.
    RectTransform& row = Box("Row", nullptr, {0, 0}, {600, 100});
    ToggleGroup& group = row.gameObject().AddComponent<ToggleGroup>();
    auto& a = Widget<Toggle>("A", {-100, 0}, {100, 100}, &row.transform());
    auto& b = Widget<Toggle>("B", {100, 0}, {100, 100}, &row.transform());
    a.SetGroup(&group);
    // B goes off before it joins, so the group begins with A as its one active toggle.
    b.SetIsOnWithoutNotify(false);
    b.SetGroup(&group);
    int changes = 0;
    // Captures changes by reference, so a copied listener counts in the same variable.
    b.onValueChanged.AddListener([&](bool) { ++changes; });

    GameObject& copy = Instantiate(row.gameObject(), &ui->transform());
    // Moves the copy clear of the original, which puts its B at (100, 300).
    copy.GetComponent<RectTransform>()->anchoredPosition = {0, 300};
    ToggleGroup* copiedGroup = copy.GetComponent<ToggleGroup>();
    ASSERT_EQ(copiedGroup->toggles().size(), 2u);
    Toggle* copiedB = copy.transform().Find("B")->gameObject().GetComponent<Toggle>();
    Tap(At({100, 300}));
    EXPECT_TRUE(copiedB->isOn());
    EXPECT_EQ(copiedGroup->ActiveToggle(), copiedB);
    EXPECT_EQ(group.ActiveToggle(), &a) << "the original group is untouched";
    EXPECT_EQ(changes, 1) << "the copy's listener came along";
}

}  // namespace
}  // namespace fw::platform
