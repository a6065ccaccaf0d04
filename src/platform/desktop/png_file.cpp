/*
 * Encodes a raw RGBA8 picture as a PNG through libpng, turning a bottom-up image upright as it
 * writes, and returns false when a step fails.
 */
#include "platform/desktop/png_file.h"

#include <png.h>

#include <cstdio>
#include <memory>

#include "platform/base/log.h"

namespace fw::platform::desktop {

bool WritePng(const std::string& path, int width, int height,
              const std::vector<std::uint8_t>& rgba) {
    // Both sides are widened to size_t before multiplying, since 50000 by 50000 would already
    // overflow an int.
    if (width <= 0 || height <= 0 ||
        rgba.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        LogError("screenshot {}: no image to write", path);
        return false;
    }
    // Owned from before the setjmp, so the file is closed on every return below, the error path
    // included.
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
    if (!file) {
        LogError("screenshot {}: cannot open the file for writing", path);
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(&png, nullptr);
        LogError("screenshot {}: libpng could not start", path);
        return false;
    }
    // libpng reports errors by longjmp; nothing with a destructor lives between here and the end.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        LogError("screenshot {}: writing failed", path);
        return false;
    }
    png_init_io(png, file.get());
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 3);
    png_write_info(png, info);
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    // PNG stores the top row first, so a three-row image is written as rows 2, 1, 0.
    for (int y = height - 1; y >= 0; --y)
        png_write_row(png, rgba.data() + static_cast<std::size_t>(y) * stride);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Bytes may still sit in the stdio buffer, so a full disk can first show up at this flush.
    return std::fflush(file.get()) == 0;
}

}  // namespace fw::platform::desktop
