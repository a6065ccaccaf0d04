/*
 * Rasterises glyphs with FreeType on demand and packs them into one single-channel atlas. Get
 * renders a glyph in CPU memory, reserves its place and queues the pixels; Texture later uploads
 * that queue and returns the GL texture. A caller therefore fetches its glyphs first and calls
 * Texture before drawing with them. When the atlas fills up, its whole content is dropped and the
 * generation changes, so glyphs fetched earlier have to be fetched again.
 */
#include "platform/desktop/font_cache.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cstring>

#include "platform/base/log.h"

namespace fw::platform::desktop {
namespace {
FT_Library Lib(void* p) {
    return static_cast<FT_Library>(p);
}
FT_Face Face(void* p) {
    return static_cast<FT_Face>(p);
}
// The codepoint starts at bit 16, the size takes bits 1 to 15 and bold is bit 0: 'A' at 16 pixels
// in bold gives 0x410021.
std::uint64_t Key(char32_t c, int size, bool bold) {
    return (static_cast<std::uint64_t>(c) << 16) |
           (static_cast<std::uint64_t>(size & 0x7fff) << 1) | (bold ? 1u : 0u);
}
}  // namespace

// The index means something only with a non-empty path: a face rejected for its character set may
// leave its index behind.
std::string FindCjkFont(int& faceIndex) {
    faceIndex = 0;
    if (!FcInit()) return {};
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif:lang=zh-cn"));
    if (!pattern) {
        FcFini();
        return {};
    }
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    std::string path;
    if (match) {
        FcChar8* file = nullptr;
        int index = 0;
        // The string belongs to the match, so it is copied before FcPatternDestroy frees it.
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch)
            path = reinterpret_cast<const char*>(file);
        if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch) faceIndex = index;
        // Noto's CJK collections put the Japanese face first; the Simplified Chinese one is 2.
        if (path.find("NotoSansCJK") != std::string::npos && faceIndex == 0) faceIndex = 2;
        // A face that cannot draw Chinese is no use to us.
        FcCharSet* set = nullptr;
        if (FcPatternGetCharSet(match, FC_CHARSET, 0, &set) == FcResultMatch && set &&
            !FcCharSetHasChar(set, 0x71C3))
            path.clear();
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    // Nothing else here asks fontconfig anything: let it free its configuration and caches.
    FcFini();
    return path;
}

FontCache::FontCache(const std::string& path, int faceIndex) {
    int index = faceIndex;
    path_ = path;
    if (path_.empty()) {
        path_ = FindCjkFont(index);
        if (path_.empty()) {
            LogError(
                "no font for Chinese and English text was found (install fonts-wqy-microhei): text "
                "is not drawn");
            return;
        }
    }
    // FreeType takes a negative index as a request to probe the file only, so the default of -1
    // must become a real face here.
    if (index < 0) index = path_.find("NotoSansCJK") != std::string::npos ? 2 : 0;
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0) {
        LogError("FreeType does not start: text is not drawn");
        return;
    }
    library_ = lib;
    FT_Face face = nullptr;
    // An index the file does not have falls back to its first face.
    if (FT_New_Face(lib, path_.c_str(), index, &face) != 0 &&
        FT_New_Face(lib, path_.c_str(), 0, &face) != 0) {
        LogError("font {} does not open: text is not drawn", path_);
        return;
    }
    face_ = face;
    FT_Select_Charmap(face, FT_ENCODING_UNICODE);
}

FontCache::~FontCache() {
    // Deleting the texture needs the GL context still current, so the cache must go before the
    // context does.
    if (texture_) glDeleteTextures(1, &texture_);
    // FT_Done_FreeType also frees the faces still open in the library, so the face has to be
    // released first.
    if (face_) FT_Done_Face(Face(face_));
    if (library_) FT_Done_FreeType(Lib(library_));
}

