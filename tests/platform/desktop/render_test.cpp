// What a person checks on a rendered frame: the sky at noon and midnight, text in both
// languages, a gauge's radial fill, fog swallowing far objects, batching, cameras and their
// targets. Frames are drawn headless through an EGL surfaceless context.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/mathf.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/desktop/desktop_host.h"
#include "platform/render/device_scorer.h"
#include "platform/render/rendering.h"
#include "platform/sky/sky_controller.h"
#include "platform/ui/ui.h"

namespace fw::platform {
namespace {

// Sample points and screen rectangles in the tests derive from these two sizes; SetUp hands them
// to the host, so the frames read back have the same measure.
constexpr int kWidth = 640;
constexpr int kHeight = 360;

// A picture read back from the host: four bytes per pixel, row after row with the bottom row
// first, so y grows upwards as it does in the screen rectangles of the UI.
struct Frame {
    std::vector<std::uint8_t> rgba;
    int width = 0, height = 0;

    // Coordinates outside the picture are clamped to the nearest edge pixel, which spares callers
    // a check when a rounded position lands one off. The frame must not be empty, since the upper
    // bounds would then be -1.
    Color At(int x, int y) const {
        x = std::clamp(x, 0, width - 1);
        y = std::clamp(y, 0, height - 1);
        // With a width of 640, pixel (2, 1) starts at byte (1 * 640 + 2) * 4 = 2568.
        const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                               static_cast<std::size_t>(x)) *
                              4;
        return Color::FromBytes(rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]);
    }
    // The Rec. 709 weights add up to 1, so white gives 1, while pure green gives 0.7152 and pure
    // blue just 0.0722. Brightness thresholds in the tests should be chosen with that in mind for
    // coloured pixels.
    static float Luminance(const Color& c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }
    /// Mean luminance over the pixel rows [y0, y1).
    float MeanLuminance(int y0, int y1) const {
        // Half a frame adds up 640 * 180 = 115200 values, so the sum is kept in double to hold
        // rounding errors down. y1 must be greater than y0, because the row count is the divisor.
        double sum = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < width; ++x) sum += Luminance(At(x, y));
        return static_cast<float>(sum / ((y1 - y0) * width));
    }
    /// Share of the pixels inside `r` (screen pixels, origin bottom-left) for which `test` holds.
    float Share(const Rect& r, const std::function<bool(const Color&)>& test) const {
        // The edges are rounded to whole pixels and the upper ones are left out, so rectangles
        // that share an edge do not count a pixel twice. An empty rectangle gives 0 instead of
        // dividing by zero. Parts outside the picture repeat its edge pixels through At().
        int hits = 0, total = 0;
        for (int y = RoundToInt(r.y); y < RoundToInt(r.y + r.height); ++y)
            for (int x = RoundToInt(r.x); x < RoundToInt(r.x + r.width); ++x) {
                ++total;
                hits += test(At(x, y)) ? 1 : 0;
            }
        return total ? static_cast<float>(hits) / static_cast<float>(total) : 0.f;
    }
};

// Base of the rendering tests. GoogleTest builds a new fixture for each test, so engine and host
// start afresh; a test builds its scene with the helpers, calls Draw() and judges the returned
// pixels.
class RenderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        HostOptions options;
        options.headless = true;
        options.render = true;
        options.width = kWidth;
        options.height = kHeight;
        host = desktop::CreateDesktopHost(options);
        // The skip keeps the test body from running, so the bodies and Draw() may use host without
        // checking it. A machine without a usable device therefore reports skipped tests, not
        // failures.
        if (!host) GTEST_SKIP() << "no EGL device for an offscreen GL context";
    }

    // Steps the engine as well as drawing, by 1/60 s per frame, so time-dependent things move on:
    // Draw(15) passes a quarter of a second. The picture returned is the one after the last of the
    // frames.
    Frame Draw(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            host->BeginFrame(engine);
            engine.Step(1.f / 60);
            host->EndFrame(engine);
        }
        Frame f;
        EXPECT_TRUE(host->ReadFrame(f.rgba, f.width, f.height));
        return f;
    }

    // Position and aim are set before the camera is handed back by reference, so a test can go on
    // to change its clear mode or masks. The far clip of 2000 keeps the fog tests' boxes at a
    // distance of 400 in reach.
    Camera& MakeCamera(Vec3 position, Vec3 lookAt) {
        GameObject& o = NewObject("Main Camera");
        o.SetTag("MainCamera");
        o.transform().SetPosition(position);
        o.transform().LookAt(lookAt);
        Camera& c = o.AddComponent<Camera>();
        c.farClipPlane = 2000;
        return c;
    }

    // Each call makes a material of its own, so two objects painted alike still do not share one.
    // A test about batching has to make one material and pass it to its boxes.
    static std::shared_ptr<Material> Paint(Color c, const char* shader = "Standard") {
        auto m = std::make_shared<Material>(Shader::Find(shader));
        m->color = c;
        return m;
    }

    // A mesh passed in takes precedence and `size` is then ignored; otherwise each box gets a new
    // mesh of that size. Sharing both mesh and material is up to the caller.
    GameObject& Box(Vec3 at, Vec3 size, std::shared_ptr<Material> m,
                    std::shared_ptr<Mesh> mesh = nullptr) {
        GameObject& o = NewObject("Box");
        o.transform().SetPosition(at);
        o.AddComponent<MeshFilter>(mesh ? mesh : Mesh::Box(size));
        o.AddComponent<MeshRenderer>(std::move(m));
        return o;
    }

    // Inside the class this method's name hides the component type Canvas, which is why the type
    // is spelled with its namespace below.
    GameObject& Canvas() {
        GameObject& ui = NewObject("UI");
        ui.AddComponent<RectTransform>();
        ui.AddComponent<fw::platform::Canvas>();
        return ui;
    }

    // Members are destroyed in reverse order, so the host goes first while the engine it was
    // drawing is still there. Keep this order when adding members.
    Engine engine;
    std::unique_ptr<desktop::DesktopHost> host;
};

// --- the sky ---

struct SkyCase {
    float hour;
    bool light;
};

class SkyRenderTest : public RenderTest, public ::testing::WithParamInterface<SkyCase> {};

// The clock is stopped with minutesPerSecond = 0, so the two frames drawn show exactly the hour
// set, and cloud coverage of 0 keeps clouds out of the brightness being measured.
TEST_P(SkyRenderTest, FollowsTheClock) {
    GameObject& dome = NewObject("Sky Dome");
    GameObject& sun = NewObject("Light", &dome.transform());
    sun.AddComponent<Light>().type = LightType::Directional;
    SkyController& sky = dome.AddComponent<SkyController>();
    sky.minutesPerSecond = 0;
    sky.cloudCoverage = 0;
    sky.SetHour(GetParam().hour);
    // The aim rises 10 over a distance of 40, about 14 degrees, so the horizon lies below the
    // middle row and the upper half of the picture, rows 180 to 359, holds nothing but sky.
    MakeCamera({0, 2, 0}, {0, 12, 40});  // looking up at the sky above the horizon
    const Frame f = Draw(2);
    const float sky_ = f.MeanLuminance(kHeight / 2, kHeight);
    if (GetParam().light)
        EXPECT_GT(sky_, 0.45f) << "hour " << GetParam().hour;
    else
        EXPECT_LT(sky_, 0.12f) << "hour " << GetParam().hour;
}

INSTANTIATE_TEST_SUITE_P(NoonAndMidnight, SkyRenderTest,
                         ::testing::Values(SkyCase{12.f, true}, SkyCase{0.f, false}));

TEST_F(RenderTest, StarsShineOnlyAtNight) {
    RenderSettings& rs = RenderSettings::Current();
    rs.fog = false;
    // One dark colour from horizon to zenith has a luminance of about 0.011, far below the 0.35
    // that counts as bright. With the sun's size at 0 as well, stars are what is left to pass the
    // test.
    rs.sky.topColor = rs.sky.horizonColor = {0.01f, 0.01f, 0.03f, 1};
    rs.sky.sunSize = 0;
    MakeCamera({0, 0, 0}, {0, 30, 10});
    const auto bright = [](const Color& c) { return Frame::Luminance(c) > 0.35f; };
    const Rect all{0, 0, kWidth, kHeight};
    // The same scene is drawn twice with a single setting changed. The count without stars must be
    // exactly 0, or the second check could be met by something other than stars.
    rs.sky.starVisibility = 0;
    EXPECT_EQ(Draw().Share(all, bright), 0.f);
    rs.sky.starVisibility = 1;
    EXPECT_GT(Draw().Share(all, bright), 0.f);
}

