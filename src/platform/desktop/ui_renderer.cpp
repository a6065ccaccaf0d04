/*
 * Turns the scene's UI draw list into one array of coloured vertices and draws it in blended
 * batches. Prepare lays out images, raw images and text through Build, where each quad passes
 * through Quad and Piece; these append six vertices at a time and open a new batch when the
 * texture or shader kind changes. It then looks for a flat layer over the whole picture and
 * remembers its place. Render uploads the array and draws it in that same order, since blending
 * depends on it, so Prepare has to run first and for the same size. The current mask rectangle,
 * the vertices and the batches are members that these steps share.
 */
#include "platform/desktop/ui_renderer.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/base/log.h"
#include "platform/base/mathf.h"
#include "platform/core/engine.h"
#include "platform/ui/ui.h"

namespace fw::platform::desktop {
namespace {

// Positions arrive in output pixels with y pointing up and become clip coordinates: in a viewport
// 800 wide, x = 400 gives 400 / 800 * 2 - 1 = 0. The flat outputs rely on the six vertices of a
// quad carrying equal shape, fill and clip values.
constexpr const char* kVertex = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec2 aLocal;
layout(location = 3) in vec2 aSize;
layout(location = 4) in vec4 aColor;
layout(location = 5) in vec2 aShape;
layout(location = 6) in vec4 aFill;
layout(location = 7) in vec4 aClip;
uniform vec2 uViewport;
out vec2 vUv;
out vec2 vLocal;
out vec2 vSize;
out vec4 vColor;
flat out vec2 vShape;
flat out vec4 vFill;
flat out vec4 vClip;
void main() {
    vUv = aUv;
    vLocal = aLocal;
    vSize = aSize;
    vColor = aColor;
    vShape = aShape;
    vFill = aFill;
    vClip = aClip;
    gl_Position = vec4(aPos / uViewport * 2.0 - 1.0, 0.0, 1.0);
}
)";

// One source, three programs: a software rasteriser runs both sides of every branch, so the
// plain rectangles and text that cover most of the screen must not pay for the shapes and fills.
//   BASIC   textured or plain rectangles and glyphs
//   SHAPES  rounded rectangles, circles and rings as well
//   (none)  everything: arrows and the horizontal, vertical and radial fills too
// each also as PLAIN, for quads of the white texture: no texel is read for them; as CLIPPED
// where a mask clips some quad of the batch, and as SEEN_THROUGH under a covering layer drawn
// with the scene. Most of the UI needs neither, and each costs every pixel.
constexpr const char* kFragment = R"(
in vec2 vUv;
in vec2 vLocal;
in vec2 vSize;
in vec4 vColor;
flat in vec2 vShape;
flat in vec4 vFill;
flat in vec4 vClip;
uniform sampler2D uTexture;  // the image's texture, or the glyph atlas (coverage in red)
uniform vec4 uSeenThrough;   // a covering layer drawn earlier over the scene: colour, opacity
out vec4 fragColor;

float Cover(float d) { return clamp(0.5 - d / max(fwidth(d), 1e-4), 0.0, 1.0); }

float Filled() {
    int method = int(vFill.x + 0.5);
    float amount = vFill.y;
    int origin = int(vFill.z + 0.5);
    if (method == 0 || amount >= 1.0) return 1.0;
    if (amount <= 0.0) return 0.0;
    if (method == 1) return (origin == 0 ? vLocal.x <= amount : vLocal.x >= 1.0 - amount) ? 1.0 : 0.0;
    if (method == 2) return (origin == 0 ? vLocal.y <= amount : vLocal.y >= 1.0 - amount) ? 1.0 : 0.0;
    vec2 p = vLocal - 0.5;
    vec2 s = origin == 0 ? vec2(0.0, -1.0) : origin == 1 ? vec2(1.0, 0.0) : origin == 2 ? vec2(0.0, 1.0) : vec2(-1.0, 0.0);
    float ccw = atan(s.x * p.y - s.y * p.x, dot(s, p));
    float a = vFill.w > 0.5 ? -ccw : ccw;
    if (a < 0.0) a += 6.2831853;
    return a <= amount * 6.2831853 ? 1.0 : 0.0;
}

void main() {
#ifdef CLIPPED
    if (gl_FragCoord.x < vClip.x || gl_FragCoord.y < vClip.y || gl_FragCoord.x > vClip.z || gl_FragCoord.y > vClip.w)
        discard;
#endif
    int shape = int(vShape.x + 0.5);
    vec4 c = vColor;
    // One texture read a pixel at most: glyphs are drawn from the atlas bound in the image's place.
#ifdef PLAIN
    vec4 t = vec4(1.0);
#else
    vec4 t = texture(uTexture, vUv);
#endif
#ifdef BASIC
    c *= shape == 1 ? vec4(1.0, 1.0, 1.0, t.r) : t;
#else
    vec2 p = (vLocal - 0.5) * vSize;
    if (shape == 0) {
        c *= t;
    } else if (shape == 1) {
        c.a *= t.r;
    } else if (shape == 2) {
        float r = min(vShape.y, min(vSize.x, vSize.y) * 0.5);
        vec2 q = abs(p) - (vSize * 0.5 - r);
        c.a *= Cover(length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r);
    } else if (shape == 3) {
        c.a *= Cover(length(p) - min(vSize.x, vSize.y) * 0.5);
    } else if (shape == 4) {
        float R = min(vSize.x, vSize.y) * 0.5;
        float l = length(p);
        c.a *= Cover(max(l - R, R * (1.0 - vShape.y) - l));
    }
#ifndef SHAPES
    else {
        // Arrows: a head and a shaft along u, in the unit square.
        vec2 uv = vLocal;
        if (shape == 5) uv = vec2(1.0 - uv.x, uv.y);
        else if (shape == 7) uv = vec2(uv.y, uv.x);
        else if (shape == 8) uv = vec2(1.0 - uv.y, uv.x);
        float y = abs(uv.y - 0.5);
        float head = max(max(0.45 - uv.x, uv.x - 0.95), y - (0.95 - uv.x));
        float shaft = max(max(0.05 - uv.x, uv.x - 0.5), y - 0.13);
        c.a *= Cover(min(head, shaft));
    }
    c.a *= Filled();
#endif
#endif
    // A transparent pixel blends to nothing: no discard, which would cost every pixel its test.
#ifdef SEEN_THROUGH
    // Under a flat layer of colour k and opacity a, what shows of a colour x is mix(x, k, a);
    // that mapping commutes with blending, so each piece below can be drawn as seen through it.
    c.rgb = mix(c.rgb, uSeenThrough.rgb, uSeenThrough.a);
#endif
    fragColor = c;
}
)";

