/*
 * Supplies the interface's sprites without image files. Plain shapes are Sprite records that name
 * a shape, while icons are painted into a texture. For an icon, MakeIcon creates a Painter, Draw
 * picks the matching drawing function, and that function combines signed distance functions
 * through Add and Cut before Finish writes the pixels. The order of those calls matters, because
 * Cut removes only what was painted before it. Both kinds are cached by their parameters, so equal
 * requests share one sprite.
 */
#include "content/sprites.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include <fmt/format.h>

#include "platform/base/math.h"
#include "platform/base/mathf.h"

namespace fw::sprites {
namespace {

using platform::Sprite;
using platform::SpriteShape;
using platform::Texture;
using V = glm::vec2;

// Icons are drawn at 128 px: sharp at the sizes the HUD shows them (80–140 canvas units on a
// 1080-line screen) and small enough (64 KB each) to make them all at start-up.
constexpr int kIconPixels = 128;
// The share of the badge the glyph covers when it sits on a disc.
constexpr float kGlyphOnDisc = 0.62f;
// Applies to the black badge alone; the glyph on it keeps its own opacity.
constexpr float kDiscOpacity = 0.55f;

// Signed distances in icon units: the icon spans -1 … 1 on both axes, y up; negative inside.
float Circle(V p, V c, float r) {
    return glm::length(p - c) - r;
}
float RingD(V p, V c, float r, float width) {
    return std::abs(glm::length(p - c) - r) - width * 0.5f;
}
// `half` is the outer size with the rounding included, so the radius must not exceed the smaller
// half extent. With half (0.8, 0.5) and radius 0.12, the middle of the right edge gives 0, while
// the square corner gives 0.17 - 0.12 = 0.05 and falls outside.
float Box(V p, V c, V half, float radius = 0) {
    const V q = glm::abs(p - c) - half + V(radius);
    return glm::length(glm::max(q, V(0))) + std::min(std::max(q.x, q.y), 0.f) - radius;
}
// Clamping h to the two ends gives round caps that reach half the width beyond a and b. The ends
// must differ, since equal ones divide zero by zero.
float Segment(V p, V a, V b, float width) {
    const V pa = p - a, ba = b - a;
    const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.f, 1.f);
    return glm::length(pa - ba * h) - width * 0.5f;
}
// An arc of a circle from angle a0 to a1 (degrees, counter-clockwise from +x), `width` thick,
// with round ends.
float Arc(V p, V c, float r, float width, float a0, float a1) {
    const V d = p - c;
    // atan2 returns -180 to 180, so the loops move the angle into the turn that starts at a0. For
    // an arc from 130 to 230, a point at -170 becomes 190 and counts as within the sweep.
    float angle = std::atan2(d.y, d.x) * 180.f / platform::kPi;
    while (angle < a0) angle += 360.f;
    while (angle >= a0 + 360.f) angle -= 360.f;
    // Within the sweep the nearest point lies on the circle itself; beyond it, the nearer end
    // point decides, which makes the round ends.
    if (angle <= a1) return std::abs(glm::length(d) - r) - width * 0.5f;
    auto at = [&](float deg) {
        const float rad = deg * platform::kPi / 180.f;
        return c + r * V(std::cos(rad), std::sin(rad));
    };
    return std::min(glm::length(p - at(a0)), glm::length(p - at(a1))) - width * 0.5f;
}
}  // namespace

// Signed distance to a closed polygon, negative inside, for either winding and for concave
// outlines. The list must not be empty, and the first point must not be repeated at the end,
// because an edge of no length divides by zero.
float PolygonDistance(V p, const std::vector<V>& v) {
    float d = glm::dot(p - v[0], p - v[0]);
    float s = 1;
    // j trails i and starts at the last point, so the first pass handles the closing edge.
    for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        const V e = v[j] - v[i], w = p - v[i];
        const V b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.f, 1.f);
        // Squared distances are compared, so a single square root at the end is enough.
        d = std::min(d, glm::dot(b, b));
        const bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
        // Each edge that crosses the point's level on one side of it flips the sign, so an odd
        // number of crossings means inside. The half-open height tests count a shared corner once.
        // For the triangle in DrawVideo and the point (0, 0.1), only the upper slanted edge flips
        // it, giving a negative result.
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

