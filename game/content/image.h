// Pixels as the content generators hand them to the renderer: 8-bit RGBA, rows from the top,
// always opaque. The engine's own image type belongs to the net module and carries decoded
// downloads; this one is for what the game draws itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace sevens::content {

struct Rgb {
  uint8_t r = 0;
  uint8_t g = 0;
  uint8_t b = 0;

  bool operator==(const Rgb&) const = default;
};

struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // width * height * 4 bytes, row after row from the top

  Rgb At(int x, int y) const {
    const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    return {p[0], p[1], p[2]};
  }
};

}  // namespace sevens::content
