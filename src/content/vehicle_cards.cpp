/*
 * Draws side-view pictures of the catalogue's trucks and trailers and registers them as sprite
 * assets under the market's card paths. RegisterVehicleCards stores one factory per entry that has
 * a model; calling the factory runs TruckPicture or TrailerPicture and wraps the texture in a
 * sprite. A picture is a Canvas painted back to front with Shapes given in metres, so the order of
 * the Fill calls decides what covers what, and Finish turns the result into texture bytes. The
 * main dimensions come from the type's fields and the catalogue's helpers, the details from fixed
 * numbers.
 */
#include "content/vehicle_cards.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <glm/geometric.hpp>

#include "catalogue/market_catalogue.h"
#include "catalogue/vehicle_catalogue.h"
#include "content/sprites.h"
#include "platform/base/log.h"
#include "platform/base/mathf.h"
#include "platform/core/engine.h"
#include "platform/core/resources.h"
#include "platform/render/texture.h"

namespace fw {
namespace {

using platform::Color;
using V = glm::vec2;

// Side views in metres, the vehicle's front to the right, the road at y = 0. A truck card is
// 1.8 : 1 like the cards' truck pictures, a trailer card 3.2 : 1.
constexpr int kTruckPixels[2] = {288, 160};
constexpr float kTruckView[4] = {-3.9f, 4.1f, -0.15f, 4.3f};  // x0, x1, y0, y1
constexpr int kTrailerPixels[2] = {384, 120};
constexpr float kTrailerView[4] = {-7.1f, 7.3f, -0.15f, 4.35f};

constexpr Color kTyre{0.08f, 0.08f, 0.09f};
constexpr Color kFrame{0.14f, 0.15f, 0.16f};
constexpr Color kGlass{0.16f, 0.22f, 0.28f};
constexpr Color kSteel{0.62f, 0.64f, 0.66f};
constexpr Color kLamp{1.f, 0.9f, 0.6f};
constexpr Color kShadow{0, 0, 0, 0.35f};

// Factors below 1 darken and factors above 1 lighten, with each channel held at 1; alpha is kept.
// Shade(kSteel, 1.25f) lifts red from 0.62 to 0.775.
Color Shade(Color c, float f) {
    return {std::clamp(c.r * f, 0.f, 1.f), std::clamp(c.g * f, 0.f, 1.f),
            std::clamp(c.b * f, 0.f, 1.f), c.a};
}

// The catalogue's paint names as the garage's colour swatches show them.
Color PaintColor(std::string_view paint) {
    if (paint == "Red") return Color::FromBytes(200, 40, 36);
    if (paint == "Yellow") return Color::FromBytes(236, 200, 40);
    if (paint == "Orange") return Color::FromBytes(240, 128, 30);
    if (paint == "Green") return Color::FromBytes(50, 150, 70);
    if (paint == "Blue") return Color::FromBytes(40, 90, 190);
    return Color::FromBytes(130, 134, 140);
}

// A shape: its signed distance (negative inside) and the box outside which it is surely empty.
struct Shape {
    // Canvas::Fill visits only the pixels around this box, so a box that is too small cuts the
    // shape off, while one that is too large only costs time.
    V lo, hi;
    std::function<float(V)> distance;
};

Shape Box(V lo, V hi, float radius = 0) {
    const V c = (lo + hi) * 0.5f, half = (hi - lo) * 0.5f;
    return {lo, hi, [c, half, radius](V p) {
                const V q = glm::abs(p - c) - half + V(radius);
                return glm::length(glm::max(q, V(0))) + std::min(std::max(q.x, q.y), 0.f) - radius;
            }};
}
Shape Disc(V c, float r) {
    return {c - V(r), c + V(r), [c, r](V p) { return glm::length(p - c) - r; }};
}
// A stroke from a to b with round ends.
Shape Bar(V a, V b, float width) {
    const float h = width * 0.5f;
    return {glm::min(a, b) - V(h), glm::max(a, b) + V(h), [a, b, h](V p) {
                const V pa = p - a, ba = b - a;
                // The place of the nearest point along the stroke, held to 0..1 so that points
                // past an end measure to that end, which makes the round cap. The ends a and b
                // must differ, because their squared distance is the divisor.
                const float t = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.f, 1.f);
                return glm::length(pa - ba * t) - h;
            }};
}
// Needs at least one point, since the box starts from v[0]. The points go round the outline in
// order, without repeating the first.
Shape Polygon(std::vector<V> v) {
    V lo = v[0], hi = v[0];
    for (const V& p : v) lo = glm::min(lo, p), hi = glm::max(hi, p);
    return {lo, hi, [v = std::move(v)](V p) { return sprites::PolygonDistance(p, v); }};
}

// Colour laid over colour, antialiased from the shapes' distances.
class Canvas {
  public:
    // One scale serves both axes, so circles stay round, and the larger candidate is taken so that
    // the whole view fits. For a truck 8 m / 288 is 0.02778 and 4.45 m / 160 is 0.02781, so a
    // pixel covers 0.02781 m; for a trailer both give 0.0375.
    Canvas(const int (&pixels)[2], const float (&view)[4])
        : w_(pixels[0]),
          h_(pixels[1]),
          x0_(view[0]),
          y0_(view[2]),
          unit_(std::max((view[1] - view[0]) / static_cast<float>(pixels[0]),
                         (view[3] - view[2]) / static_cast<float>(pixels[1]))),
          rgba_(static_cast<std::size_t>(w_ * h_) * 4, 0.f) {}