namespace {
// Turns counter-clockwise about the origin: (0.8, 0) by 90 degrees gives (0, 0.8). Turning the
// sampled point by the negative angle turns the drawn shape by the positive one.
V Rotate(V p, float degrees) {
    const float r = degrees * platform::kPi / 180.f;
    const float c = std::cos(r), s = std::sin(r);
    return {c * p.x - s * p.y, s * p.x + c * p.y};
}

// Coverage of white over a transparent ground, antialiased from the distance field.
class Painter {
  public:
    // On a disc the glyph shrinks about the centre, so the drawing functions use the same -1 … 1
    // coordinates with or without a badge.
    explicit Painter(bool disc) : scale_(disc ? kGlyphOnDisc : 1.f), disc_(disc) {
        alpha_.assign(static_cast<std::size_t>(kIconPixels * kIconPixels), 0.f);
    }

    template <typename F>
    void Add(F&& sdf, float opacity = 1) {
        // Taking the maximum joins shapes without brightening their overlaps, so neighbouring Adds
        // can run in any order.
        Each([&](float& a, float cover) { a = std::max(a, cover * opacity); }, sdf);
    }
    template <typename F>
    void Cut(F&& sdf) {
        // Scales down the coverage painted so far; an Add that follows can fill the hole again.
        Each([](float& a, float cover) { a *= 1 - cover; }, sdf);
    }

    // Lays the glyph over the badge and leaves the painter unchanged.
    std::shared_ptr<Texture> Finish(std::string name, float glyphLevel) const {
        auto tex = std::make_shared<Texture>(std::move(name), kIconPixels, kIconPixels);
        for (int y = 0; y < kIconPixels; ++y)
            for (int x = 0; x < kIconPixels; ++x) {
                const std::size_t i = static_cast<std::size_t>(y * kIconPixels + x);
                const float glyph = alpha_[i];
                const float ground =
                    disc_ ? Cover(Circle(Unit(x, y), V(0), 0.97f), 1.f) * kDiscOpacity : 0.f;
                // Ordinary "over" blending. A glyph coverage of 0.5 on the full disc gives 0.5 +
                // 0.55 * 0.5 = 0.775, and the level then becomes 0.5 / 0.775 = 0.645 of
                // glyphLevel.
                const float a = glyph + ground * (1 - glyph);
                // Straight alpha: the badge is black, the glyph `glyphLevel` grey.
                const float white = (a > 0 ? glyph / a : 1.f) * glyphLevel;
                std::uint8_t* px = &tex->pixels[i * 4];
                const auto level = static_cast<std::uint8_t>(platform::RoundToInt(white * 255.f));
                px[0] = px[1] = px[2] = level;
                px[3] = static_cast<std::uint8_t>(platform::RoundToInt(a * 255.f));
            }
        tex->MarkChanged();
        return tex;
    }