std::uint8_t Byte(float v) {
    return static_cast<std::uint8_t>(RoundToInt(Clamp01(v) * 255.f));
}

// The third coordinate of 1 lets the translation count. The result is not divided by its own third
// component, so the matrix has to be affine.
Vec2 Apply(const Mat3& m, Vec2 p) {
    return Vec2(m * Vec3(p, 1.f));
}

// Decodes one UTF-8 character at i and moves i past it; i has to be below s.size(). Each path
// advances i by at least one byte, which is what ends the caller's loop. The bytes E4 B8 AD give
// 4, then 0x138, then 0x4E2D.
char32_t NextCodepoint(std::string_view s, std::size_t& i) {
    const auto b = static_cast<unsigned char>(s[i]);
    int extra = b < 0x80           ? 0
                : (b >> 5) == 0x6  ? 1
                : (b >> 4) == 0xe  ? 2
                : (b >> 3) == 0x1e ? 3
                                   : -1;
    // A stray continuation byte, or a sequence cut off by the end of the string, costs one byte
    // and yields the replacement character. For ASCII extra is 0, so the second test cannot fail
    // while i is in range.
    if (extra < 0 || i + static_cast<std::size_t>(extra) >= s.size()) {
        ++i;
        return U'\uFFFD';
    }
    char32_t c = extra == 0 ? b : extra == 1 ? (b & 0x1f) : extra == 2 ? (b & 0x0f) : (b & 0x07);
    for (int k = 1; k <= extra; ++k) {
        const auto cb = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
        if ((cb >> 6) != 0x2) {
            // Stops at the offending byte without consuming it, as it may begin a character of its
            // own: E4 41 42 reads as a replacement character, then A, then B.
            i += static_cast<std::size_t>(k);
            return U'\uFFFD';
        }
        c = (c << 6) | (cb & 0x3f);
    }
    i += static_cast<std::size_t>(extra) + 1;
    return c;
}

/// Chinese, Japanese and Korean characters may break a line on either side.
bool IsCjk(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF) ||
           (c >= 0x20000 && c <= 0x2FFFF);
}

}  // namespace

// Needs a current GL context. The vertex array records the layout together with the buffer bound
// while each attribute is set, so Render only has to bind it again. The locations and component
// counts must match the inputs of kVertex. gpu is kept by reference and has to outlive this
// object.
UiRenderer::UiRenderer(GpuResources& gpu, const std::string& fontPath)
    : gpu_(gpu), font_(fontPath) {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    // With a buffer bound, GL reads the pointer argument as a byte offset into that buffer.
    const auto at = [](std::size_t offset) { return reinterpret_cast<void*>(offset); };
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, lx)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, sx)));
    glEnableVertexAttribArray(4);
    // Normalised bytes: 255 reaches the shader as 1.0, which undoes the scaling in Byte.
    glVertexAttribPointer(4, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(offsetof(Vertex, color)));
    glEnableVertexAttribArray(5);
    // Two floats starting at shape, so param travels as aShape.y and has to stay right behind
    // shape in Vertex.
    glVertexAttribPointer(5, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, shape)));
    glEnableVertexAttribArray(6);
    glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, fill)));
    glEnableVertexAttribArray(7);
    glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, clip)));
    glBindVertexArray(0);
}