// --- text and images ---

TEST_F(RenderTest, TextPixelsAppearForBothLanguages) {
    MakeCamera({0, 0, 0}, {0, 0, 1}).clearFlags = CameraClear::SolidColor;
    // The one camera in the scene is the one made on the line above, so this finds it again to set
    // the second property.
    FindComponent<Camera>()->backgroundColor = {0, 0, 0, 1};
    GameObject& ui = Canvas();
    // Two labels 800 wide centred at -480 and 480 reach from -880 to -80 and from 80 to 880, so
    // they do not overlap and neither can light pixels in the other's rectangle.
    const auto label = [&](const char* name, const char* text, Vec2 at) -> Text& {
        RectTransform& rt = CreateUiObject(engine.scene(), name, &ui.transform());
        rt.anchoredPosition = at;
        rt.sizeDelta = {800, 300};
        Text& t = rt.gameObject().AddComponent<Text>();
        t.text = text;
        t.fontSize = 110;
        t.alignment = TextAnchor::MiddleCenter;
        return t;
    };
    Text& english = label("English", "Low fuel!", {-480, 0});
    Text& chinese = label("Chinese", "燃油不足", {480, 0});
    const Frame f = Draw();
    const auto lit = [](const Color& c) { return Frame::Luminance(c) > 0.5f; };
    // ScreenRect() is read after Draw(), and gives the rectangle in the pixels of the frame, so
    // the checks do not depend on how the canvas scales its units.
    const Rect en = english.rectTransform()->ScreenRect(),
               zh = chinese.rectTransform()->ScreenRect();
    EXPECT_GT(f.Share(en, lit), 0.04f);
    EXPECT_GT(f.Share(zh, lit), 0.04f);
    // The Chinese glyphs are real characters, not one box drawn four times: the four
    // quarters of the label differ.
    std::vector<float> quarters;
    // Each quarter is measured with the same test. Four copies of one placeholder shape would give
    // nearly equal shares, while different characters must spread them by more than half a
    // percentage point.
    for (int i = 0; i < 4; ++i) {
        const Rect q{zh.x + zh.width * 0.25f * static_cast<float>(i), zh.y, zh.width * 0.25f,
                     zh.height};
        quarters.push_back(f.Share(q, lit));
    }
    EXPECT_GT(*std::max_element(quarters.begin(), quarters.end()) -
                  *std::min_element(quarters.begin(), quarters.end()),
              0.005f);
}

TEST_F(RenderTest, TextLooksTheSameOnceItsGlyphsOutgrowTheFirstAtlas) {
    MakeCamera({0, 0, 0}, {0, 0, 1}).clearFlags = CameraClear::SolidColor;
    FindComponent<Camera>()->backgroundColor = {0, 0, 0, 1};
    GameObject& ui = Canvas();
    RectTransform& rt = CreateUiObject(engine.scene(), "Label", &ui.transform());
    rt.sizeDelta = {1800, 600};
    Text& t = rt.gameObject().AddComponent<Text>();
    t.fontSize = 300;
    t.alignment = TextAnchor::MiddleCenter;
    // Builds five consecutive code points as UTF-8 by hand. U+71C3 gives 0xE0 | 7, 0x80 | 7 and
    // 0x80 | 3, the bytes E7 87 83. This three-byte form fits code points from U+0800 to U+FFFF,
    // so `first` has to stay in that range.
    const auto run = [](char32_t first) {
        std::string text;
        for (char32_t c = first; c < first + 5; ++c) {  // three UTF-8 bytes each
            text += static_cast<char>(0xE0 | (c >> 12));
            text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            text += static_cast<char>(0x80 | (c & 0x3F));
        }
        return text;
    };
    t.text = "Fuel " + run(U'\u71C3');
    const Frame before = Draw();
    // Forty frames of five new big characters each: twice what the first atlas holds.
    for (char32_t first = U'\u4E00'; first < U'\u4E00' + 200; first += 5) {
        // The loop runs 200 / 5 = 40 times over U+4E00 to U+4EC7, which does not touch the
        // characters from U+71C3 on in the compared text. The frames are drawn for their effect on
        // the atlas and their pictures are thrown away.
        t.text = run(first);
        Draw();
    }
    // Exactly the text of the first picture, so differences can come only from how the glyphs are
    // kept and found again after the atlas has changed.
    t.text = "Fuel " + run(U'\u71C3');
    const Frame after = Draw();
    const Rect r = rt.ScreenRect();
    // Counts are taken over the label's rectangle: `lit` from the first picture, `differing` from
    // both. More than 2000 lit pixels rules out a blank label and makes the limit of a fiftieth
    // worth at least 40 pixels, room for small differences at glyph edges.
    int differing = 0, lit = 0;
    for (int y = RoundToInt(r.y); y < RoundToInt(r.y + r.height); ++y)
        for (int x = RoundToInt(r.x); x < RoundToInt(r.x + r.width); ++x) {
            const float a = Frame::Luminance(before.At(x, y)), b = Frame::Luminance(after.At(x, y));
            lit += a > 0.5f;
            differing += std::abs(a - b) > 0.1f;
        }
    EXPECT_GT(lit, 2000);
    EXPECT_LT(differing, lit / 50);
}

TEST_F(RenderTest, RichTextColoursItsRuns) {
    MakeCamera({0, 0, 0}, {0, 0, 1}).clearFlags = CameraClear::SolidColor;
    FindComponent<Camera>()->backgroundColor = {0, 0, 0, 1};
    GameObject& ui = Canvas();
    RectTransform& rt = CreateUiObject(engine.scene(), "Label", &ui.transform());
    rt.sizeDelta = {1800, 400};
    Text& t = rt.gameObject().AddComponent<Text>();
    // Four letters in each colour, centred, put the change of colour near the middle of the label.
    // That lets the left and right halves be checked separately.
    t.text = "<color=#ff0000ff>RRRR</color><color=#0000ffff>BBBB</color>";
    t.fontSize = 150;
    t.alignment = TextAnchor::MiddleCenter;
    const Frame f = Draw();
    const Rect r = rt.ScreenRect();
    const Rect left{r.x, r.y, r.width * 0.5f, r.height},
        right{r.x + r.width * 0.5f, r.y, r.width * 0.5f, r.height};
    // Both predicates also ask for the other channel to be low, so text left in plain white would
    // count as neither red nor blue and fail the two lower bounds.
    const auto red = [](const Color& c) { return c.r > 0.5f && c.b < 0.3f; };
    const auto blue = [](const Color& c) { return c.b > 0.5f && c.r < 0.3f; };
    EXPECT_GT(f.Share(left, red), 0.02f);
    EXPECT_EQ(f.Share(left, blue), 0.f);
    EXPECT_GT(f.Share(right, blue), 0.02f);
    EXPECT_EQ(f.Share(right, red), 0.f);
}

// `name` becomes part of the test's name, so it must be unique within the list and made of
// letters, digits or underscores.
struct WrapCase {
    const char* name;
    const char* text;
    bool wrap;
};

class TextWrapTest : public RenderTest, public ::testing::WithParamInterface<WrapCase> {};

// The label is set large for its box, then the strips to the left and right of the box are
// searched for lit pixels over the full height of the screen. Text running out above or below the
// box is not looked at.
TEST_P(TextWrapTest, WrappedTextStaysInsideItsBox) {
    MakeCamera({0, 0, 0}, {0, 0, 1}).clearFlags = CameraClear::SolidColor;
    FindComponent<Camera>()->backgroundColor = {0, 0, 0, 1};
    GameObject& ui = Canvas();
    RectTransform& rt = CreateUiObject(engine.scene(), "Label", &ui.transform());
    rt.sizeDelta = {500, 700};
    Text& t = rt.gameObject().AddComponent<Text>();
    t.text = GetParam().text;
    t.fontSize = 60;
    t.wrap = GetParam().wrap;
    t.alignment = TextAnchor::MiddleCenter;
    const Frame f = Draw();
    const Rect box = rt.ScreenRect();
    const auto lit = [](const Color& c) { return Frame::Luminance(c) > 0.3f; };
    // The strips stay one pixel away from the box to allow for rounding. For a box from 240 to 400
    // the left strip is 239 wide, and the right one starts at 401 and is 640 - 240 - 160 - 1 = 239
    // wide.
    const Rect left{0, 0, box.x - 1, kHeight},
        right{box.x + box.width + 1, 0, kWidth - box.x - box.width - 1, kHeight};
    const float outside = f.Share(left, lit) + f.Share(right, lit);
    // Without this a label that draws nothing would pass the wrapped cases, as its outside is
    // empty too.
    EXPECT_GT(f.Share(box, lit), 0.01f);
    if (GetParam().wrap)
        EXPECT_EQ(outside, 0.f);
    else
        EXPECT_GT(outside, 0.f);
}