  private:
    // Samples pixel centres, so x runs from -0.996 to 0.996. Since y points up, row 0 is the
    // bottom of the picture.
    static V Unit(int x, int y) {
        return {(static_cast<float>(x) + 0.5f) / kIconPixels * 2.f - 1.f,
                (static_cast<float>(y) + 0.5f) / kIconPixels * 2.f - 1.f};
    }
    // A ramp one pixel wide: 0.5 on the edge, 1 from half a pixel inside and 0 from half a pixel
    // outside. Multiplying by the scale turns glyph units back into picture units, so a shrunken
    // glyph keeps an equally sharp edge.
    static float Cover(float distance, float scale) {
        constexpr float kPixel = 2.f / kIconPixels;
        return std::clamp(0.5f - distance * scale / kPixel, 0.f, 1.f);
    }
    // A tile lying wholly outside a shape's edge is left as it is (coverage 0 changes nothing)
    // and one wholly inside is covered: the distance at the tile's middle tells, since no shape's
    // distance changes faster than twice the distance moved (the pedals' lean is the steepest).
    // The picture is the same as from every pixel's own distance, for a tenth of the work.
    template <typename Op, typename F>
    void Each(Op&& op, F&& sdf) {
        // Must divide kIconPixels evenly, or the inner loops would run past the rows and the end
        // of alpha_.
        constexpr int kTile = 8;
        constexpr float kPixel = 2.f / kIconPixels;
        // Twice the tile's half diagonal, in glyph units: 4 * 1.414 pixels of 0.0156 make 0.088,
        // doubled to 0.177 at full scale and 0.285 on a disc.
        const float reach = 2.f * kTile * 0.5f * std::numbers::sqrt2_v<float> * kPixel / scale_;
        const float edge = 0.5f * kPixel / scale_;
        for (int ty = 0; ty < kIconPixels; ty += kTile)
            for (int tx = 0; tx < kIconPixels; tx += kTile) {
                // The middle of an even-sized tile falls on a pixel corner, so no half pixel is
                // added here as it is in Unit.
                const V middle = V(static_cast<float>(tx + kTile / 2) / kIconPixels * 2.f - 1.f,
                                   static_cast<float>(ty + kTile / 2) / kIconPixels * 2.f - 1.f);
                const float d = sdf(middle / scale_);
                if (d - reach >= edge) continue;
                // The op still runs on a fully covered tile, with coverage 1; only the distance
                // calls for its pixels are saved.
                const bool inside = d + reach <= -edge;
                for (int y = ty; y < ty + kTile; ++y)
                    for (int x = tx; x < tx + kTile; ++x)
                        op(alpha_[static_cast<std::size_t>(y * kIconPixels + x)],
                           inside ? 1.f : Cover(sdf(Unit(x, y) / scale_), scale_));
            }
    }