// The variant is a sum, taken apart here by remainders. 16 is 1 + 3 + 12: 16 % 3 = 1 picks SHAPES,
// 16 % 6 = 4 adds PLAIN, 16 % 12 = 4 leaves CLIPPED out, and 16 >= 12 adds SEEN_THROUGH. The
// largest sum is 2 + 3 + 6 + 12 = 23, hence the 24 slots.
Program& UiRenderer::ProgramFor(int variant) {
    auto& p = programs_[static_cast<std::size_t>(variant)];
    if (!p) {
        static const char* const kKinds[] = {"#define BASIC\n", "#define SHAPES\n", ""};
        std::string defines = kKinds[variant % kPlain];
        if (variant % kClipped >= kPlain) defines += "#define PLAIN\n";
        if (variant % kSeenThrough >= kClipped) defines += "#define CLIPPED\n";
        if (variant >= kSeenThrough) defines += "#define SEEN_THROUGH\n";
        p = std::make_unique<Program>(fmt::format("ui variant {}", variant), kVertex, kFragment,
                                      defines);
        p->Use();
        // A sampler's unit stays with its program, so setting it once is enough; unit 0 is the one
        // Render makes active.
        p->Set("uTexture", 0);
    }
    return *p;
}

// The GL context has to be current here as well, since the names are deleted in it.
UiRenderer::~UiRenderer() {
    glDeleteBuffers(1, &vbo_);
    glDeleteVertexArrays(1, &vao_);
}

// Takes a whole quad and tries the cheaper routes before storing it. Corners and uv run in the
// order (0,0), (0,1), (1,1), (1,0) of the rect's own axes, which Piece, MergeIntoLast and
// SplitRoundedRect rely on.
void UiRenderer::Quad(GLuint texture, const Vec2 corners[4], const Vec2 uv[4], const Color& c,
                      float shape, float param, Vec2 size, const float fill[4]) {
    if (c.a <= 0.f) return;
    // A fill at its full amount hides nothing, so it counts as no fill. A partial one has to stay
    // a single quad for the full program, because the basic and shapes programs ignore the fill
    // values.
    const bool filled = fill[0] != 0.f && fill[1] < 1.f;
    if (!filled && shape == 2 && SplitRoundedRect(corners, uv, c, param, size, fill)) return;
    if (!filled && shape == 0 && texture == gpu_.white() && MergeIntoLast(corners, c)) return;
    Piece(texture, corners, uv, c, shape, param, size, fill, Vec4(0, 0, 1, 1));
}

// Extends the last batch or opens a new one. Only the last is considered: joining an earlier batch
// would move the quad beneath things drawn in between. Batches therefore follow each other in
// vertices_ without gaps.
void UiRenderer::Piece(GLuint texture, const Vec2 corners[4], const Vec2 uv[4], const Color& c,
                       float shape, float param, Vec2 size, const float fill[4], const Vec4& part) {
    const bool filled = fill[0] != 0.f && fill[1] < 1.f;
    // Shapes 0 and 1 (plain and glyph) fit the basic program, 2 to 4 need the shapes program, and
    // arrows from 5 up or a partial fill need the full one.
    const int kind = filled || shape >= 5 ? kFull : shape >= 2 ? kShapes : kBasic;
    if (batches_.empty() || batches_.back().texture != texture || batches_.back().kind != kind)
        batches_.push_back({texture, kind, vertices_.size(), 0, false});
    // Build sets the bounds to plus or minus 1e9 where there is no mask, so anything inside 1e8
    // means a real one. One masked quad switches clipping on for its whole batch; unmasked
    // neighbours still pass the test thanks to their huge bounds.
    batches_.back().clipped |=
        clip_[0] > -1e8f || clip_[1] > -1e8f || clip_[2] < 1e8f || clip_[3] < 1e8f;
    // The piece's corners in the quad's own 0..1 coordinates, in the order of `corners`.
    const Vec2 local[4] = {{part.x, part.y}, {part.x, part.w}, {part.z, part.w}, {part.z, part.y}};
    // Weights the four corners so that rotated quads can be cut too. For l = (0.25, 0.5) the
    // weights are 0.375, 0.375, 0.125 and 0.125; at a corner one weight is 1 and the others 0,
    // which returns that corner exactly.
    const auto across = [](const Vec2 q[4], Vec2 l) {
        return q[0] * ((1 - l.x) * (1 - l.y)) + q[1] * ((1 - l.x) * l.y) + q[2] * (l.x * l.y) +
               q[3] * (l.x * (1 - l.y));
    };
    // Two triangles sharing the diagonal from 0 to 2. MergeIntoLast compares vertices in this same
    // order, so both tables have to change together.
    const int order[6] = {0, 1, 2, 0, 2, 3};
    for (int k : order) {
        const Vec2 l = local[k];
        const Vec2 at = across(corners, l);
        const Vec2 tex = across(uv, l);
        Vertex v{};
        v.x = at.x;
        v.y = at.y;
        v.u = tex.x;
        v.v = tex.y;
        v.lx = l.x;
        v.ly = l.y;
        // The size of the whole quad, not of the part. With lx and ly also measured across the
        // whole, the shader finds the same outline in each part.
        v.sx = size.x;
        v.sy = size.y;
        v.color[0] = Byte(c.r);
        v.color[1] = Byte(c.g);
        v.color[2] = Byte(c.b);
        v.color[3] = Byte(c.a);
        v.shape = shape;
        v.param = param;
        std::copy(fill, fill + 4, v.fill);
        std::copy(clip_, clip_ + 4, v.clip);
        vertices_.push_back(v);
    }
    batches_.back().count += 6;
}