    void Fill(const Shape& s, Color c) {
        // The box is widened by a pixel on each side because the soft edge reaches half a pixel
        // beyond the shape, then cut to the canvas. A shape wholly outside leaves an empty range
        // and draws nothing.
        const int px0 = std::max(0, Column(s.lo.x) - 1), px1 = std::min(w_ - 1, Column(s.hi.x) + 1);
        const int py0 = std::max(0, Row(s.lo.y) - 1), py1 = std::min(h_ - 1, Row(s.hi.y) + 1);
        for (int y = py0; y <= py1; ++y)
            for (int x = px0; x <= px1; ++x) {
                const V p{x0_ + (static_cast<float>(x) + 0.5f) * unit_,
                          y0_ + (static_cast<float>(y) + 0.5f) * unit_};
                // Coverage falls from 1 to 0 across one pixel centred on the edge: a pixel centre
                // on the edge gets 0.5, one half a pixel inside gets 1, and one half a pixel
                // outside gets 0. The colour's alpha scales this, so the ground shadow covers at
                // most 0.35.
                const float cover = std::clamp(0.5f - s.distance(p) / unit_, 0.f, 1.f) * c.a;
                if (cover <= 0) continue;
                float* px = &rgba_[static_cast<std::size_t>(y * w_ + x) * 4];
                const float keep = 1 - cover;
                px[0] = c.r * cover + px[0] * keep;
                px[1] = c.g * cover + px[1] * keep;
                px[2] = c.b * cover + px[2] * keep;
                px[3] = cover + px[3] * keep;
            }
    }

    std::shared_ptr<platform::Texture> Finish(std::string name) const {
        auto tex = std::make_shared<platform::Texture>(std::move(name), w_, h_);
        for (std::size_t i = 0; i < rgba_.size(); i += 4) {
            // Divides the alpha back out, so the texture gets straight colour: a red of 0.8 at
            // half coverage is stored as 0.4 and comes out as 0.4 / 0.5 = 0.8. Untouched pixels
            // have alpha 0 and are written as 0 without dividing.
            const float a = rgba_[i + 3];
            for (std::size_t k = 0; k < 3; ++k)
                tex->pixels[i + k] = Byte(a > 0 ? rgba_[i + k] / a : 0.f);
            tex->pixels[i + 3] = Byte(a);
        }
        tex->MarkChanged();
        return tex;
    }

  private:
    int Column(float x) const { return platform::FloorToInt((x - x0_) / unit_); }
    int Row(float y) const { return platform::FloorToInt((y - y0_) / unit_); }
    static std::uint8_t Byte(float v) {
        return static_cast<std::uint8_t>(std::clamp(platform::RoundToInt(v * 255.f), 0, 255));
    }

