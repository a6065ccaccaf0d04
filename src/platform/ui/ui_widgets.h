#pragma once
// What the UI draws: graphics (text labels, images, raw images). Plain data the renderer reads;
// a graphic is drawn while its component is enabled and its object is active in the hierarchy.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/math.h"
#include "platform/core/component.h"
#include "platform/render/texture.h"
#include "platform/ui/ui_layout.h"

namespace fw::platform {

/// Base of everything drawn on a canvas. Also what hit testing finds (see event_system.h).
class Graphic : public Component {
  public:
    Color color{1, 1, 1, 1};
    /// Fingers hit it (even when fully transparent, which invisible touch areas rely on).
    bool raycastTarget = true;
    /// Set by a Selectable that uses this graphic for its look; multiplied into `color`.
    Color tint{1, 1, 1, 1};

    /// The colour to draw: color × tint.
    Color DrawColor() const {
        return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a};
    }
    bool IsDrawn() const { return isActiveAndEnabled(); }
    RectTransform* rectTransform() const;
};

/// Where a label's text sits inside its rect.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

/// A stretch of text in one colour. Line breaks stay inside the runs as "\n".
struct TextRun {
    std::string text;
    Color color;
    friend bool operator==(const TextRun&, const TextRun&) = default;
};

/// Splits rich text into coloured runs. `<color=#rrggbb>` and `<color=#rrggbbaa>` … `</color>`
/// spans nest; any other tag, a malformed colour or an unmatched `</color>` is kept as literal
/// text. Runs of equal colour are merged; empty runs are dropped.
std::vector<TextRun> ParseRichText(std::string_view text, Color baseColor);
/// The text without its colour tags, as ParseRichText reads them.
std::string StripRichText(std::string_view text);
/// "#rrggbb" or "#rrggbbaa" (case-insensitive); false when malformed.
bool ParseHexColor(std::string_view hex, Color& out);

/// A text label.
class Text final : public ComponentOf<Text, Graphic> {
  public:
    std::string text;  ///< UTF-8; "\n" breaks lines; colour tags when `richText`
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    /// Wrap long lines at the rect's width; false lets them run past it.
    bool wrap = true;
    /// Read colour tags; off for labels showing player-typed names, so markup stays literal.
    bool richText = true;
    float lineSpacing = 1;

    /// The runs to draw, in DrawColor(): parsed colour spans, or the whole text when not rich.
    std::vector<TextRun> Runs() const;
    /// The text as the player reads it (colour tags removed when rich).
    std::string PlainText() const;
};

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };
/// Fill origins: Horizontal Left/Right, Vertical Bottom/Top, Radial360 Bottom/Right/Top/Left.
namespace fill_origin {
inline constexpr int Left = 0, Right = 1;
inline constexpr int Bottom = 0, Top = 1;
inline constexpr int Radial360Bottom = 0, Radial360Right = 1, Radial360Top = 2, Radial360Left = 3;
}  // namespace fill_origin

/// A sprite in a rect: panels, icons, gauges (filled), pictures.
class Image final : public ComponentOf<Image, Graphic> {
  public:
    std::shared_ptr<Sprite> sprite;  ///< null draws a plain rectangle in the colour
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;
    /// Keep the sprite's width ÷ height inside the rect (letterboxed).
    bool preserveAspect = false;

    /// Share of the picture shown when Filled, always within 0…1.
    float fillAmount() const { return fillAmount_; }
    /// Clamps to 0…1; NaN gives 0.
    void SetFillAmount(float amount);

  private:
    float fillAmount_ = 1;
};

/// A texture in a rect, typically a camera's render target.
class RawImage final : public ComponentOf<RawImage, Graphic> {
  public:
    std::shared_ptr<Texture> texture;  ///< null draws nothing but still hits
    Rect uvRect{0, 0, 1, 1};
};

}  // namespace fw::platform
