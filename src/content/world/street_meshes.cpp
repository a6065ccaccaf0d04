#include "content/world/street_meshes.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "content/world/mesh_builder.h"
#include "content/world/pixel_font.h"
#include "content/world/terrain.h"
#include "content/world/yard_layout.h"

namespace fw {

using platform::Color;
using platform::Mesh;
using platform::Vec2;
using platform::Vec3;

namespace {

const Vec3 kUp(0, 1, 0);
const Color kAsphalt(0.23f, 0.23f, 0.25f);
const Color kPaint(0.95f, 0.95f, 0.92f);
const Color kPavement(0.62f, 0.61f, 0.58f);
const Color kKerb(0.78f, 0.78f, 0.76f);
const Color kMetal(0.55f, 0.56f, 0.58f);
const Color kSignBoard(0.10f, 0.24f, 0.55f);
const Color kSignInk(0.97f, 0.97f, 0.97f);

/// Lines stop this far short of a junction's middle, so the junction reads from the cab.
constexpr float kJunctionGap = 13.f;
constexpr float kPavementPiece = 4.f;
constexpr float kSignPixel = 0.1f;
constexpr float kSignLine = 9 * kSignPixel;
constexpr float kSignMargin = 0.35f;
/// Clear height under the boards: a truck with a box trailer passes.
constexpr float kSignClearance = 5.4f;

Vec3 At(const NodeLayout& node, Vec2 p, float lift) {
    return {p.x, node.elevation + lift, p.y};
}

/// The line's points about every `step` metres (a ring closed back to its start).
std::vector<Vec2> Dense(const CityStreet& street, float step) {
    std::vector<Vec2> in = street.points;
    if (street.closed) in.push_back(in.front());
    std::vector<Vec2> out;
    for (std::size_t i = 1; i < in.size(); ++i) {
        const float len = glm::length(in[i] - in[i - 1]);
        const int count = std::max(1, static_cast<int>(std::ceil(len / step)));
        for (int k = 0; k < count; ++k)
            out.push_back(glm::mix(in[i - 1], in[i], static_cast<float>(k) / count));
    }
    out.push_back(in.back());
    return out;
}

/// Whether a point lies in the yard or on the plaza, where no pavement or line belongs.
bool InYardOrPlaza(const NodeLayout& node, Vec2 p) {
    const Vec2 d = p - Vec2(node.hub.x, node.hub.z);
    if (glm::length(d) < kPlazaRadius + 3.f) return true;
    const float u = d.x * node.along.x + d.y * node.along.z;
    const float v = d.x * node.across.x + d.y * node.across.z;
    return u > kYardGate - 4.f && u < kYardEnd + 4.f && std::abs(v) < kYardHalfWidth + 4.f;
}

bool OnMotorway(Vec2 p, float margin) {
    return Terrain().NearestRoad(p.x, p.y).distance < kRoadHalfWidth + kShoulderWidth + margin;
}

}  // namespace

SolidMesh CityStreetSurface(const NodeLayout& node, const CityStreets& streets) {
    auto m = std::make_shared<Mesh>();
    for (const CityStreet& street : streets.streets) {
        std::vector<Vec3> points;
        for (const Vec2& p : street.points) points.push_back(At(node, p, 0));
        m->Append(*Mesh::Ribbon(points, {.width = 2 * kStreetHalfWidth,
                                         .lift = kCityStreetLift,
                                         .closed = street.closed,
                                         .color = kAsphalt}));
    }
    m->name = "City streets";
    m->MarkChanged();
    ShrinkToFit(*m);
    return {m, {m->positions, m->indices}};
}

std::shared_ptr<Mesh> CityStreetMarkings(const NodeLayout& node, const CityStreets& streets) {
    auto m = std::make_shared<Mesh>();
    const auto clear = [&](Vec2 p) {
        for (const StreetJunction& j : streets.junctions)
            if (glm::length(p - j.at) < kJunctionGap) return false;
        return !OnMotorway(p, 0.5f) && !InYardOrPlaza(node, p);
    };
    for (const CityStreet& street : streets.streets) {
        const std::vector<Vec2> dense = Dense(street, 2.f);
        std::vector<Vec3> run;
        const auto flush = [&] {
            if (run.size() >= 3) {
                m->Append(*Mesh::Ribbon(run, {.width = 0.15f,
                                              .lift = kCityStreetLift + 0.015f,
                                              .dash = 3.f,
                                              .gap = 6.f,
                                              .color = kPaint}));
                for (float side : {-1.f, 1.f})
                    m->Append(*Mesh::Ribbon(run, {.width = 0.14f,
                                                  .offset = side * (kStreetHalfWidth - 0.35f),
                                                  .lift = kCityStreetLift + 0.015f,
                                                  .color = kPaint}));
            }
            run.clear();
        };
        for (const Vec2& p : dense) {
            if (clear(p))
                run.push_back(At(node, p, 0));
            else
                flush();
        }
        flush();
    }
    m->name = "City street markings";
    m->MarkChanged();
    ShrinkToFit(*m);
    return m;
}

SolidMesh Pavements(const NodeLayout& node, const CityStreets& streets) {
    MeshBuilder b("Pavements");
    std::vector<std::pair<CityStreet, float>> lines;
    for (const CityStreet& s : streets.streets) lines.emplace_back(s, kStreetHalfWidth);
    const Vec2 hub(node.hub.x, node.hub.z), along(node.along.x, node.along.z);
    lines.push_back(
        {{{hub + along * kPlazaRadius, hub + along * (kYardGate - 12.f)}}, kRoadHalfWidth});
    const float top = kPavementHeight;
    // A stretch of pieces in one straight line, each side, goes in as one slab: a long straight
    // street costs six triangles a side, not six per piece.
    struct Run {
        Vec2 from, to, dir;
        bool open = false;
    };
    const auto slab = [&](const Run& run, float side, float halfWidth) {
        const Vec2 right(run.dir.y, -run.dir.x);
        const Vec2 n = right * side;
        const float inner = halfWidth, outer = halfWidth + kPavementWidth;
        const Vec2 a = run.from, c = run.to;
        const Vec3 i0 = At(node, a + n * inner, 0), i1 = At(node, c + n * inner, 0);
        const Vec3 o0 = At(node, a + n * outer, 0), o1 = At(node, c + n * outer, 0);
        const Vec3 h(0, top, 0), low(0, -0.1f, 0);
        b.FacingQuad(i0 + h, i1 + h, o1 + h, o0 + h, kUp, kPavement);
        const Vec3 towardStreet(-n.x, 0, -n.y);
        b.FacingQuad(i0 + low, i1 + low, i1 + h, i0 + h, towardStreet, kKerb);
        b.FacingQuad(o0 + low, o1 + low, o1 + h, o0 + h, -towardStreet, kKerb);
    };
    for (const auto& [street, halfWidth] : lines) {
        const std::vector<Vec2> dense = Dense(street, kPavementPiece);
        Run runs[2];
        for (std::size_t i = 1; i < dense.size(); ++i) {
            const Vec2 a = dense[i - 1], c = dense[i];
            const Vec2 d = glm::normalize(c - a), right(d.y, -d.x);
            for (int s = 0; s < 2; ++s) {
                const float side = s == 0 ? -1.f : 1.f;
                Run& run = runs[s];
                const Vec2 n = right * side;
                const float inner = halfWidth, outer = halfWidth + kPavementWidth;
                // A piece that would lie across another street or the motorway is left out.
                bool clear = true;
                // Its own street's edge is at `inner`: look just outside it.
                const float kerb = inner + 0.4f;
                for (const Vec2 p : {a + n * kerb, c + n * kerb, a + n * outer, c + n * outer,
                                     (a + c) * 0.5f + n * (inner + outer) * 0.5f})
                    if (streets.DistanceToStreet(p) < kStreetHalfWidth + 0.3f ||
                        OnMotorway(p, 0.3f) || InYardOrPlaza(node, p))
                        clear = false;
                if (run.open && (!clear || glm::dot(run.dir, d) < 0.99999f || run.to != a)) {
                    slab(run, side, halfWidth);
                    run.open = false;
                }
                if (!clear) continue;
                if (run.open)
                    run.to = c;
                else
                    run = {a, c, d, true};
            }
        }
        for (int s = 0; s < 2; ++s)
            if (runs[s].open) slab(runs[s], s == 0 ? -1.f : 1.f, halfWidth);
    }
    auto m = b.Finish();
    return {m, {m->positions, m->indices}};
}

namespace {

/// A sign's board as it hangs: its size and middle, the way it reads.
struct Board {
    Vec3 right, middle, post;
    float w, h, textWidth;
};

Board BoardOf(const StreetSign& sign) {
    Board board;
    board.right = RightOf(sign.facing);
    std::size_t longest = 0;
    for (const std::string& line : sign.lines) longest = std::max(longest, line.size());
    board.textWidth = TextWidth(std::string(longest, 'M'), kSignPixel);
    // Hung from one post by the kerb over its own half of the street, so the sign for the
    // other way never stands in front of it.
    const float inner = 0.2f;
    board.w = std::max(board.textWidth + 2 * kSignMargin, sign.halfSpan - inner + 0.4f);
    board.h = kSignLine * static_cast<float>(sign.lines.size()) + 2 * kSignMargin - 2 * kSignPixel;
    board.post = sign.position + board.right * sign.halfSpan;
    board.middle = sign.position + board.right * (inner + board.w * 0.5f) +
                   Vec3(0, kSignClearance + board.h * 0.5f, 0);
    return board;
}

}  // namespace

std::shared_ptr<Mesh> StreetSigns(const CityStreets& streets) {
    MeshBuilder b("Street signs");
    for (const StreetSign& sign : streets.signs) {
        const Board board = BoardOf(sign);
        const float w = board.w, h = board.h;
        const platform::Quat turn = platform::LookRotation(sign.facing);
        // Nearest the reader first, so what each layer hides of the ones behind is never shaded:
        // the blue face, a white rim round it, a bare metal back, the post.
        b.Box(board.middle - sign.facing * 0.02f, Vec3(w - 0.16f, h - 0.16f, 0.06f), kSignBoard,
              turn);
        b.Box(board.middle, Vec3(w, h, 0.06f), kSignInk, turn);
        b.Box(board.middle + sign.facing * 0.04f, Vec3(w, h, 0.08f), kMetal, turn);
        b.Cylinder(board.post - Vec3(0, 0.3f, 0), 0.16f, kSignClearance + h + 0.3f, 6, kMetal, -1.f,
                   false);
    }
    return b.Finish();
}

std::shared_ptr<Mesh> StreetSignLettering(const CityStreets& streets) {
    MeshBuilder b("Street sign lettering");
    for (const StreetSign& sign : streets.signs) {
        const Board board = BoardOf(sign);
        // Lines left-aligned, so the arrows of left turns stand in one column; right turns end
        // in the right-hand column.
        for (std::size_t k = 0; k < sign.lines.size(); ++k) {
            const std::string& line = sign.lines[k];
            const float lineWidth = TextWidth(line, kSignPixel);
            const float y = board.h * 0.5f - kSignMargin - kSignPixel * 3.5f -
                            kSignLine * static_cast<float>(k);
            const bool rightTurn = !line.empty() && line.back() == '>';
            const float x = rightTurn ? board.textWidth * 0.5f - lineWidth * 0.5f
                                      : -board.textWidth * 0.5f + lineWidth * 0.5f;
            AddText(b, line, board.middle + board.right * x + Vec3(0, y, 0) - sign.facing * 0.1f,
                    board.right, kUp, kSignPixel, kSignInk);
        }
    }
    return b.Finish();
}

}  // namespace fw