    // The order of these members matters: the constructor sizes rgba_ from w_ and h_, so they must
    // be declared, and thus initialised, before it.
    int w_, h_;
    float x0_, y0_, unit_;
    std::vector<float> rgba_;  // premultiplied, rows bottom to top
};

// The centre is at height r, so the tyre touches the road at y = 0. The largest disc goes first,
// as each smaller one is laid over it.
void Wheel(Canvas& c, float x, float r, Color rim) {
    c.Fill(Disc({x, r}, r), kTyre);
    c.Fill(Disc({x, r}, r * 0.58f), rim);
    c.Fill(Disc({x, r}, r * 0.22f), Shade(rim, 0.55f));
}

void GroundShadow(Canvas& c, float x0, float x1) {
    c.Fill(Box({x0, -0.06f}, {x1, 0.06f}, 0.06f), kShadow);
}

// --- trucks ---

void DrawCab(Canvas& c, const TruckType& t, Color paint) {
    const float front = kCabFront, back = kCabFront - t.cabLength, bottom = 1.15f;
    const float screenTop = ScreenTop(t), screenFront = front - t.rake;
    // The cab's outline from the rear bottom corner round the front, by roof.
    std::vector<V> cab{{back, bottom}, {front, bottom}, {front, t.windowLine}};
    // Each case continues the outline from the foot of the windscreen over its top edge and the
    // roof to the rear; the polygon then closes down the rear wall. New points must keep this
    // direction, or the outline crosses itself. A roof style without a case here would leave just
    // the triangle started above.
    switch (t.roof) {
        case RoofStyle::Rounded:
            cab.insert(cab.end(), {{screenFront, screenTop},
                                   {screenFront - 0.4f, t.roofHeight},
                                   {back, t.roofHeight}});
            break;
        case RoofStyle::Flat:
            cab.insert(cab.end(), {{screenFront, screenTop},
                                   {screenFront - 0.05f, t.roofHeight},
                                   {back, t.roofHeight}});
            break;
        case RoofStyle::Raised:
            cab.insert(cab.end(), {{screenFront, screenTop},
                                   {screenFront - 0.05f, screenTop + 0.12f},
                                   {screenFront - 0.2f, t.roofHeight},
                                   {back + 0.05f, t.roofHeight}});
            break;
        case RoofStyle::Spoiler:
            cab.insert(cab.end(), {{screenFront, screenTop},
                                   {screenFront - 0.1f, screenTop + 0.12f},
                                   {back + 0.5f, t.roofHeight},
                                   {back, t.roofHeight}});
            break;
    }
    c.Fill(Polygon(cab), paint);
    // The cab's own shade below the window line, and the band along its side.
    c.Fill(Box({back, bottom}, {front, bottom + 0.32f}), Shade(paint, 0.78f));
    c.Fill(Box({back + 0.05f, 1.62f}, {front - 0.02f, 1.74f}), t.stripeColor);
    // Side window and the door behind it.
    const float winTop = screenTop - 0.08f, winFront = screenFront - 0.12f;
    // The front edge slopes with the windscreen, 0.12 behind it at both ends. The top edge is 0.93
    // minus the rake long, so a rake of 0.93 or more would make the window cross itself.
    c.Fill(Polygon({{front - 1.05f, t.windowLine + 0.02f},
                    {front - 0.12f, t.windowLine + 0.02f},
                    {winFront, winTop},
                    {front - 1.05f, winTop}}),
           kGlass);
    c.Fill(Bar({front - 1.12f, bottom + 0.05f}, {front - 1.12f, winTop}, 0.03f),
           Shade(paint, 0.6f));
    // The windscreen's edge seen from the side.
    c.Fill(Bar({front, t.windowLine}, {screenFront, screenTop}, 0.09f), kGlass);
    // Bumper, headlight, steps, mirror.
    c.Fill(Box({front - 0.5f, 0.78f}, {front + 0.06f, 1.18f}, 0.05f), t.trimColor);
    c.Fill(Box({front - 0.12f, 1.22f}, {front + 0.02f, 1.38f}, 0.03f), kLamp);
    c.Fill(Box({front - 0.95f, 0.55f}, {front - 0.55f, 0.63f}), kFrame);
    c.Fill(Box({front - 0.95f, 0.85f}, {front - 0.55f, 0.93f}), kFrame);
    c.Fill(Bar({front - 0.05f, t.windowLine + 0.35f}, {front + 0.22f, t.windowLine + 0.3f}, 0.05f),
           t.trimColor);
    c.Fill(Box({front + 0.16f, t.windowLine - 0.05f}, {front + 0.28f, t.windowLine + 0.42f}, 0.04f),
           t.trimColor);
    if (t.visor)
        c.Fill(Polygon({{screenFront - 0.1f, screenTop + 0.02f},
                        {screenFront + 0.22f, screenTop - 0.02f},
                        {screenFront + 0.2f, screenTop + 0.08f},
                        {screenFront - 0.1f, screenTop + 0.12f}}),
               t.trimColor);
    if (t.exhaustStack) {
        c.Fill(Box({back - 0.22f, bottom}, {back - 0.08f, t.roofHeight + 0.15f}, 0.05f), kSteel);
        c.Fill(
            Box({back - 0.24f, t.roofHeight + 0.05f}, {back - 0.06f, t.roofHeight + 0.2f}, 0.03f),
            kFrame);
    }
}

std::shared_ptr<platform::Texture> TruckPicture(const TruckType& t) {
    Canvas c(kTruckPixels, kTruckView);
    const float rear = RearEndZ(t);
    GroundShadow(c, rear, kCabFront + 0.1f);
    // Chassis rails, fuel tank, the fifth wheel and the mudguards.
    c.Fill(Box({rear, 0.75f}, {kCabFront - 0.3f, 1.02f}), kFrame);
    c.Fill(Box({kCabFront - t.cabLength - 0.9f, 0.45f}, {kCabFront - t.cabLength, 0.95f}, 0.12f),
           kSteel);
    const float fifth = FifthWheelZ(t);
    c.Fill(Box({fifth - 0.5f, 1.02f}, {fifth + 0.5f, kFifthWheelHeight}, 0.04f), kFrame);
    // The front and drive axles are drawn for each truck, and a third from three axles up; a
    // higher count adds no more.
    std::vector<float> axles{kFrontAxleZ, kDriveAxleZ};
    if (t.axles > 2) axles.push_back(kTagAxleZ);
    for (float x : axles) {
        c.Fill(Box({x - 0.68f, 0.9f}, {x + 0.68f, 1.16f}, 0.1f), kFrame);
        Wheel(c, x, kTruckWheelRadius, t.rimColor);
    }
    // Drawn last, so that the cab lies over the chassis, tank and mudguards wherever they overlap.
    DrawCab(c, t, PaintColor(t.firstPaint));
    return c.Finish("card " + std::string(t.name));
}

// --- trailers ---

constexpr float kFloor = 1.32f;
// The body is placed from the kingpin: the front wall 1.2 m ahead of it, the rear one trailer
// length behind that. Several loads in TrailerPicture use fixed positions in the same metres, so
// they do not follow a change of kKingpinZ or kTrailerLength.
constexpr float kFront = kKingpinZ + 1.2f;
constexpr float kRear = kFront - kTrailerLength;

// The running gear: each axle's hanger up to the frame above it, and its wheels.
void Axles(Canvas& c, const TrailerType& t, float frame) {
    const float r = TrailerWheelRadius(t);
    const auto axles = TrailerAxleZ(t);
    for (int i = 0; i < t.axles; ++i) {
        const float x = axles[static_cast<std::size_t>(i)];
        // The hanger reaches 0.02 above the frame's underside, so that no gap shows between the
        // two.
        c.Fill(Box({x - 0.35f, r}, {x + 0.35f, frame + 0.02f}, 0.05f), kFrame);
        Wheel(c, x, r, kSteel);
    }
}

// The frame's underside is kFloor - 0.3 = 1.02, where the legs, the bumper and the axle hangers
// meet it. Bodies with a visible platform pass a higher top, as Deck does with kFloor + 0.12, and
// rest their load at that height.
void Chassis(Canvas& c, const TrailerType& t, float top = kFloor) {
    c.Fill(Box({kRear, kFloor - 0.3f}, {kFront, top}), kFrame);
    // Landing legs behind the kingpin, and the rear bumper.
    c.Fill(Box({kKingpinZ - 1.7f, 0.1f}, {kKingpinZ - 1.5f, kFloor - 0.3f}), kSteel);
    c.Fill(Box({kKingpinZ - 1.85f, 0.05f}, {kKingpinZ - 1.35f, 0.14f}), kFrame);
    c.Fill(Box({kRear + 0.05f, 0.5f}, {kRear + 0.3f, kFloor - 0.3f}), kFrame);
    Axles(c, t, kFloor - 0.3f);
}

// A box body with upright ribs: curtains, containers, reefers, open boxes.
void Ribbed(Canvas& c, float x0, float x1, float y0, float y1, Color body, float pitch,
            float width) {
    c.Fill(Box({x0, y0}, {x1, y1}, 0.06f), body);
    // Ribs start half a pitch in and stop at least a quarter pitch before the end, so none is
    // squeezed against the far edge. A body 4 m long with a pitch of 1.1 gets ribs at 0.55, 1.65
    // and 2.75; the next, at 3.85, is past the limit of 3.725.
    for (float x = x0 + pitch * 0.5f; x < x1 - pitch * 0.25f; x += pitch)
        c.Fill(Box({x - width * 0.5f, y0 + 0.05f}, {x + width * 0.5f, y1 - 0.05f}),
               Shade(body, 0.8f));
    c.Fill(Box({x0, y1 - 0.1f}, {x1, y1}), Shade(body, 0.7f));
    c.Fill(Box({x0, y0}, {x1, y0 + 0.1f}), Shade(body, 0.7f));
}

void Tank(Canvas& c, float x0, float x1, float y0, float y1, Color body) {
    // Half the height is the largest radius Box can take here; using 0.9 of it leaves a short flat
    // piece at each end of the tank.
    const float r = (y1 - y0) * 0.5f;
    c.Fill(Box({x0, y0}, {x1, y1}, r * 0.9f), body);
    c.Fill(Box({x0 + r * 0.5f, y1 - r * 0.55f}, {x1 - r * 0.5f, y1 - r * 0.35f}, 0.05f),
           Shade(body, 1.25f));
    for (float x = x0 + 2.2f; x < x1 - 1.f; x += 3.3f)
        c.Fill(Box({x - 0.04f, y0}, {x + 0.04f, y1}), Shade(body, 0.8f));
}

std::shared_ptr<platform::Texture> TrailerPicture(const TrailerType& t) {
    Canvas c(kTrailerPixels, kTrailerView);
    GroundShadow(c, kRear, kFront);
    const float top = kFloor + t.height;
    const Color body = t.color;
    switch (t.body) {
        case TrailerBody::Curtain:
            Chassis(c, t);
            Ribbed(c, kRear, kFront, kFloor, top, body, 1.36f, 0.05f);
            break;
        case TrailerBody::Container:
            Chassis(c, t);
            Ribbed(c, kRear + 0.6f, kFront - 0.4f, kFloor + 0.05f, top, body, 0.28f, 0.1f);
            c.Fill(Box({kRear + 0.6f, kFloor + 0.05f}, {kRear + 0.8f, top}), Shade(body, 0.6f));
            break;
        case TrailerBody::FoodTank:
            Chassis(c, t);
            Tank(c, kRear + 0.4f, kFront - 0.3f, kFloor + 0.15f, top, body);
            break;
        case TrailerBody::CementSilo:
            Chassis(c, t);
            // Two hoppers under the silo.
            for (float x : {-3.f, 1.6f})
                c.Fill(Polygon({{x - 1.6f, top - 1.4f},
                                {x + 1.6f, top - 1.4f},
                                {x + 0.3f, kFloor},
                                {x - 0.3f, kFloor}}),
                       Shade(body, 0.85f));
            // Drawn over the hoppers, whose tops reach 0.5 up into the tank, so no seam shows. The
            // tank is 1.9 high whatever the trailer's height, and the hoppers fill the rest down
            // to the floor.
            Tank(c, kRear + 0.6f, kFront - 0.4f, top - 1.9f, top, body);
            break;
        case TrailerBody::Reefer:
            Chassis(c, t);
            Ribbed(c, kRear, kFront - 0.2f, kFloor, top, body, 0.6f, 0.03f);
            // The body stops 0.2 short of the front to make room for the cooling unit, which
            // reaches 0.3 past kFront.
            c.Fill(Box({kFront - 0.2f, top - 1.3f}, {kFront + 0.3f, top - 0.2f}, 0.08f), kFrame);
            c.Fill(Box({kFront - 0.1f, top - 1.1f}, {kFront + 0.22f, top - 0.4f}, 0.05f), kSteel);
            break;
        case TrailerBody::Logs:
            Chassis(c, t, kFloor + 0.1f);
            // Logs are 0.48 high with a radius of 0.24, so their ends are half circles, and the
            // spacing of 0.5 leaves a gap of 0.02. Rows are centred at 1.67, 2.17, 2.67 and so on;
            // the lighter shade applies above 2.32, that is from the third row.
            for (float y = kFloor + 0.35f; y < top; y += 0.5f)
                c.Fill(Box({kRear + 0.3f, y - 0.24f}, {kFront - 0.6f, y + 0.24f}, 0.24f),
                       Shade(body, y > kFloor + 1.f ? 1.1f : 0.9f));
            for (float x = kRear + 0.9f; x < kFront - 0.5f; x += 2.4f)
                c.Fill(Box({x - 0.07f, kFloor}, {x + 0.07f, top + 0.1f}), kFrame);
            break;
        case TrailerBody::Deck:
            Chassis(c, t, kFloor + 0.12f);
            // A few crates on the deck.
            for (float x : {-5.4f, -2.6f, 0.4f, 3.3f})
                c.Fill(
                    Box({x, kFloor + 0.12f}, {x + 2.3f, kFloor + 0.12f + t.height * 0.55f}, 0.05f),
                    body);
            break;
        case TrailerBody::LowLoader: {
            // The gooseneck over the kingpin, the bed dropped behind it, a machine on the bed.
            const float bed = 0.85f;
            // Chassis is not used here, since it would put the frame at full floor height. The
            // bed's top is at 0.85 and its underside at 0.55, which is the height Axles gets
            // instead of the usual 1.02.
            c.Fill(Box({kFront - 3.2f, kFloor - 0.2f}, {kFront, kFloor + 0.1f}), kFrame);
            c.Fill(Polygon({{kFront - 3.2f, kFloor + 0.1f},
                            {kFront - 3.6f, bed},
                            {kFront - 3.9f, bed},
                            {kFront - 3.2f, kFloor - 0.3f}}),
                   kFrame);
            c.Fill(Box({kRear, bed - 0.3f}, {kFront - 3.6f, bed}), kFrame);
            Axles(c, t, bed - 0.3f);
            c.Fill(Box({-5.5f, bed}, {-0.5f, bed + 0.5f}, 0.15f), kTyre);
            c.Fill(Box({-4.8f, bed + 0.45f}, {-1.2f, bed + 1.5f}, 0.1f), body);
            c.Fill(Box({-2.6f, bed + 1.4f}, {-1.2f, top}, 0.12f), body);
            // The window runs from 2.45 to top - 0.15, so t.height must be more than 1.28 for it
            // to have any height.
            c.Fill(Box({-2.45f, bed + 1.6f}, {-1.35f, top - 0.15f}, 0.06f), kGlass);
            c.Fill(Bar({-3.f, bed + 1.4f}, {-5.6f, top - 0.2f}, 0.28f), Shade(body, 0.85f));
            break;
        }
        case TrailerBody::CarDecks: {
            Chassis(c, t);
            // The upper deck is at half the body height. A car is 0.98 high and the beam 0.08
            // thick, so the lower row fits beneath it from a height of 2.12 up.
            const float upper = kFloor + t.height * 0.5f;
            c.Fill(Box({kRear + 0.2f, upper - 0.08f}, {kFront - 0.3f, upper}), kFrame);
            for (float x = kRear + 0.3f; x < kFront; x += 3.2f)
                c.Fill(Box({x, kFloor}, {x + 0.12f, top}), kFrame);
            const Color cars[] = {Color::FromBytes(200, 40, 36), Color::FromBytes(230, 230, 228),
                                  Color::FromBytes(40, 90, 190), Color::FromBytes(30, 30, 34)};
            int k = 0;
            for (float y : {kFloor, upper})
                for (float x : {-6.3f, -2.9f, 0.5f, 3.8f}) {
                    // The count runs on from the lower row to the upper one. With four cars in a
                    // row the cycle restarts there, so cars above each other share a colour.
                    const Color car = cars[k++ % 4];
                    c.Fill(Box({x, y + 0.15f}, {x + 2.9f, y + 0.65f}, 0.15f), car);
                    c.Fill(Box({x + 0.7f, y + 0.55f}, {x + 2.2f, y + 0.98f}, 0.18f), car);
                    c.Fill(Box({x + 0.85f, y + 0.62f}, {x + 2.05f, y + 0.9f}, 0.1f), kGlass);
                    c.Fill(Disc({x + 0.6f, y + 0.18f}, 0.18f), kTyre);
                    c.Fill(Disc({x + 2.3f, y + 0.18f}, 0.18f), kTyre);
                }
            break;
        }
        case TrailerBody::OpenBox:
            Chassis(c, t);
            Ribbed(c, kRear, kFront, kFloor, top, body, 1.1f, 0.1f);
            // A heap of gravel over the rim.
            c.Fill(Polygon({{kRear + 0.5f, top - 0.05f},
                            {-2.f, top + 0.35f},
                            {2.5f, top + 0.3f},
                            {kFront - 0.5f, top - 0.05f}}),
                   Color::FromBytes(150, 140, 120));
            break;
        case TrailerBody::TipperBody:
            Chassis(c, t);
            c.Fill(Polygon({{kRear + 0.4f, kFloor + 0.3f},
                            {kRear + 0.9f, kFloor},
                            {kFront - 0.6f, kFloor},
                            {kFront - 0.3f, top},
                            {kRear, top}}),
                   body);
            c.Fill(Box({kRear, top - 0.15f}, {kFront - 0.3f, top}), Shade(body, 0.75f));
            for (float x = kRear + 2.f; x < kFront - 1.f; x += 2.4f)
                c.Fill(Box({x - 0.06f, kFloor + 0.1f}, {x + 0.06f, top - 0.1f}),
                       Shade(body, 0.82f));
            break;
        case TrailerBody::HeavyLoad:
            Chassis(c, t, kFloor + 0.1f);
            // A transformer on cribbing: a tall block with its cooling fins.
            c.Fill(Box({-4.6f, kFloor + 0.1f}, {3.4f, kFloor + 0.35f}),
                   Color::FromBytes(120, 86, 50));
            c.Fill(Box({-4.2f, kFloor + 0.35f}, {3.f, top - 0.2f}, 0.12f), body);
            // Thirteen fins, from -3.6 to 2.4; the last one ends at 2.6, inside the block's edge
            // at 3.
            for (float x = -3.6f; x < 2.8f; x += 0.5f)
                c.Fill(Box({x, kFloor + 0.6f}, {x + 0.2f, top - 0.6f}), Shade(body, 0.75f));
            c.Fill(Box({-3.4f, top - 0.25f}, {2.2f, top}, 0.1f), Shade(body, 1.2f));
            break;
    }
    return c.Finish("card " + std::string(t.name));
}

std::shared_ptr<platform::Sprite> Card(std::string name,
                                       std::shared_ptr<platform::Texture> picture) {
    return std::make_shared<platform::Sprite>(platform::Sprite{
        .name = std::move(name), .shape = platform::SpriteShape::Texture, .texture = picture});
}

}  // namespace

