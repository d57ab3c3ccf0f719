// Decoded pictures for textures: banners, flags and icons that arrive over the network.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace sevens {

// RGBA8 pixels, rows from top to bottom, width * height * 4 bytes.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
};

// Decodes PNG, JPEG, GIF (first frame), BMP, TGA and the other formats stb_image reads. On
// failure returns nothing and, when `error` is given, stores "cannot decode image: <why>".
// Safe to call from any thread.
std::optional<Image> DecodeImage(std::span<const std::uint8_t> bytes, std::string* error = nullptr);

}  // namespace sevens
