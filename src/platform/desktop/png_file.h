#pragma once
// PNG files of RGBA8 images (screenshots).

#include <cstdint>
#include <string>
#include <vector>

namespace fw::platform::desktop {

/// Writes `rgba` (width*height*4 bytes, bottom row first, as GL reads them); false (logged) on
/// any failure.
bool WritePng(const std::string& path, int width, int height,
              const std::vector<std::uint8_t>& rgba);

}  // namespace fw::platform::desktop