// The face holds one size at a time, shared by metrics, kerning and glyph loading, so each of them
// calls this first. A failed change leaves currentSize_ as it was. The face must not be null.
bool FontCache::SetSize(int pixelSize) {
    if (pixelSize == currentSize_) return true;
    if (FT_Set_Pixel_Sizes(Face(face_), 0, static_cast<FT_UInt>(pixelSize)) != 0) return false;
    currentSize_ = pixelSize;
    return true;
}

FontMetrics FontCache::Metrics(int pixelSize) {
    // Without a usable face, layout still gets plausible numbers: 20 pixels give an ascender of 16
    // and a line height of 24.
    if (!face_ || !SetSize(pixelSize))
        return {static_cast<float>(pixelSize) * 0.8f, static_cast<float>(pixelSize) * 1.2f};
    const FT_Size_Metrics& m = Face(face_)->size->metrics;
    // FreeType measures in 1/64 pixel: an ascender of 1216 is 19 pixels.
    return {static_cast<float>(m.ascender) / 64.f, static_cast<float>(m.height) / 64.f};
}

float FontCache::Kerning(char32_t left, char32_t right, int pixelSize) {
    FT_Face face = Face(face_);
    if (!face || !FT_HAS_KERNING(face) || !SetSize(pixelSize)) return 0;
    FT_Vector k{};
    FT_Get_Kerning(face, FT_Get_Char_Index(face, left), FT_Get_Char_Index(face, right),
                   FT_KERNING_DEFAULT, &k);
    return static_cast<float>(k.x) / 64.f;
}

// Queued bitmaps go too, since their positions belong to the old layout. The texture object stays;
// blank_ makes Texture wipe it before the next upload.
void FontCache::Clear() {
    glyphs_.clear();
    pending_.clear();
    blank_ = true;
    shelfX_ = shelfY_ = shelfHeight_ = 0;
    ++generation_;
}

// Fills shelves from left to right, keeping an empty texel around bitmaps so that linear filtering
// does not pick up a neighbour. In an empty atlas a 10x12 glyph lands at (1, 1) and moves shelfX_
// to 11, so the next one starts at x = 12. On false the shelf may already have advanced, which is
// why Get clears the layout before trying again.
bool FontCache::Place(int w, int h, int& x, int& y) {
    if (w + 2 > atlasSize_ || h + 2 > atlasSize_) return false;
    if (shelfX_ + w + 1 > atlasSize_) {
        shelfY_ += shelfHeight_ + 1;
        shelfX_ = 0;
        shelfHeight_ = 0;
    }
    if (shelfY_ + h + 1 > atlasSize_) return false;
    x = shelfX_ + 1;
    y = shelfY_ + 1;
    shelfX_ += w + 1;
    shelfHeight_ = std::max(shelfHeight_, h + 1);
    return true;
}