// For 400 by 300 pixels and radius 20, the plain parts are x 20..380 by y 2..298 and two side
// strips x 2..20 and 380..398 by y 20..280; four 20 by 20 corners and four rims 2 wide complete
// it. The parts must meet without overlapping, or a translucent colour would show darker where it
// was laid twice.
bool UiRenderer::SplitRoundedRect(const Vec2 corners[4], const Vec2 uv[4], const Color& c,
                                  float radius, Vec2 size, const float fill[4]) {
    // Pixels this far inside a straight edge are covered whole: the shape shader's soft edge is
    // about a pixel wide.
    constexpr float kEdge = 2.f;
    // Compared exactly: the slightest rotation sends the rect down the whole-quad path.
    const bool upright = corners[0].x == corners[1].x && corners[2].x == corners[3].x &&
                         corners[0].y == corners[3].y && corners[1].y == corners[2].y;
    // The same cap on the radius as in the shader. The tests after it keep every part from turning
    // inside out: a radius under kEdge would invert the side strips, and a 600 by 120 pill with
    // radius 60 fails as 120 < 124.
    const float r = std::min(radius, std::min(size.x, size.y) * 0.5f);
    if (!upright || r < kEdge || size.x * size.y < kSplitArea ||
        std::min(size.x, size.y) < 2 * r + 2 * kEdge)
        return false;
    const float ur = r / size.x, ue = kEdge / size.x, vr = r / size.y, ve = kEdge / size.y;
    const GLuint white = gpu_.white();
    // The plain middle first, then the corners and the rims in one more batch.
    Piece(white, corners, uv, c, 0, 0, size, fill, Vec4(ur, ve, 1 - ur, 1 - ve));
    // Side strips beside the middle, between the corners. They are plain like the middle, so they
    // join its batch.
    Piece(white, corners, uv, c, 0, 0, size, fill, Vec4(ue, vr, ur, 1 - vr));
    Piece(white, corners, uv, c, 0, 0, size, fill, Vec4(1 - ur, vr, 1 - ue, 1 - vr));
    // These carry shape 2 and the uncapped radius, which the shader caps by itself from the full
    // size.
    for (const Vec4& part :
         {Vec4(0, 0, ur, vr), Vec4(1 - ur, 0, 1, vr), Vec4(0, 1 - vr, ur, 1),
          Vec4(1 - ur, 1 - vr, 1, 1), Vec4(ur, 0, 1 - ur, ve), Vec4(ur, 1 - ve, 1 - ur, 1),
          Vec4(0, vr, ue, 1 - vr), Vec4(1 - ue, vr, 1, 1 - vr)})
        Piece(white, corners, uv, c, 2, radius, size, fill, part);
    return true;
}

// Two layers of opacity 0.5 become 0.5 + 0.5 * (1 - 0.5) = 0.75, what blending them in turn would
// give. The caller has already made sure that the new quad is plain, white-textured and not partly
// filled.
bool UiRenderer::MergeIntoLast(const Vec2 corners[4], const Color& c) {
    // The same flat colour laid twice over the same rect in a row (stacked dim layers) is one
    // layer of the combined opacity: a full-screen pass saved.
    if (batches_.empty() || batches_.back().texture != gpu_.white() ||
        batches_.back().kind != kBasic || batches_.back().count < 6)
        return false;
    // The last batch ends where vertices_ ends, so the final six vertices are its latest quad.
    Vertex* last = &vertices_[vertices_.size() - 6];
    const int order[6] = {0, 1, 2, 0, 2, 3};
    const std::uint8_t rgb[3] = {Byte(c.r), Byte(c.g), Byte(c.b)};
    for (int k = 0; k < 6; ++k) {
        const Vertex& v = last[k];
        const Vec2& at = corners[order[k]];
        // Exact comparison is enough, as the same rect under the same matrix yields the same
        // numbers. The mask has to agree too, or the merged layer would show through the wrong
        // one.
        if (v.x != at.x || v.y != at.y || v.shape != 0 || v.fill[0] != 0 ||
            !std::equal(v.color, v.color + 3, rgb) || !std::equal(v.clip, v.clip + 4, clip_))
            return false;
    }
    const float below = static_cast<float>(last[0].color[3]) / 255.f;
    const std::uint8_t alpha = Byte(below + Clamp01(c.a) * (1 - below));
    // All six vertices get the new alpha; FindCover only accepts a quad whose vertices share one
    // colour.
    for (int k = 0; k < 6; ++k) last[k].color[3] = alpha;
    return true;
}