// The last case repeats the English text without wrapping and must spill out. It shows that the
// text really is too long for the box, so the wrapped cases have something to prevent.
INSTANTIATE_TEST_SUITE_P(
    Languages, TextWrapTest,
    ::testing::Values(WrapCase{"English", "The trailer is coupled and the route is laid out", true},
                      WrapCase{"Chinese", "挂车已连接，路线已经规划好了，请沿着路线行驶", true},
                      WrapCase{"Mixed", "Low fuel! 燃油不足，请尽快加油 Low fuel!", true},
                      WrapCase{"EnglishUnwrapped",
                               "The trailer is coupled and the route is laid out", false}),
    [](const auto& info) { return std::string(info.param.name); });

// The content is twice as wide and three times as high as the viewport that is its parent, so
// without the mask white would show on all four sides. The strips to the left and above are the
// ones checked.
TEST_F(RenderTest, MaskClipsWhatLiesOutsideIt) {
    MakeCamera({0, 0, 0}, {0, 0, 1}).clearFlags = CameraClear::SolidColor;
    FindComponent<Camera>()->backgroundColor = {0, 0, 0, 1};
    GameObject& ui = Canvas();
    RectTransform& view = CreateUiObject(engine.scene(), "Viewport", &ui.transform());
    view.sizeDelta = {600, 300};
    view.gameObject().AddComponent<RectMask>();
    RectTransform& content = CreateUiObject(engine.scene(), "Content", &view.transform());
    content.sizeDelta = {1200, 900};
    content.gameObject().AddComponent<Image>().color = {1, 1, 1, 1};
    const Frame f = Draw();
    const auto white = [](const Color& c) { return c.r > 0.5f; };
    const Rect inside = view.ScreenRect();
    // A little under 1, since rounding the rectangle may take in a row or column at its rim that
    // is not fully covered.
    EXPECT_GT(f.Share(inside, white), 0.97f);
    EXPECT_EQ(f.Share({0, 0, inside.x - 1, kHeight}, white), 0.f);
    EXPECT_EQ(
        f.Share({0, inside.y + inside.height + 1, kWidth, kHeight - inside.y - inside.height - 1},
                white),
        0.f);
}

struct FillCase {
    FillMethod method;
    float amount;
};

class GaugeFillTest : public RenderTest, public ::testing::WithParamInterface<FillCase> {};

// White on black turns the fill amount into a share of lit pixels. In a square, angle and area
// agree exactly at quarter turns but not between them: 0.6 is 216 degrees, which counted from an
// axis covers about 0.591 of the area, well within the tolerance of 0.03.
TEST_P(GaugeFillTest, CoversItsShareOfTheRect) {
    MakeCamera({0, 0, 0}, {0, 0, 1}).clearFlags = CameraClear::SolidColor;
    FindComponent<Camera>()->backgroundColor = {0, 0, 0, 1};
    GameObject& ui = Canvas();
    RectTransform& rt = CreateUiObject(engine.scene(), "Gauge", &ui.transform());
    rt.sizeDelta = {600, 600};
    Image& image = rt.gameObject().AddComponent<Image>();
    image.color = {1, 1, 1, 1};
    image.type = ImageType::Filled;
    image.fillMethod = GetParam().method;
    image.SetFillAmount(GetParam().amount);
    const Frame f = Draw();
    const float covered = f.Share(rt.ScreenRect(), [](const Color& c) { return c.r > 0.5f; });
    EXPECT_NEAR(covered, GetParam().amount, 0.03f);
}

INSTANTIATE_TEST_SUITE_P(Gauges, GaugeFillTest,
                         ::testing::Values(FillCase{FillMethod::Radial360, 0.25f},
                                           FillCase{FillMethod::Radial360, 0.6f},
                                           FillCase{FillMethod::Radial360, 1.f},
                                           FillCase{FillMethod::Horizontal, 0.25f}));

// The second camera has nothing in front of it, so its texture should hold plain green, its
// background. The screen camera clears to black, so green on the screen can only have come through
// the texture.
TEST_F(RenderTest, RawImageShowsWhatItsCameraSees) {
    auto target = std::make_shared<RenderTexture>("view", 128, 128);
    GameObject& eye = NewObject("Eye");
    eye.transform().SetPosition({0, 0, 100});
    Camera& offscreen = eye.AddComponent<Camera>();
    offscreen.clearFlags = CameraClear::SolidColor;
    offscreen.backgroundColor = {0, 1, 0, 1};
    offscreen.targetTexture = target;
    // Switched off, the camera takes no part in the ordinary frames; the explicit Render() asks
    // for the one picture, which the single Draw() further down must already show.
    offscreen.SetEnabled(false);
    offscreen.Render();
    MakeCamera({0, 0, 0}, {0, 0, 1}).clearFlags = CameraClear::SolidColor;
    FindComponent<Camera>()->backgroundColor = {0, 0, 0, 1};
    GameObject& ui = Canvas();
    RectTransform& rt = CreateUiObject(engine.scene(), "View", &ui.transform());
    rt.sizeDelta = {600, 600};
    rt.gameObject().AddComponent<RawImage>().texture = target;
    const Frame f = Draw();
    EXPECT_GT(f.Share(rt.ScreenRect(), [](const Color& c) { return c.g > 0.9f && c.r < 0.1f; }),
              0.95f);
}

struct TextureRateCase {
    int level;
    bool staleAtOnce;  // a second render a frame after the first still shows the first picture
};

class TextureRateTest : public RenderTest, public ::testing::WithParamInterface<TextureRateCase> {};

// One texture camera changes its background between renders, and the colour seen on the screen
// tells which render was carried out: green for the first, red for a later one. The screen camera
// and the image stay the same throughout.
TEST_P(TextureRateTest, TheFastestLevelsRenderIntoATextureAtALowerRate) {
    QualitySettings::Current().SetQualityLevel(GetParam().level);
    auto target = std::make_shared<RenderTexture>("mirror", 64, 64);
    GameObject& eye = NewObject("Eye");
    Camera& offscreen = eye.AddComponent<Camera>();
    offscreen.clearFlags = CameraClear::SolidColor;
    offscreen.targetTexture = target;
    offscreen.SetEnabled(false);
    MakeCamera({0, 0, 0}, {0, 0, 1}).clearFlags = CameraClear::SolidColor;
    GameObject& ui = Canvas();
    RectTransform& rt = CreateUiObject(engine.scene(), "Mirror", &ui.transform());
    rt.sizeDelta = {600, 600};
    rt.gameObject().AddComponent<RawImage>().texture = target;
    // Each call draws a new frame and so moves time on by 1/60 s; the order and number of calls
    // are part of the test. Red and green are compared with a tolerance of 0.1 and must match over
    // 95 percent of the image.
    const auto shows = [&](float r, float g) {
        const Frame f = Draw();
        return f.Share(rt.ScreenRect(), [&](const Color& c) {
            return std::abs(c.r - r) < 0.1f && std::abs(c.g - g) < 0.1f;
        }) > 0.95f;
    };
    offscreen.backgroundColor = {0, 1, 0, 1};
    offscreen.Render();
    ASSERT_TRUE(shows(0, 1)) << "the first render is always drawn";
    offscreen.backgroundColor = {1, 0, 0, 1};
    offscreen.Render();
    // This render is asked for one frame after the first. Levels 0 and 1 must still show green,
    // while 3 and 6 must not.
    EXPECT_EQ(shows(0, 1), GetParam().staleAtOnce);
    Draw(15);  // a quarter of a second
    // Asked for again after the wait, as the test does not expect a render that was skipped
    // earlier to be made up for by itself.
    offscreen.Render();
    EXPECT_TRUE(shows(1, 0)) << "a render asked for later is drawn";
}

INSTANTIATE_TEST_SUITE_P(Levels, TextureRateTest,
                         ::testing::Values(TextureRateCase{0, true}, TextureRateCase{1, true},
                                           TextureRateCase{3, false}, TextureRateCase{6, false}));

// --- the 3D scene ---

struct FogCase {
    bool fog;
    float distance;
    bool red;  // whether the box still shows its own colour
};

// Fog runs from 20 to 150 in these cases, so the distances 10 and 400 lie clearly before its start
// and beyond its end.
class FogRenderTest : public RenderTest, public ::testing::WithParamInterface<FogCase> {};