void RegisterVehicleCards() {
    // Once per engine: the asset factories are the engine's.
    struct Registered {};
    platform::Engine& engine = platform::Engine::Current();
    // The marker is set before the loops, so a second call for the same engine returns at once.
    // Its type is local to this function, so other code cannot name it.
    if (engine.FindState<Registered>()) return;
    engine.State<Registered>();
    for (const MarketCatalogue::Entry& e : MarketCatalogue::Trucks()) {
        const TruckType* type = FindTruck(e.name);
        if (!type) {
            platform::LogWarning("cards: the truck \"{}\" has no model to draw", e.name);
            continue;
        }
        // Just the factory is stored; the picture is drawn when it is called. It keeps a bare
        // pointer to the type, which must therefore stay valid as long as the factory can be
        // called, and its own copy of the card path, which becomes the sprite's name.
        platform::Resources::RegisterAsset<platform::Sprite>(
            std::string(e.card),
            [type, path = std::string(e.card)] { return Card(path, TruckPicture(*type)); });
    }
    for (const MarketCatalogue::Entry& e : MarketCatalogue::Trailers()) {
        const TrailerType* type = FindTrailer(e.name);
        if (!type) {
            platform::LogWarning("cards: the trailer \"{}\" has no model to draw", e.name);
            continue;
        }
        platform::Resources::RegisterAsset<platform::Sprite>(
            std::string(e.card),
            [type, path = std::string(e.card)] { return Card(path, TrailerPicture(*type)); });
    }
}

}  // namespace fw
