#pragma once
// Draws the canvases over the 3D frame: images (textures and shapes made in code, with
// horizontal, vertical and radial fills), raw images (render textures) and text (FreeType, rich
// colour runs, line breaks, wrapping, alignment), clipped by masks, in as few draws as the
// textures allow.

#include <array>
#include <memory>
#include <vector>

#include "platform/desktop/font_cache.h"
#include "platform/desktop/gl_resources.h"

namespace fw::platform {
class Engine;
class Text;
struct UiDrawItem;
}  // namespace fw::platform

namespace fw::platform::desktop {

class UiRenderer {
  public:
    UiRenderer(GpuResources& gpu, const std::string& fontPath);
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;
    ~UiRenderer();

    /// Lays out every canvas of the scene for a `width`×`height` picture; `scale` turns the
    /// app's screen pixels into these. Returns the topmost flat layer that covers the whole
    /// picture (a dim behind a dialog) as colour and opacity, or an opacity of 0 where there is
    /// none: the 3D picture's last pass can lay it over the scene for free (see Render).
    Vec4 Prepare(Engine& engine, int width, int height, float scale);
    /// Draws what Prepare laid out into the bound framebuffer. With `coverInScene` the covering
    /// layer is already over the scene: it is left out and what lies below it is drawn as seen
    /// through it, which gives the same picture without a full-screen blend.
    /// Returns the draw calls made.
    int Render(int width, int height, bool coverInScene);
    bool hasFont() const { return font_.valid(); }

  private:
    struct Vertex {
        float x, y;    // output pixels
        float u, v;    // texture
        float lx, ly;  // 0..1 across the shape's rect
        float sx, sy;  // shape rect size in pixels
        std::uint8_t color[4];
        float shape, param;
        float fill[4];  // method, amount, origin, clockwise
        float clip[4];
    };
    /// The cheapest program that draws a quad: plain and text, simple shapes, arrows and fills.
    enum Kind { kBasic, kShapes, kFull };
    /// Added to a kind: its program for quads of the white texture, which reads no texel.
    static constexpr int kPlain = 3;
    /// Added to those: the program that clips to masks, then the one seen through a cover.
    static constexpr int kClipped = 6, kSeenThrough = 12;
    struct Batch {
        GLuint texture;
        int kind;
        std::size_t first, count;
        bool clipped;  ///< some quad of it lies in a mask
    };
    bool Build(Engine& engine, float scale);
    void AddImage(const UiDrawItem& item, float scale);
    void AddRaw(const UiDrawItem& item, float scale);
    void AddText(const UiDrawItem& item, const Text& text, float scale);
    void Quad(GLuint texture, const Vec2 corners[4], const Vec2 uv[4], const Color& c, float shape,
              float param, Vec2 size, const float fill[4]);
    /// The part (u0, v0, u1, v1 in the quad's 0..1 coordinates) of a quad, shaded as the whole.
    void Piece(GLuint texture, const Vec2 corners[4], const Vec2 uv[4], const Color& c, float shape,
               float param, Vec2 size, const float fill[4], const Vec4& part);
    /// A large upright rounded rect as a plain middle and shaped corners and rims: most of its
    /// pixels then skip the shape shader. False: drawn whole.
    bool SplitRoundedRect(const Vec2 corners[4], const Vec2 uv[4], const Color& c, float radius,
                          Vec2 size, const float fill[4]);
    /// Folds a flat rect into the same one drawn just before; false when there is none.
    bool MergeIntoLast(const Vec2 corners[4], const Color& c);
    static constexpr std::size_t kNoCover = static_cast<std::size_t>(-1);
    /// The first vertex of the topmost flat quad covering the whole picture, or kNoCover.
    std::size_t FindCover(int width, int height) const;
    /// Draws the vertices [first, first + count) batch by batch, as seen through `seenThrough`
    /// (colour, opacity; 0 opacity: nothing over them); returns the draw calls made.
    int DrawRange(std::size_t first, std::size_t count, int width, int height,
                  const Vec4& seenThrough);
    /// The program of a kind with kPlain, kClipped and kSeenThrough added as wanted, made when
    /// first asked for.
    Program& ProgramFor(int variant);

    static constexpr float kSplitArea =
        256.f * 256.f;  ///< pixels from which a rounded rect is split
    /// The texture of glyph quads: the font's atlas, looked up when drawing (0 is no GL texture).
    static constexpr GLuint kGlyphAtlas = 0;

    GpuResources& gpu_;
    FontCache font_;
    std::array<std::unique_ptr<Program>, 24> programs_;  ///< see ProgramFor
    GLuint vao_ = 0, vbo_ = 0;
    std::vector<Vertex> vertices_;
    std::vector<Batch> batches_;
    float clip_[4] = {-1e9f, -1e9f, 1e9f, 1e9f};
    std::size_t cover_ = kNoCover;  ///< see FindCover
    Vec4 coverColor_{0.f};
    GLuint atlas_ = 0;
};

}  // namespace fw::platform::desktop