    float scale_;
    bool disc_;
    // Glyph coverage only, row by row. The disc joins in Finish, so a Cut opens the glyph onto the
    // badge and does not pierce the badge.
    std::vector<float> alpha_;
};

void DrawArrow(Painter& p, bool left) {
    std::vector<V> arrow{{-0.85f, 0},    {-0.1f, 0.62f},  {-0.1f, 0.24f}, {0.8f, 0.24f},
                         {0.8f, -0.24f}, {-0.1f, -0.24f}, {-0.1f, -0.62f}};
    // Mirroring reverses the winding, which PolygonDistance accepts.
    if (!left)
        for (V& v : arrow) v.x = -v.x;
    p.Add([&](V q) { return PolygonDistance(q, arrow); });
}

void DrawHeadlights(Painter& p) {
    // The lamp, round towards the left, flat where the light leaves it.
    p.Add([](V q) { return std::max(Circle(q, {-0.22f, 0}, 0.5f), q.x + 0.02f); });
    // Four beams start at heights 0.36, 0.12, -0.12 and -0.36, and each falls by 0.14 on its way
    // right.
    for (int i = 0; i < 4; ++i) {
        const float y = 0.36f - 0.24f * static_cast<float>(i);
        p.Add([y](V q) { return Segment(q, {0.14f, y}, {0.82f, y - 0.14f}, 0.1f); });
    }
}

void DrawHazard(Painter& p) {
    const std::vector<V> outer{{0, 0.82f}, {0.86f, -0.66f}, {-0.86f, -0.66f}};
    const std::vector<V> inner{{0, 0.3f}, {0.36f, -0.33f}, {-0.36f, -0.33f}};
    // The absolute value turns the filled triangle into an outline along its edge, 0.14 thick here
    // and 0.12 for the inner one.
    p.Add([&](V q) { return std::abs(PolygonDistance(q, outer)) - 0.07f; });
    p.Add([&](V q) { return std::abs(PolygonDistance(q, inner)) - 0.06f; });
}

void DrawWipers(Painter& p) {
    // The arc's ends fall at about (±0.86, -0.15), where the straight bar below starts and stops,
    // so the two close into a windscreen.
    p.Add([](V q) { return Arc(q, {0, -0.55f}, 0.95f, 0.1f, 25, 155); });
    p.Add([](V q) { return Segment(q, {-0.86f, -0.15f}, {0.86f, -0.15f}, 0.1f); });
    p.Add([](V q) { return Segment(q, {0, -0.45f}, {-0.42f, 0.3f}, 0.1f); });
    p.Add([](V q) { return Circle(q, {0, -0.45f}, 0.1f); });
    for (float x : {0.15f, 0.38f, 0.6f})
        p.Add([x](V q) { return Segment(q, {x, -0.62f}, {x + 0.06f, -0.82f}, 0.08f); });
}

void DrawCamera(Painter& p) {
    p.Add([](V q) { return Box(q, {0, -0.08f}, {0.8f, 0.5f}, 0.12f); });
    p.Add([](V q) { return Box(q, {-0.35f, 0.48f}, {0.22f, 0.12f}, 0.04f); });
    // The cut has to come between the body and the lens: it clears a radius of 0.34, and the lens
    // of 0.2 then leaves a gap around itself.
    p.Cut([](V q) { return Circle(q, {0.05f, -0.08f}, 0.34f); });
    p.Add([](V q) { return Circle(q, {0.05f, -0.08f}, 0.2f); });
}

void DrawFuel(Painter& p) {
    p.Add([](V q) { return Box(q, {-0.25f, -0.05f}, {0.38f, 0.72f}, 0.08f); });
    p.Cut([](V q) { return Box(q, {-0.25f, 0.33f}, {0.24f, 0.18f}, 0.04f); });
    p.Add([](V q) { return Box(q, {-0.25f, -0.8f}, {0.5f, 0.07f}); });
    // The hose starts at the pump's right edge, -0.25 + 0.38 = 0.13. Each piece begins where the
    // last one ended, and the round caps fill the bends.
    p.Add([](V q) { return Segment(q, {0.13f, 0.35f}, {0.48f, 0.35f}, 0.09f); });
    p.Add([](V q) { return Segment(q, {0.48f, 0.35f}, {0.62f, 0.15f}, 0.09f); });
    p.Add([](V q) { return Segment(q, {0.62f, 0.15f}, {0.62f, -0.5f}, 0.09f); });
    p.Add([](V q) { return Segment(q, {0.62f, -0.5f}, {0.4f, -0.55f}, 0.09f); });
    p.Add([](V q) { return Segment(q, {0.4f, -0.55f}, {0.4f, -0.2f}, 0.09f); });
}

void DrawEngine(Painter& p) {
    p.Add([](V q) { return Box(q, {-0.02f, -0.1f}, {0.5f, 0.38f}, 0.05f); });
    p.Add([](V q) { return Box(q, {-0.05f, 0.36f}, {0.24f, 0.1f}); });
    p.Add([](V q) { return Box(q, {-0.05f, 0.52f}, {0.36f, 0.07f}); });
    p.Add([](V q) { return Box(q, {0.62f, -0.08f}, {0.14f, 0.2f}); });
    p.Add([](V q) { return Box(q, {-0.66f, -0.08f}, {0.14f, 0.1f}); });
    p.Add([](V q) { return Segment(q, {-0.8f, -0.28f}, {-0.8f, 0.12f}, 0.09f); });
    // The slot lies wholly within the block and comes last, as the block must be painted before it
    // can be cut.
    p.Cut([](V q) { return Box(q, {-0.02f, -0.12f}, {0.3f, 0.05f}); });
}

void DrawHorn(Painter& p) {
    const std::vector<V> horn{{-0.78f, 0.13f}, {0.02f, 0.13f},  {0.4f, 0.46f},
                              {0.4f, -0.46f},  {0.02f, -0.13f}, {-0.78f, -0.13f}};
    p.Add([&](V q) { return PolygonDistance(q, horn); });
    // Both arcs share the centre (0.1, 0), so the sound waves stay evenly spaced.
    p.Add([](V q) { return Arc(q, {0.1f, 0}, 0.52f, 0.08f, -38, 38); });
    p.Add([](V q) { return Arc(q, {0.1f, 0}, 0.74f, 0.08f, -42, 42); });
}

// A pedal plate leaning by `slant` (x shift per unit of height), with its grip ribs. The lean
// makes the picture read as a pedal seen from the driver's seat and shows when it is mirrored.
void DrawPedal(Painter& p, V half, float slant) {
    // Undoing the lean on the sampled point leans the plate: the accelerator's top, at 0.88, moves
    // right by 0.88 * 0.12 = 0.106. The distance is slightly distorted by this, so a much larger
    // slant would break the limit that Each relies on.
    auto lean = [slant](V q) { return V(q.x - q.y * slant, q.y); };
    p.Add([half, lean](V q) { return Box(lean(q), {0, 0}, half, 0.14f); });
    const int ribs = half.y > 0.6f ? 6 : 4;
    for (int i = 0; i < ribs; ++i) {
        // Divides the height into ribs + 1 equal steps, which keeps ribs off both ends. The brake,
        // with half height 0.55 and four ribs, gets them at -0.33, -0.11, 0.11 and 0.33.
        const float y = -half.y + (static_cast<float>(i) + 1) * 2 * half.y / (ribs + 1);
        p.Cut([half, y, lean](V q) {
            return Box(lean(q), {0, y}, {half.x - 0.16f, 0.035f}, 0.03f);
        });
    }
}

void DrawSteeringWheel(Painter& p) {
    p.Add([](V q) { return RingD(q, {0, 0}, 0.8f, 0.17f); });
    p.Add([](V q) { return Circle(q, {0, 0}, 0.22f); });
    // The spokes run to 0.8, the middle of the rim's thickness, so their round ends are hidden in
    // it.
    for (float deg : {-90.f, 15.f, 165.f})
        p.Add([deg](V q) { return Segment(q, {0, 0}, Rotate({0.8f, 0}, deg), 0.14f); });
}

// A letter drawn with strokes, about 0.6 units high, centred at `c`.
void DrawP(Painter& p, V c) {
    p.Add([c](V q) { return Segment(q, c + V(-0.12f, -0.3f), c + V(-0.12f, 0.3f), 0.12f); });
    // The bowl's ends lie at heights 0.29 and -0.03, exactly where the two horizontal strokes
    // below meet it.
    p.Add([c](V q) { return Arc(q, c + V(0.02f, 0.13f), 0.16f, 0.11f, -90, 90); });
    p.Add([c](V q) { return Segment(q, c + V(-0.12f, 0.29f), c + V(0.02f, 0.29f), 0.11f); });
    p.Add([c](V q) { return Segment(q, c + V(-0.12f, -0.03f), c + V(0.02f, -0.03f), 0.11f); });
}

void DrawHandbrake(Painter& p) {
    p.Add([](V q) { return RingD(q, {0, 0}, 0.55f, 0.1f); });
    // The left bracket is written as 130 to 230 because Arc needs its end angle above its start;
    // -130 would not work as the end.
    p.Add([](V q) { return Arc(q, {0, 0}, 0.8f, 0.09f, 130, 230); });
    p.Add([](V q) { return Arc(q, {0, 0}, 0.8f, 0.09f, -50, 50); });
    DrawP(p, {0.02f, 0});
}

void DrawRetarder(Painter& p) {
    // The retarder stalk on the steering column with its notches: it leans, so it shows which
    // side of the screen it is on when mirrored.
    p.Add([](V q) { return Segment(q, {-0.62f, -0.62f}, {0.3f, 0.3f}, 0.17f); });
    p.Add([](V q) { return Circle(q, {0.42f, 0.42f}, 0.22f); });
    p.Add([](V q) { return Circle(q, {-0.62f, -0.62f}, 0.16f); });
    // The notches sit 33 degrees to either side of the stalk's 45, measured around its lower end.
    for (float deg : {12.f, 78.f})
        p.Add([deg](V q) {
            return Segment(q, V(-0.62f, -0.62f) + Rotate({0.5f, 0}, deg),
                           V(-0.62f, -0.62f) + Rotate({0.74f, 0}, deg), 0.09f);
        });
}

void DrawCruise(Painter& p) {
    // The sweep of 250 degrees leaves the gauge open at the bottom.
    p.Add([](V q) { return Arc(q, {0, -0.1f}, 0.68f, 0.13f, -35, 215); });
    p.Add([](V q) { return Segment(q, {0, -0.1f}, Rotate({0.5f, 0}, 50) + V(0, -0.1f), 0.12f); });
    p.Add([](V q) { return Circle(q, {0, -0.1f}, 0.12f); });
    // Points are turned about the origin first and then moved down by 0.1, so needle and ticks
    // share the arc's centre.
    for (float deg : {0.f, 60.f, 120.f, 180.f})
        p.Add([deg](V q) {
            return Segment(q, Rotate({0.42f, 0}, deg) + V(0, -0.1f),
                           Rotate({0.52f, 0}, deg) + V(0, -0.1f), 0.07f);
        });
}

void DrawPause(Painter& p) {
    p.Add([](V q) { return Box(q, {-0.28f, 0}, {0.13f, 0.55f}, 0.06f); });
    p.Add([](V q) { return Box(q, {0.28f, 0}, {0.13f, 0.55f}, 0.06f); });
}

void DrawRescue(Painter& p) {
    // A tow hook on its chain link.
    p.Add([](V q) { return RingD(q, {0.05f, 0.66f}, 0.14f, 0.09f); });
    p.Add([](V q) { return Segment(q, {0.05f, 0.52f}, {0.05f, -0.25f}, 0.14f); });
    // The lower half circle runs from x = -0.55 to x = 0.05, joining the hook's tip to its shank.
    p.Add([](V q) { return Arc(q, {-0.25f, -0.25f}, 0.3f, 0.14f, 180, 360); });
    p.Add([](V q) { return Segment(q, {-0.55f, -0.25f}, {-0.5f, 0.02f}, 0.12f); });
}

void DrawCoupling(Painter& p) {
    // The fifth wheel seen from above: a plate with the slot the kingpin runs into.
    const std::vector<V> slot{{-0.34f, -0.9f}, {0.34f, -0.9f}, {0.08f, -0.05f}, {-0.08f, -0.05f}};
    p.Add([](V q) { return Circle(q, {0, 0}, 0.72f); });
    // The slot's wide end reaches -0.9, past the plate's radius of 0.72, so it opens at the rim.
    p.Cut([&](V q) { return PolygonDistance(q, slot); });
    p.Cut([](V q) { return Circle(q, {0, 0}, 0.12f); });
    p.Cut([](V q) { return RingD(q, {0, 0}, 0.52f, 0.05f); });
}

void DrawWrench(Painter& p) {
    p.Add([](V q) { return Segment(q, {-0.56f, -0.56f}, {0.24f, 0.24f}, 0.22f); });
    p.Add([](V q) { return Circle(q, {0.4f, 0.4f}, 0.32f); });
    p.Cut([](V q) {
        // Lines the box's x axis up with the handle's diagonal. It reaches 0.26 beyond (0.5, 0.5),
        // about 0.40 from the head's centre and so past its radius of 0.32, which opens the jaw.
        const V r = Rotate(q - V(0.5f, 0.5f), -45);
        return Box(r, {0.06f, 0}, {0.2f, 0.1f});
    });
    p.Add([](V q) { return Circle(q, {-0.56f, -0.56f}, 0.15f); });
}

void DrawSettings(Painter& p) {
    p.Add([](V q) { return Circle(q, {0, 0}, 0.55f); });
    for (int i = 0; i < 8; ++i) {
        const float deg = 45.f * static_cast<float>(i);
        // The teeth start at 0.66 - 0.16 = 0.5, inside the disc's 0.55, so no gap shows at their
        // roots.
        p.Add([deg](V q) { return Box(Rotate(q, -deg), {0.66f, 0}, {0.16f, 0.13f}, 0.03f); });
    }
    p.Cut([](V q) { return Circle(q, {0, 0}, 0.24f); });
}

void DrawMapPin(Painter& p) {
    const std::vector<V> tip{{-0.38f, 0.12f}, {0.38f, 0.12f}, {0, -0.85f}};
    p.Add([](V q) { return Circle(q, {0, 0.25f}, 0.45f); });
    p.Add([&](V q) { return PolygonDistance(q, tip); });
    // The hole comes after both parts because the tip's top edge at 0.12 reaches into it.
    p.Cut([](V q) { return Circle(q, {0, 0.25f}, 0.17f); });
}

void DrawGarage(Painter& p) {
    const std::vector<V> roof{{-0.9f, 0.1f}, {0, 0.8f}, {0.9f, 0.1f}};
    p.Add([&](V q) { return PolygonDistance(q, roof); });
    p.Add([](V q) { return Box(q, {0, -0.33f}, {0.66f, 0.45f}); });
    // The doorway is cleared before the door's slats are added; the other way round, the cut would
    // erase them.
    p.Cut([](V q) { return Box(q, {0, -0.42f}, {0.4f, 0.36f}); });
    for (float y : {-0.66f, -0.45f, -0.24f})
        p.Add([y](V q) { return Box(q, {0, y}, {0.4f, 0.06f}); });
}

void DrawTruck(Painter& p) {
    p.Add([](V q) { return Box(q, {-0.3f, 0.08f}, {0.55f, 0.38f}, 0.04f); });
    p.Add([](V q) { return Box(q, {0.58f, -0.02f}, {0.26f, 0.28f}, 0.08f); });
    p.Cut([](V q) { return Box(q, {0.66f, 0.1f}, {0.12f, 0.1f}, 0.03f); });
    p.Add([](V q) { return Box(q, {0, -0.32f}, {0.85f, 0.05f}); });
    for (float x : {-0.62f, -0.3f, 0.6f}) {
        // The wider cut comes before its wheel, since it would otherwise erase the wheel it makes
        // room for.
        p.Cut([x](V q) { return Circle(q, {x, -0.42f}, 0.22f); });
        p.Add([x](V q) { return Circle(q, {x, -0.42f}, 0.16f); });
    }
}

void DrawClock(Painter& p) {
    p.Add([](V q) { return RingD(q, {0, 0}, 0.72f, 0.12f); });
    p.Add([](V q) { return Segment(q, {0, 0}, {0, 0.5f}, 0.11f); });
    p.Add([](V q) { return Segment(q, {0, 0}, {0.34f, -0.12f}, 0.11f); });
}

void DrawClose(Painter& p) {
    p.Add([](V q) { return Segment(q, {-0.55f, -0.55f}, {0.55f, 0.55f}, 0.18f); });
    p.Add([](V q) { return Segment(q, {-0.55f, 0.55f}, {0.55f, -0.55f}, 0.18f); });
}

void DrawCheck(Painter& p) {
    p.Add([](V q) { return Segment(q, {-0.58f, 0.02f}, {-0.16f, -0.42f}, 0.18f); });
    p.Add([](V q) { return Segment(q, {-0.16f, -0.42f}, {0.62f, 0.48f}, 0.18f); });
}

void DrawMore(Painter& p) {
    for (float x : {-0.5f, 0.f, 0.5f}) p.Add([x](V q) { return Circle(q, {x, 0}, 0.16f); });
}

void DrawVideo(Painter& p) {
    const std::vector<V> play{{-0.18f, 0.26f}, {0.3f, 0}, {-0.18f, -0.26f}};
    p.Add([](V q) { return Box(q, {0, 0}, {0.78f, 0.55f}, 0.14f); });
    // The play mark is a hole, so the background or the badge shows through it.
    p.Cut([&](V q) { return PolygonDistance(q, play); });
}

void DrawGear(Painter& p, bool up) {
    std::vector<V> chevron{{-0.6f, -0.2f}, {0, 0.42f}, {0.6f, -0.2f},
                           {0.4f, -0.38f}, {0, 0.05f}, {-0.4f, -0.38f}};
    // Flipping y turns the same chevron downwards, so both gear icons match in size and weight.
    if (!up)
        for (V& v : chevron) v.y = -v.y;
    p.Add([&](V q) { return PolygonDistance(q, chevron); });
}

// There is no default case, so a value without a case leaves the painter empty and gives a blank
// glyph.
void Draw(Icon icon, Painter& p) {
    switch (icon) {
        case Icon::Headlights:
            DrawHeadlights(p);
            break;
        case Icon::IndicatorLeft:
            DrawArrow(p, true);
            break;
        case Icon::IndicatorRight:
            DrawArrow(p, false);
            break;
        case Icon::Hazard:
            DrawHazard(p);
            break;
        case Icon::Wipers:
            DrawWipers(p);
            break;
        case Icon::Camera:
            DrawCamera(p);
            break;
        case Icon::Fuel:
            DrawFuel(p);
            break;
        case Icon::Engine:
            DrawEngine(p);
            break;
        case Icon::Horn:
            DrawHorn(p);
            break;
        case Icon::GasPedal:
            DrawPedal(p, {0.42f, 0.88f}, 0.12f);
            break;
        case Icon::BrakePedal:
            DrawPedal(p, {0.72f, 0.55f}, 0.22f);
            break;
        case Icon::SteeringWheel:
            DrawSteeringWheel(p);
            break;
        case Icon::Handbrake:
            DrawHandbrake(p);
            break;
        case Icon::Retarder:
            DrawRetarder(p);
            break;
        case Icon::Cruise:
            DrawCruise(p);
            break;
        case Icon::Pause:
            DrawPause(p);
            break;
        case Icon::Rescue:
            DrawRescue(p);
            break;
        case Icon::Coupling:
            DrawCoupling(p);
            break;
        case Icon::Wrench:
            DrawWrench(p);
            break;
        case Icon::Settings:
            DrawSettings(p);
            break;
        case Icon::MapPin:
            DrawMapPin(p);
            break;
        case Icon::Garage:
            DrawGarage(p);
            break;
        case Icon::Truck:
            DrawTruck(p);
            break;
        case Icon::Clock:
            DrawClock(p);
            break;
        case Icon::Close:
            DrawClose(p);
            break;
        case Icon::Check:
            DrawCheck(p);
            break;
        case Icon::More:
            DrawMore(p);
            break;
        case Icon::Video:
            DrawVideo(p);
            break;
        case Icon::GearUp:
            DrawGear(p, true);
            break;
        case Icon::GearDown:
            DrawGear(p, false);
            break;
    }
}

// The name is not part of the cache key: the first request for a shape, radius and thickness sets
// it. Callers share the sprite, so a change made through one pointer shows everywhere.
SpritePtr Shape(SpriteShape shape, std::string name, float radius = 0, float thickness = 0.2f) {
    static std::map<std::pair<int, std::pair<float, float>>, SpritePtr> cache;
    SpritePtr& s = cache[{static_cast<int>(shape), {radius, thickness}}];
    if (!s)
        s = std::make_shared<Sprite>(Sprite{
            .name = std::move(name), .shape = shape, .radius = radius, .thickness = thickness});
    return s;
}

}  // namespace