// Build has checked the exact type, which the cast depends on. An image without a sprite becomes a
// plain rect of its colour.
void UiRenderer::AddImage(const UiDrawItem& item, float scale) {
    const auto& image = static_cast<const Image&>(*item.graphic);
    Rect r = item.rect;
    const Sprite* sprite = image.sprite.get();
    // Shrinks the rect to the sprite's proportions and centres it. A 200 by 100 rect for aspect 1
    // has 2 > 1, so the width becomes 100 and x moves by 50. The size test avoids dividing by
    // zero.
    if (image.preserveAspect && sprite && r.width > 0 && r.height > 0) {
        const float want = sprite->aspect();
        if (want > 0) {
            const float have = r.width / r.height;
            if (have > want) {
                const float w = r.height * want;
                r.x += (r.width - w) * 0.5f;
                r.width = w;
            } else {
                const float h = r.width / want;
                r.y += (r.height - h) * 0.5f;
                r.height = h;
            }
        }
    }
    const Mat3& m = item.localToScreen;
    Vec2 corners[4] = {Apply(m, {r.x, r.y}), Apply(m, {r.x, r.y + r.height}),
                       Apply(m, {r.x + r.width, r.y + r.height}), Apply(m, {r.x + r.width, r.y})};
    for (Vec2& c : corners) c *= scale;
    // Measured on the transformed corners, so a rotated image still has its true edge lengths in
    // output pixels.
    const Vec2 size(glm::length(corners[3] - corners[0]), glm::length(corners[1] - corners[0]));
    static const Vec2 kUv[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    // Method 0 means no fill; the shader then ignores the other three values.
    float fill[4] = {0, 1, 0, 1};
    if (image.type == ImageType::Filled) {
        fill[0] = image.fillMethod == FillMethod::Horizontal ? 1.f
                  : image.fillMethod == FillMethod::Vertical ? 2.f
                                                             : 3.f;
        fill[1] = image.fillAmount();
        fill[2] = static_cast<float>(image.fillOrigin);
        fill[3] = image.fillClockwise ? 1.f : 0.f;
    }
    float shape = 0, param = 0;
    GLuint texture = gpu_.white();
    if (sprite) {
        // The radius is given in the rect's units: a rect 100 wide that comes out 150 pixels wide
        // has a factor of 1.5, so radius 8 becomes 12.
        const float unitsToPixels = r.width > 0 ? size.x / r.width : 1.f;
        switch (sprite->shape) {
            case SpriteShape::Texture:
                texture = gpu_.Texture(sprite->texture);
                break;
            case SpriteShape::Rect:
                break;
            case SpriteShape::RoundedRect:
                shape = 2;
                param = sprite->radius * unitsToPixels;
                break;
            case SpriteShape::Circle:
                shape = 3;
                break;
            case SpriteShape::Ring:
                shape = 4;
                // A share of the outer radius, not pixels: 0.25 on a ring of radius 40 leaves the
                // band from 30 to 40.
                param = Clamp01(sprite->thickness);
                break;
            case SpriteShape::ArrowLeft:
                shape = 5;
                break;
            case SpriteShape::ArrowRight:
                shape = 6;
                break;
            case SpriteShape::ArrowUp:
                shape = 7;
                break;
            case SpriteShape::ArrowDown:
                shape = 8;
                break;
        }
    }
    Quad(texture, corners, kUv, image.DrawColor(), shape, param, size, fill);
}

// Unlike an image without a sprite, a raw image without a texture draws nothing.
void UiRenderer::AddRaw(const UiDrawItem& item, float scale) {
    const auto& raw = static_cast<const RawImage&>(*item.graphic);
    if (!raw.texture) return;
    const Rect& r = item.rect;
    const Mat3& m = item.localToScreen;
    Vec2 corners[4] = {Apply(m, {r.x, r.y}), Apply(m, {r.x, r.y + r.height}),
                       Apply(m, {r.x + r.width, r.y + r.height}), Apply(m, {r.x + r.width, r.y})};
    for (Vec2& c : corners) c *= scale;
    // uvRect picks the part of the texture that is shown. A negative height swaps the v
    // coordinates and so flips the picture.
    const Rect& t = raw.uvRect;
    const Vec2 uv[4] = {
        {t.x, t.y}, {t.x, t.y + t.height}, {t.x + t.width, t.y + t.height}, {t.x + t.width, t.y}};
    const float fill[4] = {0, 1, 0, 1};
    Quad(gpu_.Texture(raw.texture), corners, uv, raw.DrawColor(), 0, 0,
         Vec2(glm::length(corners[3] - corners[0]), glm::length(corners[1] - corners[0])), fill);
}

// Works in output pixels along the text's own axes, from the rect's (x, y) corner: flattens the
// runs into characters, breaks them into lines, then places each line and emits one quad a glyph.
void UiRenderer::AddText(const UiDrawItem& item, const Text& text, float scale) {
    if (!font_.valid() || text.text.empty()) return;
    Mat3 m = item.localToScreen;
    // The matrix columns are the images of the x and y axes; their lengths are the text's scale on
    // screen.
    const Vec2 ax = Vec2(m[0]) * scale, ay = Vec2(m[1]) * scale;
    const float sx = glm::length(ax), sy = glm::length(ay);
    // Text squeezed to nothing is dropped here, since sx and sy are divisors further down.
    if (sx < 1e-4f || sy < 1e-4f) return;
    // Glyphs are requested at their final size instead of being stretched: font size 20 at a scale
    // of 1.5 asks for 30 pixels. Past 400 the text stops growing.
    const int pixelSize = Clamp(RoundToInt(static_cast<float>(text.fontSize) * sy), 1, 400);
    const bool bold =
        text.fontStyle == FontStyle::Bold || text.fontStyle == FontStyle::BoldAndItalic;
    const bool italic =
        text.fontStyle == FontStyle::Italic || text.fontStyle == FontStyle::BoldAndItalic;
    const FontMetrics metrics = font_.Metrics(pixelSize);
    const float lineHeight = metrics.lineHeight * std::max(0.1f, text.lineSpacing);
    const Rect& r = item.rect;
    const float width = r.width * sx, height = r.height * sy;

    // One flat list lets a line wrap in the middle of a colour run; each character brings its
    // colour along.
    struct Char {
        char32_t cp;
        Color color;
        float advance;
    };
    std::vector<Char> chars;
    for (const TextRun& run : text.Runs()) {
        const std::string_view s = run.text;
        for (std::size_t i = 0; i < s.size();) {
            const char32_t cp = NextCodepoint(s, i);
            // Dropping carriage returns makes a CR LF pair count as one break.
            if (cp == U'\r') continue;
            float adv = 0;
            if (cp != U'\n') {
                // A character the font cannot supply takes no width. Only the advance is kept; the
                // glyph is looked up again when drawn.
                const Glyph* g = font_.Get(cp, pixelSize, bold);
                adv = g ? g->advance : 0.f;
            }
            chars.push_back({cp, run.color, adv});
        }
    }

    // Lines: explicit breaks, then greedy wrapping at spaces and around CJK characters.
    struct Line {
        std::size_t first, last;  // [first, last)
        float width;
    };
    std::vector<Line> lines;
    std::size_t start = 0;
    const auto measure = [&](std::size_t a, std::size_t b) {
        float w = 0;
        for (std::size_t k = a; k < b; ++k) w += chars[k].advance;
        return w;
    };
    // A line of nothing but blanks ends up empty yet still takes up one line height.
    const auto push = [&](std::size_t a, std::size_t b) {
        std::size_t e = b;
        while (e > a && chars[e - 1].cp == U' ') --e;  // trailing blanks do not count for alignment
        lines.push_back({a, e, measure(a, e)});
    };
    float x = 0;
    std::size_t breakAt = std::string::npos;  // index where a wrapped line may start
    for (std::size_t i = 0; i < chars.size(); ++i) {
        const Char& c = chars[i];
        if (c.cp == U'\n') {
            push(start, i);
            start = i + 1;
            x = 0;
            breakAt = std::string::npos;
            continue;
        }
        // With i > start, each line keeps at least one character, so a very narrow box cannot
        // stall the loop. Blanks may hang over the edge. At 10 a character and width 100, "hello
        // worlds" overflows at the d: "hello" is pushed with width 50, and the next line starts at
        // the w.
        if (text.wrap && width > 0 && x + c.advance > width + 0.5f && i > start && c.cp != U' ') {
            std::size_t cut = breakAt != std::string::npos && breakAt > start ? breakAt : i;
            // A CJK character may start a line itself, so the cut goes right before it instead of
            // back at an earlier break.
            if (IsCjk(c.cp)) cut = i;
            push(start, cut);
            start = cut;
            while (start < chars.size() && chars[start].cp == U' ') ++start;
            // The characters between the cut and i have moved to the new line, so their width is
            // counted again. The blank skipping stops at i at the latest, because c is no blank.
            x = measure(start, i);
            breakAt = std::string::npos;
        }
        x += c.advance;
        if (c.cp == U' ') breakAt = i + 1;
        if (IsCjk(c.cp)) breakAt = i + 1;
        if (i + 1 < chars.size() && IsCjk(chars[i + 1].cp)) breakAt = i + 1;
    }
    // Runs even when nothing is left, so a trailing newline adds an empty line and lines holds at
    // least one entry.
    push(start, chars.size());

    // The alignment counts through a 3 by 3 grid row by row from the upper left: 5 gives column 2
    // and row 1, the right edge at middle height.
    const int column = static_cast<int>(text.alignment) % 3;
    const int row = static_cast<int>(text.alignment) / 3;
    const float blockHeight = lineHeight * static_cast<float>(lines.size());
    // Height of the block's upper edge above the rect's lower one: for a rect 100 high and a block
    // of 40 it is 100, 70 or 40.
    const float top = row == 0 ? height : row == 1 ? (height + blockHeight) * 0.5f : blockHeight;
    // Whole output pixels for upright text keep the glyphs sharp.
    const bool upright = std::abs(ax.y) < 1e-4f && std::abs(ay.x) < 1e-4f && ax.x > 0 && ay.y > 0;
    const Vec2 origin = Apply(m, {r.x, r.y}) * scale;
    // Unit vectors, because glyph measures are already in output pixels and must not be scaled a
    // second time.
    const Vec2 ux = ax / sx, uy = ay / sy;
    const auto toOut = [&](float px, float py) { return origin + ux * px + uy * py; };
    const float fill[4] = {0, 1, 0, 1};
    for (std::size_t li = 0; li < lines.size(); ++li) {
        const Line& line = lines[li];
        float pen = column == 0   ? 0.f
                    : column == 1 ? (width - line.width) * 0.5f
                                  : width - line.width;
        // Half of the extra line spacing goes above each line. With top 100, ascender 16, natural
        // height 20 and spacing 1.5, the baselines lie at 100 - 16 - 5 = 79, then 49.
        float baseline = top - metrics.ascender - lineHeight * static_cast<float>(li) -
                         (lineHeight - metrics.lineHeight) * 0.5f;
        if (upright) {
            // Rounds the position on screen, not the offset alone: origin 10.3 and pen 5.5 give
            // 16, so the pen becomes 5.7.
            pen = std::round(origin.x + pen) - origin.x;
            baseline = std::round(origin.y + baseline) - origin.y;
        }
        char32_t prev = 0;
        for (std::size_t k = line.first; k < line.last; ++k) {
            const Char& c = chars[k];
            // prev starts at 0 on each line, so no kerning is applied before its first character.
            if (prev) pen += font_.Kerning(prev, c.cp, pixelSize);
            prev = c.cp;
            const Glyph* g = font_.Get(c.cp, pixelSize, bold);
            // Glyphs without pixels, such as a blank, only move the pen.
            if (g && g->width > 0) {
                const float x0 = pen + static_cast<float>(g->left);
                const float y1 = baseline + static_cast<float>(g->top);
                const float y0 = y1 - static_cast<float>(g->height);
                const float x1 = x0 + static_cast<float>(g->width);
                // Italics are a shear of 0.2 about the baseline. A glyph from 5 below to 15 above
                // has lean0 -1 and slant 4, so its top moves by 3, which is 15 * 0.2.
                const float slant = italic ? static_cast<float>(g->height) * 0.2f : 0.f;
                const float lean0 = italic ? (y0 - baseline) * 0.2f : 0.f;
                const Vec2 corners[4] = {toOut(x0 + lean0, y0), toOut(x0 + lean0 + slant, y1),
                                         toOut(x1 + lean0 + slant, y1), toOut(x1 + lean0, y0)};
                const Vec2 uv[4] = {{g->u0, g->v0}, {g->u0, g->v1}, {g->u1, g->v1}, {g->u1, g->v0}};
                // The atlas is named by the placeholder, and DrawRange puts in the real texture.
                // Shape 1 makes the red channel act as coverage.
                Quad(kGlyphAtlas, corners, uv, c.color, 1, 0, Vec2(x1 - x0, y1 - y0), fill);
            }
            pen += c.advance;
        }
    }
}

// Lays the scene out from nothing and returns false when the font's generation changed meanwhile,
// which means texture coordinates already stored may point at the wrong glyphs.
bool UiRenderer::Build(Engine& engine, float scale) {
    vertices_.clear();
    batches_.clear();
    const int generation = font_.generation();
    for (const UiDrawItem& item : CollectUiDrawList(engine.scene())) {
        if (item.clipped) {
            clip_[0] = item.clip.x * scale;
            clip_[1] = item.clip.y * scale;
            clip_[2] = (item.clip.x + item.clip.width) * scale;
            clip_[3] = (item.clip.y + item.clip.height) * scale;
        } else {
            // Set again for each item, or the mask of the previous one would carry over through
            // clip_.
            clip_[0] = clip_[1] = -1e9f;
            clip_[2] = clip_[3] = 1e9f;
        }
        // Exact types only: a class derived from one of these three would not be drawn. The match
        // is what makes the static_casts in the Add methods valid.
        const std::type_info& type = typeid(*item.graphic);
        if (type == typeid(Image))
            AddImage(item, scale);
        else if (type == typeid(RawImage))
            AddRaw(item, scale);
        else if (type == typeid(Text))
            AddText(item, static_cast<const Text&>(*item.graphic), scale);
    }
    return font_.generation() == generation;
}

Vec4 UiRenderer::Prepare(Engine& engine, int width, int height, float scale) {
    assert(width > 0 && height > 0 && scale > 0);
    // A glyph atlas cleared half-way through invalidates the glyphs laid out before: lay out again.
    if (!Build(engine, scale)) Build(engine, scale);
    cover_ = FindCover(width, height);
    // Cleared on each call, so a cover from an earlier layout is not reported again. cover_
    // indexes vertices_ and holds only until the next Build.
    coverColor_ = Vec4(0.f);
    if (cover_ != kNoCover) {
        const std::uint8_t* c = vertices_[cover_].color;
        coverColor_ = Vec4(c[0], c[1], c[2], c[3]) / 255.f;
    }
    return coverColor_;
}

// Searches from the last quad drawn back to the first, so the first match is the topmost.
std::size_t UiRenderer::FindCover(int width, int height) const {
    const auto w = static_cast<float>(width), h = static_cast<float>(height);
    for (auto b = batches_.rbegin(); b != batches_.rend(); ++b) {
        if (b->texture != gpu_.white() || b->kind != kBasic) continue;
        // q is the end of a quad, not its start. Testing for six remaining vertices before
        // stepping keeps the unsigned index from wrapping below zero.
        for (std::size_t q = b->first + b->count; q >= b->first + 6; q -= 6) {
            const Vertex* v = &vertices_[q - 6];
            float x0 = v[0].x, x1 = v[0].x, y0 = v[0].y, y1 = v[0].y;
            bool flat = true;
            for (int k = 0; k < 6 && flat; ++k) {
                x0 = std::min(x0, v[k].x), x1 = std::max(x1, v[k].x);
                y0 = std::min(y0, v[k].y), y1 = std::max(y1, v[k].y);
                // A shape, a fill method even at full amount, mixed colours or a mask that cuts
                // into the picture rules the quad out.
                flat = v[k].shape == 0 && v[k].fill[0] == 0 &&
                       std::equal(v[k].color, v[k].color + 4, v[0].color) && v[k].clip[0] <= 0 &&
                       v[k].clip[1] <= 0 && v[k].clip[2] >= w && v[k].clip[3] >= h;
            }
            // Upright quads only: two triangles over the bounding box's corners.
            const bool upright = std::all_of(v, v + 6, [&](const Vertex& p) {
                return (p.x == x0 || p.x == x1) && (p.y == y0 || p.y == y1);
            });
            // Pixel centres lie at halves, from 0.5 to w - 0.5, so a quad may fall half a pixel
            // short of the edge and still count as covering.
            if (flat && upright && x0 <= 0.5f && y0 <= 0.5f && x1 >= w - 0.5f && y1 >= h - 0.5f)
                return q - 6;
        }
    }
    return kNoCover;
}

// Cuts each batch down to the wanted range. With a batch of vertices 0 to 18 and the cover at 6,
// the call for what lies below draws 0 to 6 and the one for what lies above draws 12 to 18.
int UiRenderer::DrawRange(std::size_t first, std::size_t count, int width, int height,
                          const Vec4& seenThrough) {
    assert(first + count <= vertices_.size());
    int draws = 0;
    // Matches no variant, so the first batch drawn selects its program.
    int program = -1;
    const bool seen = seenThrough.w > 0;
    for (const Batch& b : batches_) {
        const std::size_t from = std::max(b.first, first),
                          to = std::min(b.first + b.count, first + count);
        if (from >= to) continue;
        const int wanted = b.kind + (b.texture == gpu_.white() ? kPlain : 0) +
                           (b.clipped ? kClipped : 0) + (seen ? kSeenThrough : 0);
        // Uniforms belong to a program, so they are set at each switch. Batches that differ only
        // in texture keep the program and skip this.
        if (wanted != program) {
            program = wanted;
            Program& p = ProgramFor(program);
            p.Use();
            p.Set("uViewport", Vec2(static_cast<float>(width), static_cast<float>(height)));
            if (seen) p.Set("uSeenThrough", seenThrough);
        }
        // Glyph batches hold the placeholder; the atlas found by Render is bound for them.
        glBindTexture(GL_TEXTURE_2D, b.texture == kGlyphAtlas ? atlas_ : b.texture);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(from), static_cast<GLsizei>(to - from));
        ++draws;
    }
    return draws;
}