// The pointer stays good while other glyphs are added, as unordered_map does not move its
// elements, but a Clear during a later call invalidates it. Failures are not cached and are tried
// again on the next call.
const Glyph* FontCache::Get(char32_t codepoint, int pixelSize, bool bold) {
    if (!face_) return nullptr;
    const std::uint64_t key = Key(codepoint, pixelSize, bold);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return &it->second;
    if (!SetSize(pixelSize)) return nullptr;
    FT_Face face = Face(face_);
    FT_UInt index = FT_Get_Char_Index(face, codepoint);
    if (index == 0 && codepoint != U'?')
        index = FT_Get_Char_Index(face, U'\u25A1');  // a box for the unknown
    if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT | FT_LOAD_TARGET_LIGHT) != 0) return nullptr;
    // Emboldening works on the outline, so it comes before rendering. The strength is in 1/64
    // pixel: size 16 gives 48, or 0.75 pixel, and size 10 is raised to 32, half a pixel. The
    // advance stays that of the regular glyph.
    if (bold && face->glyph->format == FT_GLYPH_FORMAT_OUTLINE)
        FT_Outline_Embolden(&face->glyph->outline, std::max<FT_Pos>(32, pixelSize * 3));
    if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) return nullptr;
    const FT_Bitmap& bm = face->glyph->bitmap;
    Glyph g;
    g.width = static_cast<int>(bm.width);
    g.height = static_cast<int>(bm.rows);
    g.left = face->glyph->bitmap_left;
    g.top = face->glyph->bitmap_top;
    g.advance = static_cast<float>(face->glyph->advance.x) / 64.f;
    // A glyph without pixels, such as a space, takes no atlas room but is still stored for its
    // advance.
    if (g.width > 0 && g.height > 0) {
        int x = 0, y = 0;
        if (!Place(g.width, g.height, x, y)) {
            if (atlasSize_ < kMaxAtlasSize) {
                atlasSize_ *= 2;
                resized_ = true;
                LogInfo("glyph atlas full: growing it to {0}x{0}", atlasSize_);
            } else if (!reportedFull_) {
                LogInfo("glyph atlas full: starting it again");
                reportedFull_ = true;
            }
            // A larger atlas changes the uv scale of the glyphs already stored, so growing clears
            // them just as restarting does.
            Clear();
            if (!Place(g.width, g.height, x, y)) return nullptr;
        }
        // FreeType rows run top-down; the atlas keeps GL's bottom-up order.
        Pending& p = pending_.emplace_back(Pending{x, y, g.width, g.height, {}});
        p.rows.resize(static_cast<std::size_t>(g.width) * static_cast<std::size_t>(g.height));
        for (int r = 0; r < g.height; ++r) {
            // The source steps by pitch, which may be larger than the width, while the queued rows
            // are tightly packed.
            const std::uint8_t* src = bm.buffer + static_cast<std::ptrdiff_t>(r) * bm.pitch;
            const int dy = g.height - 1 - r;
            std::memcpy(&p.rows[static_cast<std::size_t>(dy) * static_cast<std::size_t>(g.width)],
                        src, static_cast<std::size_t>(g.width));
        }
        // Computed after placing, because the atlas may just have doubled: x = 1 is 1/1024 before
        // and 1/2048 after.
        const float s = 1.f / static_cast<float>(atlasSize_);
        g.u0 = static_cast<float>(x) * s;
        g.u1 = static_cast<float>(x + g.width) * s;
        g.v0 = static_cast<float>(y) * s;
        g.v1 = static_cast<float>(y + g.height) * s;
    }
    return &glyphs_.emplace(key, g).first->second;
}

// Needs a current GL context. With nothing to upload the texture binding is left alone; otherwise
// the atlas stays bound.
GLuint FontCache::Texture() {
    if (resized_ && texture_) {
        glDeleteTextures(1, &texture_);
        texture_ = 0;
    }
    resized_ = false;
    if (!texture_) {
        glGenTextures(1, &texture_);
        glBindTexture(GL_TEXTURE_2D, texture_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlasSize_, atlasSize_, 0, GL_RED, GL_UNSIGNED_BYTE,
                     nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        blank_ = true;
    }
    if (!blank_ && pending_.empty()) return texture_;
    glBindTexture(GL_TEXTURE_2D, texture_);
    // Rows are packed to the byte; with GL's default alignment of 4, a glyph 10 texels wide would
    // be read as 12 bytes a row and come out skewed.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (blank_) {
        // A new texture's texels are undefined, and the gaps between glyphs must read as empty.
        constexpr int kStrip = 64;
        const std::vector<std::uint8_t> zeros(static_cast<std::size_t>(atlasSize_) * kStrip, 0);
        // Strips keep the zero buffer small, 64 KB for a 1024 atlas. The atlas size must stay a
        // multiple of kStrip, or the last strip would reach past the edge.
        for (int y = 0; y < atlasSize_; y += kStrip)
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y, atlasSize_, kStrip, GL_RED, GL_UNSIGNED_BYTE,
                            zeros.data());
        blank_ = false;
    }
    // This comes after the wipe, which would otherwise erase the new glyphs.
    for (const Pending& p : pending_)
        glTexSubImage2D(GL_TEXTURE_2D, 0, p.x, p.y, p.width, p.height, GL_RED, GL_UNSIGNED_BYTE,
                        p.rows.data());
    pending_.clear();
    pending_.shrink_to_fit();
    return texture_;
}

}  // namespace fw::platform::desktop