TEST_P(FogRenderTest, HidesFarObjects) {
    RenderSettings& rs = RenderSettings::Current();
    rs.fog = GetParam().fog;
    rs.fogColor = {0.6f, 0.6f, 0.6f, 1};
    rs.fogStartDistance = 20;
    rs.fogEndDistance = 150;
    Camera& cam = MakeCamera({0, 0, 0}, {0, 0, 1});
    cam.clearFlags = CameraClear::SolidColor;
    cam.backgroundColor = {0, 0, 0, 1};
    const float d = GetParam().distance;
    // Size grows with distance, so the box fills the same part of the view in every case and
    // covers the middle pixel. Its near face is at 0.9 * d: 9 lies before the fog begins, 360
    // beyond where it ends.
    Box({0, 0, d}, Vec3(d * 0.2f), Paint({1, 0, 0, 1}, "Unlit"));
    const Frame f = Draw();
    const Color c = f.At(kWidth / 2, kHeight / 2);
    if (GetParam().red) {
        EXPECT_GT(c.r, 0.8f);
        EXPECT_LT(c.g, 0.2f);
    } else {
        // The background is black, so 0.6 grey shows that the box was drawn and wholly fogged; a
        // box simply left out would give 0 and fail.
        EXPECT_NEAR(c.r, 0.6f, 0.05f);
        EXPECT_NEAR(c.g, 0.6f, 0.05f);
    }
}

INSTANTIATE_TEST_SUITE_P(Distances, FogRenderTest,
                         ::testing::Values(FogCase{true, 10.f, true}, FogCase{true, 400.f, false},
                                           FogCase{false, 400.f, true}));

// The same box is hidden in two ways, by its layer and by distance. The mask is put back before
// the far clip is shortened, so each one has to hide the box alone.
TEST_F(RenderTest, CullingMaskAndFarClipHideObjects) {
    Camera& cam = MakeCamera({0, 0, 0}, {0, 0, 1});
    cam.clearFlags = CameraClear::SolidColor;
    cam.backgroundColor = {0, 0, 0, 1};
    RenderSettings::Current().fog = false;
    GameObject& box = Box({0, 0, 10}, Vec3(3.f), Paint({1, 1, 1, 1}, "Unlit"));
    box.SetLayer(layer::Props);
    // Draws a new frame on each call, so a change made to the camera just before it is already in
    // the pixel returned.
    const auto centre = [&] { return Draw().At(kWidth / 2, kHeight / 2).r; };
    EXPECT_GT(centre(), 0.9f);
    cam.cullingMask = kAllLayers & ~LayerBit(layer::Props);
    EXPECT_LT(centre(), 0.1f);
    cam.cullingMask = kAllLayers;
    // The box is 3 deep around z = 10, so its near face at 8.5 lies beyond a far clip of 5.
    cam.farClipPlane = 5;
    EXPECT_LT(centre(), 0.1f);
}

// The near face of the box looks back at the camera, straight against the light, and so gets it in
// full. With the light off the ambient of 0.1 remains, which explains the upper bound of 0.2 for
// the dark picture.
TEST_F(RenderTest, SunLightsFacesTurnedToIt) {
    RenderSettings& rs = RenderSettings::Current();
    rs.fog = false;
    rs.ambientLight = {0.1f, 0.1f, 0.1f, 1};
    rs.ambientSkyColor = {0, 0, 0, 1};
    GameObject& sun = NewObject("Sun");  // shining along +z, as the camera looks
    Light& light = sun.AddComponent<Light>();
    light.color = {1, 1, 1, 1};
    Camera& cam = MakeCamera({0, 0, 0}, {0, 0, 1});
    cam.clearFlags = CameraClear::SolidColor;
    cam.backgroundColor = {0, 0, 0, 1};
    Box({0, 0, 10}, Vec3(4.f), Paint({1, 1, 1, 1}));
    const float lit = Frame::Luminance(Draw().At(kWidth / 2, kHeight / 2));
    light.SetEnabled(false);
    const float dark = Frame::Luminance(Draw().At(kWidth / 2, kHeight / 2));
    EXPECT_GT(lit, 0.7f);
    EXPECT_LT(dark, 0.2f);
}

struct NightLightCase {
    const char* name;
    const char* shader;
    bool flash;  // a point light (lightning) rather than a headlight beam
    bool lit;
};

class NightLightTest : public RenderTest, public ::testing::WithParamInterface<NightLightCase> {};

// The road is measured with the light on and again with it off, so the result is a difference and
// does not hang on the absolute brightness of a shader. The ambient is kept very low to leave room
// for that difference.
TEST_P(NightLightTest, LightsTheRoad) {
    RenderSettings& rs = RenderSettings::Current();
    rs.fog = false;
    rs.ambientLight = {0.02f, 0.02f, 0.03f, 1};
    rs.ambientSkyColor = {0, 0, 0, 1};
    Camera& cam = MakeCamera({0, 3, -2}, {0, 0, 12});
    cam.clearFlags = CameraClear::SolidColor;
    cam.backgroundColor = {0, 0, 0, 1};
    GameObject& road = NewObject("Road");
    road.AddComponent<MeshFilter>(Mesh::Grid({40, 80}, 4, 8));
    road.AddComponent<MeshRenderer>(Paint({0.5f, 0.5f, 0.5f, 1}, GetParam().shader));
    GameObject& lamp = NewObject("Lamp");
    // The two kinds of light are different component types; a pointer to their base lets the
    // common part below switch off either one.
    Component* light = nullptr;
    if (GetParam().flash) {
        lamp.transform().SetPosition({0, 15, 10});
        Light& flash = lamp.AddComponent<Light>();
        flash.type = LightType::Point;
        flash.range = 60;
        flash.intensity = 3;
        light = &flash;
    } else {
        lamp.transform().SetPosition({0, 1.2f, 0});
        // Pitched 10 degrees down from a height of 1.2, the middle of the beam meets the road
        // about 1.2 / tan(10°) = 6.8 units ahead, in front of the camera.
        lamp.transform().SetEulerAngles({10, 0, 0});
        light = &lamp.AddComponent<Projector>();
    }
    // The camera looks down at the road, so the lower half of the picture is where it is measured.
    // Each call draws its own frame.
    const auto road_ = [&] { return Draw().MeanLuminance(0, kHeight / 2); };
    const float on = road_();
    light->SetEnabled(false);
    const float off = road_();
    if (GetParam().lit)
        EXPECT_GT(on, off + 0.1f);
    else
        EXPECT_NEAR(on, off, 0.01f);
}