SpritePtr Rounded(float radius) {
    return Shape(SpriteShape::RoundedRect, "rounded", radius);
}
// Told apart from the distance function of the same name by its empty argument list.
SpritePtr Circle() {
    return Shape(SpriteShape::Circle, "circle");
}
// The radius stays 0, so the rings differ in the cache by thickness alone.
SpritePtr Ring(float thickness) {
    return Shape(SpriteShape::Ring, "ring", 0, thickness);
}
SpritePtr ArrowLeft() {
    return Shape(SpriteShape::ArrowLeft, "arrow left");
}
SpritePtr ArrowRight() {
    return Shape(SpriteShape::ArrowRight, "arrow right");
}
SpritePtr ArrowUp() {
    return Shape(SpriteShape::ArrowUp, "arrow up");
}
SpritePtr ArrowDown() {
    return Shape(SpriteShape::ArrowDown, "arrow down");
}

namespace {
// Paints an icon on its first request only. Disc and grey level are part of the key because both
// are baked into the pixels, so each combination has its own texture.
SpritePtr MakeIcon(Icon icon, bool disc, float glyphLevel) {
    static std::map<std::tuple<Icon, bool, float>, SpritePtr> cache;
    SpritePtr& s = cache[{icon, disc, glyphLevel}];
    if (!s) {
        Painter painter(disc);
        Draw(icon, painter);
        // The name carries all three parts of the key, and sprite and texture share it.
        const std::string name =
            fmt::format("icon {}{} {}", static_cast<int>(icon), disc ? " disc" : "", glyphLevel);
        s = std::make_shared<Sprite>(Sprite{.name = name,
                                            .shape = SpriteShape::Texture,
                                            .texture = painter.Finish(name, glyphLevel)});
    }
    return s;
}
}  // namespace

SpritePtr IconSprite(Icon icon, bool disc) {
    return MakeIcon(icon, disc, 1.f);
}
// A level of 0.14 gives grey 36 of 255, without a badge.
SpritePtr DarkIconSprite(Icon icon) {
    return MakeIcon(icon, false, 0.14f);
}
SpritePtr LampSprite(Icon icon) {
    // Here 0.62 is a grey level, 158 of 255, and has nothing to do with the glyph's size on a
    // disc.
    return MakeIcon(icon, false, 0.62f);
}

}  // namespace fw::sprites
