#pragma once
// Pictures the UI and the renderer share: plain RGBA8 textures, render targets and sprites.
// These are data only; the GL backend uploads a texture when its revision changes and draws a
// sprite's procedural shape itself.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace fw::platform {

/// An RGBA8 picture, or a render target the GL backend draws into.
struct Texture {
    std::string name;
    int width = 0;
    int height = 0;
    /// width * height * 4 bytes, rows bottom to top; empty for render targets.
    std::vector<std::uint8_t> pixels;
    bool isRenderTarget = false;
    /// Bumped by whoever changes `pixels`, so the backend knows to upload again.
    std::uint64_t revision = 0;

    Texture() = default;
    Texture(std::string name_, int width_, int height_)
        : name(std::move(name_)),
          width(width_),
          height(height_),
          pixels(width_ > 0 && height_ > 0
                     ? static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4
                     : 0,
                 0) {}
    virtual ~Texture() = default;
    void MarkChanged() { ++revision; }
};

/// A texture a camera renders into (the menu map, the showroom).
struct RenderTexture : Texture {
    int depthBits = 24;
    /// Six square faces of `width` pixels (the reflection cube map) instead of one picture.
    bool isCubemap = false;
    /// Renders into it so far: each on-demand render asked for, each frame of a camera drawing
    /// here.
    int renderCount = 0;
    RenderTexture(std::string name_, int width_, int height_) {
        name = std::move(name_);
        width = width_;
        height = height_;
        isRenderTarget = true;
    }
};

/// How a sprite is drawn when it has no texture of its own.
enum class SpriteShape {
    Texture,      ///< the pixels of `texture`
    Rect,         ///< a plain filled rectangle
    RoundedRect,  ///< corners rounded by `radius` canvas units
    Circle,       ///< a filled disc inscribed in the rect
    Ring,         ///< a circle outline `thickness` (fraction of the radius) wide
    ArrowLeft,
    ArrowRight,
    ArrowUp,
    ArrowDown,
};

/// A picture an Image shows: a texture, or a shape the renderer draws procedurally.
struct Sprite {
    std::string name;
    SpriteShape shape = SpriteShape::Rect;
    std::shared_ptr<Texture> texture;  ///< used when shape is Texture
    float radius = 0;                  ///< RoundedRect corner radius, canvas units
    float thickness = 0.2f;            ///< Ring width as a fraction of its radius
    /// Width ÷ height of the picture (preserve-aspect images keep it); 1 for shapes.
    float aspect() const {
        return texture && texture->width > 0 && texture->height > 0
                   ? static_cast<float>(texture->width) / static_cast<float>(texture->height)
                   : 1.f;
    }
};

}  // namespace fw::platform
