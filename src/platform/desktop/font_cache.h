#pragma once
// Glyphs of one font face rendered by FreeType into a single-channel atlas texture, on demand,
// at the pixel sizes the UI asks for. The desktop finds a CJK-capable face through fontconfig;
// phones have no fontconfig, so the path is a setting.

#include <epoxy/gl.h>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace fw::platform::desktop {

struct Glyph {
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  ///< atlas uv (v0 bottom)
    int width = 0, height = 0;             ///< bitmap pixels
    int left = 0, top = 0;                 ///< bitmap offset from the pen (top: above the baseline)
    float advance = 0;                     ///< pen movement, pixels
};

struct FontMetrics {
    float ascender = 0;
    float lineHeight = 0;
};

class FontCache {
  public:
    /// Opens `path` (a font file; ".ttc" takes `faceIndex`), or when empty the face fontconfig
    /// picks for Chinese sans-serif text. Logs and draws no text when none opens.
    explicit FontCache(const std::string& path, int faceIndex = -1);
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;
    ~FontCache();

    bool valid() const { return face_ != nullptr; }
    const std::string& path() const { return path_; }

    /// The glyph of `codepoint` at `pixelSize`; null for a glyph with nothing to show (a space
    /// still has an advance: see Advance). May reset the atlas when it is full: see generation().
    const Glyph* Get(char32_t codepoint, int pixelSize, bool bold);
    float Kerning(char32_t left, char32_t right, int pixelSize);
    FontMetrics Metrics(int pixelSize);

    /// Changes whenever the atlas was cleared: glyphs fetched before are no longer valid.
    int generation() const { return generation_; }
    /// Sends new glyph pixels to the GPU; binds nothing.
    GLuint Texture();

  private:
    bool SetSize(int pixelSize);
    bool Place(int w, int h, int& x, int& y);
    void Clear();

    // The atlas starts small and doubles once when it fills (Chinese text needs the room, English
    // rarely does): a 2048 texel atlas is 4 MB of the driver's memory.
    static constexpr int kFirstAtlasSize = 1024;
    static constexpr int kMaxAtlasSize = 2048;
    int atlasSize_ = kFirstAtlasSize;
    bool resized_ = false;     // the texture must be made again at atlasSize_
    void* library_ = nullptr;  // FT_Library
    void* face_ = nullptr;     // FT_Face
    std::string path_;
    int currentSize_ = 0;
    std::unordered_map<std::uint64_t, Glyph> glyphs_;
    // Glyph bitmaps waiting for the texture; the atlas itself lives only on the GPU.
    struct Pending {
        int x, y, width, height;
        std::vector<std::uint8_t> rows;  // bottom-up, `width` bytes a row
    };
    std::vector<Pending> pending_;
    bool blank_ = true;  // the texture must be cleared before the pending glyphs go in
    int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
    int generation_ = 0;
    GLuint texture_ = 0;
    bool reportedFull_ = false;
};

/// The file and face index fontconfig offers for Chinese and English text; empty when none.
std::string FindCjkFont(int& faceIndex);

}  // namespace fw::platform::desktop
