#include "engine/net/image.h"

#include <stb/stb_image.h>

#include <climits>
#include <memory>

namespace sevens {
namespace {

// A few kilobytes of compressed data can describe an enormous picture; refuse anything larger
// than the biggest texture we would ever upload instead of allocating gigabytes for it.
constexpr long long kMaxPixels = 4096LL * 4096LL;

std::optional<Image> Fail(std::string* error, const std::string& why) {
  if (error) *error = "cannot decode image: " + why;
  return std::nullopt;
}

}  // namespace

std::optional<Image> DecodeImage(std::span<const std::uint8_t> bytes, std::string* error) {
  if (bytes.empty()) return Fail(error, "no data");
  if (bytes.size() > static_cast<std::size_t>(INT_MAX)) return Fail(error, "too much data");
  const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
  const int length = static_cast<int>(bytes.size());

  int width = 0;
  int height = 0;
  int channels = 0;
  if (!stbi_info_from_memory(data, length, &width, &height, &channels)) {
    return Fail(error, stbi_failure_reason());
  }
  if (static_cast<long long>(width) * height > kMaxPixels) {
    return Fail(error, std::to_string(width) + "x" + std::to_string(height) + " is too large");
  }

  std::unique_ptr<stbi_uc, decltype(&stbi_image_free)> pixels(
      stbi_load_from_memory(data, length, &width, &height, &channels, 4), &stbi_image_free);
  if (!pixels) return Fail(error, stbi_failure_reason());

  Image image;
  image.width = width;
  image.height = height;
  image.rgba.assign(pixels.get(), pixels.get() + static_cast<std::size_t>(width) * height * 4);
  return image;
}

}  // namespace sevens