// Three pairs of light and shader must brighten the road by more than 0.1. The fourth, a point
// light on Mobile/Diffuse, must leave it within 0.01 of the unlit picture.
INSTANTIATE_TEST_SUITE_P(
    Lights, NightLightTest,
    ::testing::Values(NightLightCase{"BeamOnStandard", "Standard", false, true},
                      NightLightCase{"BeamOnMobileDiffuse", "Mobile/Diffuse", false, true},
                      NightLightCase{"FlashOnLegacyDiffuse", "Legacy Shaders/Diffuse", true, true},
                      NightLightCase{"FlashSkipsMobileDiffuse", "Mobile/Diffuse", true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RenderTest, ReplacementShaderDrawsMatchingObjectsOnly) {
    RenderSettings::Current().fog = false;
    RenderSettings::Current().ambientLight = {0, 0, 0, 1};
    RenderSettings::Current().ambientSkyColor = {0, 0, 0, 1};
    Camera& cam = MakeCamera({0, 0, 0}, {0, 0, 1});
    cam.clearFlags = CameraClear::SolidColor;
    cam.backgroundColor = {0, 0, 0, 1};
    Box({-3, 0, 10}, Vec3(3.f), Paint({1, 1, 1, 1}));  // opaque, unlit scene: black
    Box({3, 0, 10}, Vec3(3.f),
        Paint({1, 1, 1, 0.8f}, "Transparent/Diffuse"));  // another render type
    // Columns 240 and 400 on the middle row, one on each box.
    const int left = kWidth / 2 - kWidth / 8, right = kWidth / 2 + kWidth / 8;
    Frame f = Draw();
    EXPECT_LT(f.At(left, kHeight / 2).r, 0.1f);
    // No light reaches the scene, so the left box was black in its own shader. Turning white shows
    // both that the replacement is used and that it takes the colour from the box's own material.
    cam.SetReplacementShader(Shader::Find("Unlit"), "RenderType");
    f = Draw();
    EXPECT_GT(f.At(left, kHeight / 2).r, 0.9f) << "drawn with the replacement: unlit white";
    EXPECT_LT(f.At(right, kHeight / 2).r, 0.05f) << "no replacement for its render type: not drawn";
}

// --- a camera's own lighting and the map shader ---

/// Two cameras side by side on the same scene: the left one with `lighting` of its own.
class CameraLightingTest : public RenderTest {
  protected:
    // Both cameras look the same way and agree in far clip, clear mode and background, so a
    // difference between the halves comes from `lighting`. The left one is returned for callers
    // that want to change it further.
    Camera& Pair(const CameraLighting& lighting) {
        Camera& left = MakeCamera({0, 0, 0}, {0, 0, 1});
        // Viewport rectangles are fractions of the screen: this is the left half over the full
        // height, and the other camera starts at 0.5.
        left.rect = {0, 0, 0.5f, 1};
        left.lighting = lighting;
        GameObject& eye = NewObject("Right");
        eye.transform().LookAt({0, 0, 1});
        Camera& right = eye.AddComponent<Camera>();
        right.rect = {0.5f, 0, 0.5f, 1};
        right.farClipPlane = 2000;
        for (Camera* c : {&left, &right}) {
            c->clearFlags = CameraClear::SolidColor;
            c->backgroundColor = {0, 0, 0, 1};
        }
        return left;
    }
    // Pixels (160, 180) and (480, 180), the centres of the two halves, where a box straight ahead
    // of both cameras appears.
    static constexpr int kLeft = kWidth / 4, kRight = kWidth * 3 / 4, kMiddle = kHeight / 2;
};

TEST_F(CameraLightingTest, OneCameraSeesThroughTheFogTheOtherDoesNot) {
    RenderSettings& rs = RenderSettings::Current();
    rs.fog = true;
    rs.fogColor = {0.6f, 0.6f, 0.6f, 1};
    rs.fogStartDistance = 20;
    rs.fogEndDistance = 150;
    // The initialiser names one setting and leaves the others of CameraLighting at their defaults.
    // The box's near face at 400 - 60 = 340 lies beyond the fog's end at 150, so the right camera
    // must see nothing but fog colour.
    Pair({.fog = false});
    Box({0, 0, 400}, Vec3(120.f), Paint({1, 0, 0, 1}, "Unlit"));
    const Frame f = Draw();
    EXPECT_GT(f.At(kLeft, kMiddle).r, 0.8f);
    EXPECT_LT(f.At(kLeft, kMiddle).g, 0.2f) << "no fog for the camera without it";
    EXPECT_NEAR(f.At(kRight, kMiddle).g, 0.6f, 0.05f) << "the scene's fog for the other";
    // The left camera's override must work for its own drawing and not be written into the shared
    // settings.
    EXPECT_TRUE(rs.fog) << "the scene's settings are left as they were";
}

TEST_F(CameraLightingTest, OneCameraLightsTheSceneWithItsOwnAmbient) {
    RenderSettings& rs = RenderSettings::Current();
    rs.fog = false;
    rs.ambientLight = {0, 0, 0, 1};
    rs.ambientSkyColor = {0, 0, 0, 1};
    // With the scene's ambient, sky ambient and sun colour all black, the right half has no light
    // to show the white box by. The brightness on the left must come from the camera's own
    // ambient.
    rs.sky.sunColor = {0, 0, 0, 1};
    const Color bright{0.9f, 0.9f, 0.9f, 1};
    Pair({.ambientLight = bright, .ambientSkyColor = bright});
    Box({0, 0, 12}, Vec3(4.f), Paint({1, 1, 1, 1}, "Mobile/Diffuse"));
    const Frame f = Draw();
    EXPECT_GT(f.At(kLeft, kMiddle).r, 0.6f) << "lit by the camera's ambient";
    EXPECT_LT(f.At(kRight, kMiddle).r, f.At(kLeft, kMiddle).r - 0.4f) << "dark in the scene's";
    EXPECT_EQ(rs.ambientLight, Color(0, 0, 0, 1));
}

TEST_F(RenderTest, TheMapShaderDrawsEachSurfaceInOneFlatColour) {
    RenderSettings::Current().fog = false;
    RenderSettings::Current().ambientLight = {0, 0, 0, 1};
    RenderSettings::Current().ambientSkyColor = {0, 0, 0, 1};
    Camera& cam = MakeCamera({0, 0, 0}, {0, 0, 1});
    cam.clearFlags = CameraClear::SolidColor;
    cam.backgroundColor = {0, 0, 0, 1};
    // Red and blue squares: a map shows their average, the same wherever it is looked at.
    auto checker = std::make_shared<Texture>("checker", 2, 2);
    // Pixels 0 and 3 are red, 1 and 2 blue, so equal colours touch at the corners and the mean is
    // 0.5 in both channels. Pixel i starts at byte i * 4: for i = 3, red is at 12, blue at 14 and
    // alpha at 15.
    for (int i = 0; i < 4; ++i) {
        const bool red = i == 0 || i == 3;
        checker->pixels[static_cast<std::size_t>(i * 4)] = red ? 255 : 0;
        checker->pixels[static_cast<std::size_t>(i * 4 + 2)] = red ? 0 : 255;
        checker->pixels[static_cast<std::size_t>(i * 4 + 3)] = 255;
    }
    // The pixels were written directly into the array, so the texture has to be told that they
    // changed.
    checker->MarkChanged();
    auto paint = Paint({1, 1, 1, 1});
    paint->mainTexture = checker;
    // Repeated eight times each way, the two-pixel pattern puts 16 squares along a side. A shader
    // that sampled it normally would give squares of red and blue instead of one colour.
    paint->mainTextureScale = {8, 8};
    Box({0, 0, 10}, Vec3(8.f), paint);
    cam.SetReplacementShader(Shader::Find("Navigation/Map"), "RenderType");
    const Frame f = Draw();
    // Samples (280, 160), (320, 180) and (360, 200). Moving in both directions keeps the points
    // from all falling on the same part of the pattern.
    for (const int dx : {-40, 0, 40}) {
        const Color c = f.At(kWidth / 2 + dx, kHeight / 2 + dx / 2);
        EXPECT_NEAR(c.r, 0.5f, 0.06f) << dx;
        EXPECT_NEAR(c.b, 0.5f, 0.06f) << dx;
        EXPECT_LT(c.g, 0.05f) << dx;
    }
}

/// Draws as a GPU would: every quality level as it is, also on a software rasteriser.
class AnyDeviceRenderTest : public RenderTest {
  protected:
    // A skip in the base SetUp() returns from that function alone, so the lines after it still
    // run. That matters because TearDown() runs for skipped tests too and puts back whatever was
    // stored in `device`.
    void SetUp() override {
        RenderTest::SetUp();
        device = DeviceScorer::GraphicsDevice();
        DeviceScorer::SetGraphicsDevice("a test GPU");
    }
    // The device name is static and outlives the fixture. Left in place, the invented name would
    // change how later tests in the same process are drawn, including one that requires a software
    // device.
    void TearDown() override { DeviceScorer::SetGraphicsDevice(device); }
    std::string device;
};

class QualityLevelTest : public AnyDeviceRenderTest, public ::testing::WithParamInterface<int> {};

// Levels differ in what they draw, so the checks compare channels with each other or ask for a
// minimum brightness instead of exact colours.
TEST_P(QualityLevelTest, DrawsTheSceneAtAnyLevelAndRenderScale) {
    QualitySettings::Current().SetQualityLevel(GetParam());
    // Odd levels are drawn at half scale, even ones at full: 0 and 6 run at 1, while 3 and 5 run
    // at 0.5.
    QualitySettings::Current().renderScale = GetParam() % 2 ? 0.5f : 1.f;
    PostEffects::Current().bloom = PostEffects::Current().colorGrading = true;
    GameObject& sun = NewObject("Sun");
    sun.transform().SetEulerAngles({50, 30, 0});
    sun.AddComponent<Light>().shadows = LightShadows::Soft;
    MakeCamera({0, 2, -10}, {0, 1, 0});
    GameObject& ground = NewObject("Ground");
    ground.AddComponent<MeshFilter>(Mesh::Grid({100, 100}, 4, 4));
    ground.AddComponent<MeshRenderer>(Paint({0.3f, 0.6f, 0.3f, 1}));
    Box({0, 1, 0}, Vec3(2.f), Paint({0.9f, 0.1f, 0.1f, 1}));
    const Frame f = Draw(2);
    // The camera aims at the centre of the box, so a pixel ten rows below the middle still lies on
    // it.
    const Color box = f.At(kWidth / 2, kHeight / 2 - 10);
    EXPECT_GT(box.r, box.g + 0.2f) << "the red box in the middle";
    EXPECT_GT(f.MeanLuminance(kHeight - 20, kHeight), 0.3f) << "daylight sky at the top";
    EXPECT_GT(f.At(kWidth / 2, 10).g, f.At(kWidth / 2, 10).r) << "grass at the bottom";
}

INSTANTIATE_TEST_SUITE_P(Levels, QualityLevelTest, ::testing::Values(0, 3, 5, 6));

// Whether the box is visible tells which level is in effect: its near face, at 130 - 15 = 115, is
// past the far clip of 100, and only a level with a longer reach shows it. The camera itself is
// not changed between the checks.
TEST_F(AnyDeviceRenderTest, SoftwareRasteriserDrawsTheDearestLevelsAsGood) {
    RenderSettings::Current().fog = false;
    Camera& cam = MakeCamera({0, 0, 0}, {0, 0, 1});
    cam.clearFlags = CameraClear::SolidColor;
    cam.backgroundColor = {0, 0, 0, 1};
    cam.farClipPlane = 100;
    // Beyond the camera's own far clip, within the longer reach of the dearest level.
    Box({0, 0, 130}, Vec3(30.f), Paint({1, 1, 1, 1}, "Unlit"));
    QualitySettings::Current().SetQualityLevel(QualitySettings::kLevelCount - 1);
    const auto seen = [&] { return Frame::Luminance(Draw().At(kWidth / 2, kHeight / 2)) > 0.5f; };
    EXPECT_TRUE(seen()) << "a GPU draws the level chosen";
    // Nothing but the reported device name changes here, so the difference between the two
    // pictures is decided by that name.
    DeviceScorer::SetGraphicsDevice("llvmpipe (LLVM 15.0.6, 256 bits)");
    EXPECT_FALSE(seen()) << "a software rasteriser draws it as level "
                         << DeviceScorer::kSoftwareQualityLevel;
    // The software level limits dearer choices and must not raise cheaper ones. Level 0 therefore
    // stays in effect, and the setting read back below is still 0.
    QualitySettings::Current().SetQualityLevel(0);
    EXPECT_FALSE(seen()) << "cheaper levels stay as they are";
    EXPECT_EQ(QualitySettings::Current().level, 0) << "the chosen level itself is left alone";
}

// Light falls straight down, so a box above (x, z) darkens the ground at the same x and z. One box
// stays put and is static, the other is moved away and back, and the ground under each is sampled.
TEST_F(RenderTest, ShadowsFollowMovingCastersWhileStandingOnesStay) {
    RenderSettings& rs = RenderSettings::Current();
    rs.fog = false;
    rs.ambientLight = {0.1f, 0.1f, 0.1f, 1};
    rs.ambientSkyColor = {0, 0, 0, 1};
    QualitySettings::Current().SetQualityLevel(3);
    GameObject& sun = NewObject("Sun");  // straight down
    sun.transform().SetEulerAngles({90, 0, 0});
    sun.AddComponent<Light>().shadows = LightShadows::Hard;
    Camera& cam = MakeCamera({0, 3, -6}, {0, 0, 10});
    cam.clearFlags = CameraClear::SolidColor;
    cam.backgroundColor = {0, 0, 0, 1};
    GameObject& ground = NewObject("Ground");
    ground.AddComponent<MeshFilter>(Mesh::Grid({100, 100}, 4, 4));
    ground.AddComponent<MeshRenderer>(Paint({1, 1, 1, 1})).isStatic = true;
    // High above the view: only their shadows show, the standing one's from the static batch.
    Box({4, 30, 10}, Vec3(3.f), Paint({1, 1, 1, 1})).GetComponent<MeshRenderer>()->isStatic = true;
    GameObject& mover = Box({-4, 30, 10}, Vec3(3.f), Paint({1, 1, 1, 1}));
    const CameraView view = cam.View();
    const Mat4 vp = view.ProjectionMatrix() * view.ViewMatrix();
    // Finds the pixel of a point in the world: dividing by w gives -1 to 1 across the view, and
    // halving and adding 0.5 turns that into 0 to 1. A value of 0 thus lands at 320 of 640. The
    // point must lie in front of the camera.
    const auto pixel = [&](Vec3 p) {
        const Vec4 c = vp * Vec4(p, 1.f);
        return Vec2((c.x / c.w * 0.5f + 0.5f) * kWidth, (c.y / c.w * 0.5f + 0.5f) * kHeight);
    };
    // Worked out once on the ground below the two boxes; this holds because the camera does not
    // move during the test.
    const Vec2 standing = pixel({4, 0, 10}), moving = pixel({-4, 0, 10});
    // In full sun the white ground is white; in shadow it keeps the ambient and a third of the sun.
    const auto dark = [](const Frame& f, Vec2 p) {
        // The limit lies between the two states: about 0.1 + 0.33 = 0.43 in shadow and close to 1
        // in the sun.
        return Frame::Luminance(f.At(RoundToInt(p.x), RoundToInt(p.y))) < 0.7f;
    };
    // The second round starts with the mover back in place, so it also checks that its shadow
    // returns and that the standing shadow has outlived the changes.
    for (int round = 0; round < 2; ++round) {
        Frame f = Draw(2);
        EXPECT_TRUE(dark(f, standing)) << "round " << round;
        EXPECT_TRUE(dark(f, moving)) << "round " << round;
        // Far off at z = 300, the box drops its shadow well away from the sampled point.
        mover.transform().SetPosition({-4, 30, 300});
        f = Draw(2);
        EXPECT_TRUE(dark(f, standing)) << "round " << round;
        EXPECT_FALSE(dark(f, moving)) << "the mover took its shadow along, round " << round;
        mover.transform().SetPosition({-4, 30, 10});
    }
}

TEST_F(RenderTest, RainAddsStreaks) {
    Camera& cam = MakeCamera({0, 2, 0}, {0, 2, 10});
    cam.clearFlags = CameraClear::SolidColor;
    cam.backgroundColor = {0, 0, 0, 1};
    RainEffect& rain = NewObject("Rain").AddComponent<RainEffect>();
    // Streaks are thin and faint, so on a black background a luminance of 0.02 already counts. The
    // first call, before an intensity is set, must find no such pixel and so proves the background
    // clean.
    const auto streaks = [&] {
        return Draw().Share({0, 0, kWidth, kHeight},
                            [](const Color& c) { return Frame::Luminance(c) > 0.02f; });
    };
    EXPECT_EQ(streaks(), 0.f);
    rain.intensity = 1;
    EXPECT_GT(streaks(), 0.005f);
    rain.SetEnabled(false);  // a tunnel switches the effect off while the object stays shown
    EXPECT_EQ(streaks(), 0.f);
}

TEST_F(RenderTest, IdenticalObjectsShareDrawCalls) {
    Camera& cam = MakeCamera({0, 30, -60}, {0, 0, 0});
    cam.clearFlags = CameraClear::SolidColor;
    const auto mesh = Mesh::Box(Vec3(1.f));
    const auto material = Paint({0.3f, 0.6f, 0.3f, 1});
    // Clears the previous crowd by its tag, builds one of the wanted size and returns the draw
    // calls of the frame just drawn. The boxes share one mesh and one material.
    const auto drawCallsWith = [&](int count) {
        for (GameObject* o : FindAllWithTag("Crowd")) Destroy(o);
        // Rows of 40 boxes, two units apart: box 41 stands at x = 1 * 2 - 40 = -38 and z = 2. The
        // empty size is ignored because a mesh is passed.
        for (int i = 0; i < count; ++i)
            Box({(i % 40) * 2.f - 40.f, 0, (i / 40) * 2.f}, {}, material, mesh).SetTag("Crowd");
        Draw();
        return host->LastDrawStats().drawCalls;
    };
    const int few = drawCallsWith(10);
    const int many = drawCallsWith(400);
    // Equal, not merely close: 390 more boxes with the same mesh and material must not add a
    // single draw call.
    EXPECT_EQ(many, few);
}

TEST_F(RenderTest, CubeMapRenderCountsAndLeavesTheCameraAsItWas) {
    Camera& cam = MakeCamera({0, 2, 0}, {0, 2, 10});
    auto cube = std::make_shared<RenderTexture>("Cubemap", 64, 64);
    cube->isCubemap = true;
    // The call accepts a target marked as a cube map and must refuse the flat one below. A whole
    // cube counts as one render in renderCount, not one per face.
    EXPECT_TRUE(cam.RenderToCubemap(cube));
    Draw();
    EXPECT_EQ(cube->renderCount, 1);
    EXPECT_FALSE(cam.RenderToCubemap(std::make_shared<RenderTexture>("flat", 64, 64)));
    // A cube's faces need a 90 degree view, so a camera borrowed for them and not put back would
    // show it in its field of view.
    EXPECT_FLOAT_EQ(cam.fieldOfView, 60.f);
}

TEST_F(RenderTest, ScreenshotIsWritten) {
    MakeCamera({0, 2, 0}, {0, 2, 10});
    // A frame has to be drawn first, as the screenshot saves a picture that already exists.
    Draw();
    const std::string path = ::testing::TempDir() + "/render_test_shot.png";
    ASSERT_TRUE(host->SaveScreenshot(path));
    FILE* f = std::fopen(path.c_str(), "rb");
    // Stops here on a missing file, because fread and fclose must not be given a null pointer.
    ASSERT_NE(f, nullptr);
    unsigned char magic[8] = {};
    EXPECT_EQ(std::fread(magic, 1, 8, f), 8u);
    std::fclose(f);
    // A PNG file starts with a fixed eight-byte signature whose second to fourth bytes spell its
    // name; the picture itself is not decoded.
    EXPECT_EQ(magic[1], 'P');
    EXPECT_EQ(magic[2], 'N');
    EXPECT_EQ(magic[3], 'G');
}

// --- colour grading and the canvas's large layers ---

struct FrameDiff {
    int largest = 0;     ///< biggest channel difference, 0..255
    float offShare = 0;  ///< share of the pixels differing by more than 6 levels (the grade's gain
                         ///< on eight-bit steps)
};

// Compares pixel by pixel, taking the largest of the three colour differences and leaving alpha
// out. (10, 20, 30) against (12, 28, 30) gives 8, which counts as off. Frames of unequal size are
// compared up to the shorter one, but the share is taken over the pixels of `a`; for an empty `a`
// it is 0.
FrameDiff Compare(const Frame& a, const Frame& b) {
    FrameDiff d;
    int off = 0;
    for (std::size_t i = 0; i + 3 < a.rgba.size() && i + 3 < b.rgba.size(); i += 4) {
        int most = 0;
        for (std::size_t k = 0; k < 3; ++k)
            most = std::max(most, std::abs(int{a.rgba[i + k]} - int{b.rgba[i + k]}));
        d.largest = std::max(d.largest, most);
        off += most > 6 ? 1 : 0;
    }
    d.offShare =
        static_cast<float>(off) / static_cast<float>(std::max<std::size_t>(1, a.rgba.size() / 4));
    return d;
}

// On a GPU, where the bloom is drawn and so sends the picture through the full-screen grade.
TEST_F(AnyDeviceRenderTest, GradingDrawnWithTheSceneMatchesTheFullScreenGrade) {
    QualitySettings::Current().SetQualityLevel(DeviceScorer::kSoftwareQualityLevel);
    QualitySettings::Current().renderScale = 1;
    PostEffects& fx = PostEffects::Current();
    // All four adjustments are set away from neutral, so that leaving one out on either path would
    // show in the comparison.
    fx.colorGrading = true;
    fx.postExposure = 0.4f;
    fx.saturation = 1.3f;
    fx.contrast = 1.15f;
    fx.colorFilter = {1, 0.9f, 0.8f, 1};
    GameObject& dome = NewObject("Sky Dome");
    GameObject& sun = NewObject("Light", &dome.transform());
    sun.AddComponent<Light>().type = LightType::Directional;
    SkyController& sky = dome.AddComponent<SkyController>();
    sky.minutesPerSecond = 0;
    sky.SetHour(17.f);  // the sun low in the picture
    MakeCamera({0, 2, -10}, {0, 3, 20});
    GameObject& ground = NewObject("Ground");
    ground.AddComponent<MeshFilter>(Mesh::Grid({100, 100}, 4, 4));
    ground.AddComponent<MeshRenderer>(Paint({0.3f, 0.6f, 0.3f, 1}));
    Box({0, 1, 0}, Vec3(2.f), Paint({0.9f, 0.1f, 0.1f, 1}));
    // Stands in front of the red box and lets it through, so the two ways of grading are also
    // compared where colours are blended.
    Box({-1, 1.5f, -4}, Vec3(2.f), Paint({0.2f, 0.4f, 1.f, 0.5f}, "Transparent/Diffuse"));

    fx.bloom = false;
    const Frame inScene = Draw(2);
    // The statistics belong to the last frame drawn, so they are taken before the next Draw()
    // replaces them.
    const int inSceneDraws = host->LastDrawStats().drawCalls;
    // Bloom adding nothing still sends the picture through the full-screen grade.
    fx.bloom = true;
    fx.bloomIntensity = 0;
    const Frame fullScreen = Draw(2);
    const int fullScreenDraws = host->LastDrawStats().drawCalls;
    // A third picture without any grading. It guards the comparison: two ungraded pictures would
    // match as well, so more than half of the pixels have to differ from this one.
    fx.bloom = fx.colorGrading = false;
    const Frame ungraded = Draw(2);

    EXPECT_LT(inSceneDraws, fullScreenDraws) << "grading alone takes no pass of its own";
    const FrameDiff same = Compare(inScene, fullScreen);
    EXPECT_LE(same.largest, 12);
    EXPECT_LT(same.offShare, 0.01f);
    EXPECT_GT(Compare(inScene, ungraded).offShare, 0.5f) << "the grade shows";
}

TEST_F(RenderTest, ASoftwareRasteriserLeavesTheBloomOutAndStillGrades) {
    // The fixture leaves the real device name in place, so the test needs a machine that draws in
    // software; on another one it stops here.
    ASSERT_TRUE(DeviceScorer::SoftwareGraphics()) << "these tests draw with Mesa's llvmpipe";
    QualitySettings::Current().SetQualityLevel(DeviceScorer::kSoftwareQualityLevel);
    QualitySettings::Current().renderScale = 1;
    PostEffects& fx = PostEffects::Current();
    MakeCamera({0, 2, -10}, {0, 1, 0});
    // A white box in full sun: what the bloom would spread its glow from.
    GameObject& sun = NewObject("Sun");
    sun.transform().SetEulerAngles({50, 30, 0});
    sun.AddComponent<Light>().intensity = 2;
    Box({0, 1, 0}, Vec3(3.f), Paint({1, 1, 1, 1}));
    fx.bloom = false;
    fx.colorGrading = true;
    fx.saturation = 0.f;  // a grade that plainly shows: grey
    const Frame graded = Draw(2);
    const int gradedDraws = host->LastDrawStats().drawCalls;
    fx.bloom = true;
    fx.bloomIntensity = 3;
    const Frame bloomed = Draw(2);
    // The same number of draw calls shows that asking for bloom costs nothing here, and the
    // pictures must then be equal to the last level.
    EXPECT_EQ(host->LastDrawStats().drawCalls, gradedDraws) << "no bright, blur or composite pass";
    const FrameDiff same = Compare(graded, bloomed);
    EXPECT_EQ(same.largest, 0) << "no glow round the box";
    // With saturation at 0 the channels of a graded pixel are equal. Ten rows below the top is
    // sky, whose own blue would otherwise keep r and b apart.
    const Color sky = bloomed.At(kWidth / 2, kHeight - 10);
    EXPECT_NEAR(sky.r, sky.b, 0.02f) << "the grade still greys the blue sky";
}

struct LayerCase {
    const char* name;
    SpriteShape shape;
    std::vector<float> alphas;  ///< black layers stacked over the white picture
};

class CanvasLayerTest : public RenderTest, public ::testing::WithParamInterface<LayerCase> {};

// Black layers of equal size are stacked over white, and the brightness left is compared with the
// product of what each layer lets through. One channel is enough, since black over white stays
// grey.
TEST_P(CanvasLayerTest, LargeLayersCoverAsDrawnOneByOne) {
    Camera& cam = MakeCamera({0, 0, 0}, {0, 0, 1});
    cam.clearFlags = CameraClear::SolidColor;
    cam.backgroundColor = {1, 1, 1, 1};
    auto sprite = std::make_shared<Sprite>();
    sprite->shape = GetParam().shape;
    sprite->radius = 40;
    GameObject& ui = Canvas();
    std::vector<RectTransform*> layers;
    float through = 1;  // the share of the white left
    for (float a : GetParam().alphas) {
        RectTransform& rt = CreateUiObject(engine.scene(), "Layer", &ui.transform());
        rt.sizeDelta = {1200, 720};
        Image& image = rt.gameObject().AddComponent<Image>();
        image.sprite = sprite;
        image.color = {0, 0, 0, a};
        // Alphas of 0.45 and 0.36 leave 0.55 * 0.64 = 0.352 of the white, and three of 0.5 leave
        // 0.125.
        through *= 1 - a;
        layers.push_back(&rt);
    }
    const Frame f = Draw();
    const Rect r = layers.front()->ScreenRect();
    const auto expectShade = [&](float x, float y, float white, const char* where) {
        const Color c = f.At(RoundToInt(x), RoundToInt(y));
        EXPECT_NEAR(c.r, white, 0.02f) << where;
    };
    const float cx = r.x + r.width / 2, cy = r.y + r.height / 2;
    expectShade(cx, cy, through, "middle");
    // Points at several depths along the middle of each side find strips that are missed or
    // covered twice: under a single layer of 0.5 a missed strip would read 1 and a doubled one
    // 0.25.
    for (float inset : {3.f, 10.f, 45.f}) {
        expectShade(r.x + inset, cy, through, "left rim");
        expectShade(r.x + r.width - inset, cy, through, "right rim");
        expectShade(cx, r.y + inset, through, "bottom rim");
        expectShade(cx, r.y + r.height - inset, through, "top rim");
    }
    expectShade(r.x + r.width / 4, r.y - 4, 1, "outside");
    const bool rounded = GetParam().shape == SpriteShape::RoundedRect;
    // Where the cases part: a rounded panel leaves the outermost corner pixel white, a plain
    // rectangle covers it like the rest.
    expectShade(r.x + 1, r.y + 1, rounded ? 1.f : through, "the very corner");
    expectShade(r.x + 40, r.y + 40, through, "inside the corner's arc");
}

INSTANTIATE_TEST_SUITE_P(
    Layers, CanvasLayerTest,
    ::testing::Values(LayerCase{"one_dim", SpriteShape::Rect, {0.45f}},
                      LayerCase{"two_dims_stacked", SpriteShape::Rect, {0.45f, 0.36f}},
                      LayerCase{"three_dims_stacked", SpriteShape::Rect, {0.5f, 0.5f, 0.5f}},
                      LayerCase{"rounded_panel", SpriteShape::RoundedRect, {0.9f}},
                      LayerCase{"rounded_panel_twice", SpriteShape::RoundedRect, {0.5f, 0.5f}}),
    [](const auto& info) { return std::string(info.param.name); });

// A dialog's dim over the whole screen darkens the world and the controls below it alike, and
// leaves what is drawn above it alone, whether the 3D picture ends in a full-screen pass of its
// own (the dim then goes on there) or is drawn straight onto the screen.
struct CoverCase {
    const char* name;
    // At 0.5 the scene is drawn smaller than the screen and needs a pass to enlarge it; at 1 it
    // can go straight to the screen.
    float renderScale;
};

class ScreenCoverTest : public RenderTest, public ::testing::WithParamInterface<CoverCase> {};

TEST_P(ScreenCoverTest, ADimOverTheWholeScreenShadesOnlyWhatLiesBelowIt) {
    QualitySettings::Current().renderScale = GetParam().renderScale;
    // Either effect could bring in a full-screen pass of its own, so both are off and the render
    // scale alone picks the path.
    PostEffects::Current().bloom = PostEffects::Current().colorGrading = false;
    Camera& cam = MakeCamera({0, 0, 0}, {0, 0, 1});
    cam.clearFlags = CameraClear::SolidColor;
    cam.backgroundColor = {0.9f, 0.1f, 0.1f, 1};
    GameObject& ui = Canvas();
    // Layers are stacked in the order of these calls: the button first, the dim over it, the panel
    // last. Changing the order changes which of them should be shaded.
    const auto layer = [&](const char* name, Vec2 size, Color c) -> RectTransform& {
        RectTransform& rt = CreateUiObject(engine.scene(), name, &ui.transform());
        rt.sizeDelta = size;
        rt.gameObject().AddComponent<Image>().color = c;
        return rt;
    };
    RectTransform& button = layer("Button", {200, 100}, {0.1f, 0.8f, 0.2f, 1});
    button.anchoredPosition = {-150, 0};
    // Far larger than the screen, so the dim reaches past every edge.
    layer("Dim", {4000, 4000}, {0.2f, 0.3f, 0.6f, 0.5f});
    RectTransform& panel = layer("Panel", {120, 80}, {1, 1, 1, 1});
    panel.anchoredPosition = {150, 0};

    const Frame f = Draw(2);
    const auto expectColour = [&](const RectTransform& rt, Color want, const char* what) {
        const Rect r = rt.ScreenRect();
        const Color c = f.At(RoundToInt(r.x + r.width / 2), RoundToInt(r.y + r.height / 2));
        EXPECT_NEAR(c.r, want.r, 0.02f) << what;
        EXPECT_NEAR(c.g, want.g, 0.02f) << what;
        EXPECT_NEAR(c.b, want.b, 0.02f) << what;
    };
    // What the dim makes of a colour below it, halfway towards its own (0.2, 0.3, 0.6). The
    // button's (0.1, 0.8, 0.2) becomes (0.15, 0.55, 0.4), and the world's red of 0.9 becomes 0.55.
    const auto through = [](Color below) {
        return Color{Lerp(below.r, 0.2f, 0.5f), Lerp(below.g, 0.3f, 0.5f),
                     Lerp(below.b, 0.6f, 0.5f), 1};
    };
    // Near the bottom-left corner, clear of the button and the panel, so it shows the dimmed
    // background alone.
    const Color world = f.At(8, 8);
    EXPECT_NEAR(world.r, through(cam.backgroundColor).r, 0.02f) << "the world behind the dim";
    EXPECT_NEAR(world.b, through(cam.backgroundColor).b, 0.02f) << "the world behind the dim";
    expectColour(button, through({0.1f, 0.8f, 0.2f, 1}), "the button below the dim");
    expectColour(panel, {1, 1, 1, 1}, "the panel above it");
}

INSTANTIATE_TEST_SUITE_P(Paths, ScreenCoverTest,
                         ::testing::Values(CoverCase{"scaled_scene", 0.5f},
                                           CoverCase{"straight_to_screen", 1.f}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace fw::platform

namespace fw::platform {
namespace {

// Turns its camera green on its first frame, as a scene's own set-up would.
class FirstFrameTint final : public ComponentOf<FirstFrameTint> {
  public:
    // Uses the camera without a null check, so it must be added to an object that already has one,
    // as flatCamera() makes sure.
    void Start() override { gameObject().GetComponent<Camera>()->backgroundColor = {0, 1, 0, 1}; }
};

// A scene loaded at the end of a frame has not run yet: that frame keeps the last picture, and the
// next one shows the scene as its first frame left it, never as it was built.
TEST_F(RenderTest, AScenesFirstPictureIsAfterItsFirstFrame) {
    // Returns the new object so that a scene can add more to it; the camera is already in place by
    // then.
    const auto flatCamera = [](Color background) {
        GameObject& o = NewObject("Main Camera");
        o.SetTag("MainCamera");
        Camera& c = o.AddComponent<Camera>();
        c.clearFlags = CameraClear::SolidColor;
        c.backgroundColor = background;
        return &o;
    };
    // The builders hold flatCamera by reference, so these scenes may be built only while this test
    // is running.
    SceneManager::Register("RenderTest.Red", [&] { flatCamera({1, 0, 0, 1}); });
    SceneManager::Register("RenderTest.Next", [&] {
        flatCamera({0, 0, 1, 1})->AddComponent<FirstFrameTint>();
    });
    ASSERT_TRUE(engine.scenes().LoadSceneNow("RenderTest.Red"));
    const auto mostly = [](float r, float g, float b) {
        return [=](const Color& c) {
            return std::abs(c.r - r) < 0.2f && std::abs(c.g - g) < 0.2f && std::abs(c.b - b) < 0.2f;
        };
    };
    const Rect all{0, 0, kWidth, kHeight};
    EXPECT_GT(Draw().Share(all, mostly(1, 0, 0)), 0.9f);

    // Unlike LoadSceneNow() above, this only asks for the change, which comes at the end of a
    // frame. The next Draw() therefore runs the red scene once more and must still show red.
    engine.scenes().LoadScene("RenderTest.Next");
    EXPECT_GT(Draw().Share(all, mostly(1, 0, 0)), 0.9f) << "the last picture stays up";
    // Kept in a variable so that both checks look at one picture; a second Draw() would be a later
    // frame and could miss a flash of the blue.
    const Frame next = Draw();
    EXPECT_GT(next.Share(all, mostly(0, 1, 0)), 0.9f);
    EXPECT_EQ(next.Share(all, mostly(0, 0, 1)), 0.f) << "the scene as built is never shown";
}

}  // namespace
}  // namespace fw::platform