// An empty layout returns before any GL state is touched.
int UiRenderer::Render(int width, int height, bool coverInScene) {
    assert(width > 0 && height > 0);
    if (vertices_.empty()) return 0;
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // Fresh storage on each call lets the driver go on reading the previous data without making
    // this upload wait.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
                 vertices_.data(), GL_STREAM_DRAW);
    glViewport(0, 0, width, height);
    // Quads are painted in order, so depth plays no part; culling would drop mirrored ones, and
    // masks are applied in the shader rather than by scissor. These three are still off when the
    // method returns.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that the target collects true opacity: 0.5 over 0.5 gives 0.5 +
    // 0.5 * 0.5 = 0.75. Using the source alpha as factor there too would give 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    atlas_ = font_.valid() ? font_.Texture() : gpu_.white();
    int draws = 0;
    std::size_t first = 0;  // the first vertex drawn as it is
    if (coverInScene && cover_ != kNoCover) {
        // Take a black cover of opacity 0.5, a scene value of 0.8 already dimmed to 0.4, and a
        // white quad at alpha 0.5. Drawn as 0.5 over 0.4 it gives 0.45, the same as dimming the
        // blend 0.9 afterwards.
        draws += DrawRange(0, cover_, width, height, coverColor_);
        // Skips the cover's own six vertices; drawing them too would dim the picture twice.
        first = cover_ + 6;
    }
    draws += DrawRange(first, vertices_.size() - first, width, height, Vec4(0.f));
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    return draws;
}

}  // namespace fw::platform::desktop
