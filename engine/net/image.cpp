#include "engine/net/image.h"

#include <stb/stb_image.h>

#include <algorithm>
#include <climits>
#include <iterator>
#include <memory>
#include <utility>

namespace sevens {
namespace {

// A few kilobytes of compressed data can describe an enormous picture; refuse anything larger
// than the biggest texture we would ever upload instead of allocating gigabytes for it.
constexpr long long kMaxPixels = 4096LL * 4096LL;

std::optional<Image> Fail(std::string* error, const std::string& why) {
  if (error) *error = "cannot decode image: " + why;
  return std::nullopt;
}

std::uint32_t BigEndian(std::span<const std::uint8_t> bytes) {
  return std::uint32_t{bytes[0]} << 24 | std::uint32_t{bytes[1]} << 16 |
         std::uint32_t{bytes[2]} << 8 | std::uint32_t{bytes[3]};
}

// The size a PNG's header gives. stb_image refuses a PNG too large for it to decode before it
// reports the size, and then tries the other formats, so that only their "unknown image type"
// would reach the player.
std::optional<std::pair<std::uint32_t, std::uint32_t>> PngSize(std::span<const std::uint8_t> b) {
  static constexpr std::uint8_t kStart[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n',
                                            0,    0,   0,   13,  'I',  'H',  'D',  'R'};
  if (b.size() < sizeof kStart + 8 || !std::equal(std::begin(kStart), std::end(kStart), b.begin()))
    return std::nullopt;
  return std::pair{BigEndian(b.subspan(16)), BigEndian(b.subspan(20))};
}

std::string SizeText(long long width, long long height) {
  return std::to_string(width) + "x" + std::to_string(height) + " is too large";
}

}  // namespace

std::optional<Image> DecodeImage(std::span<const std::uint8_t> bytes, std::string* error) {
  if (bytes.empty()) return Fail(error, "no data");
  if (bytes.size() > static_cast<std::size_t>(INT_MAX)) return Fail(error, "too much data");
  const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
  const int length = static_cast<int>(bytes.size());

  if (const auto png = PngSize(bytes);
      png && std::uint64_t{png->first} * png->second > std::uint64_t{kMaxPixels}) {
    return Fail(error, SizeText(png->first, png->second));
  }
  int width = 0;
  int height = 0;
  int channels = 0;
  if (!stbi_info_from_memory(data, length, &width, &height, &channels)) {
    return Fail(error, stbi_failure_reason());
  }
  if (static_cast<long long>(width) * height > kMaxPixels)
    return Fail(error, SizeText(width, height));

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
