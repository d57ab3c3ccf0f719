// The pictures of the world that our own code paints (the pitch is shaded, not painted): the
// advertising boards, the stands, the goal net, the ball's panels, the fans' clothes, the sky, the
// markers. Headless: plain pixels that the renderer uploads.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sevens {
class Fonts;
}  // namespace sevens

namespace sevens::platform {

// 8-bit RGBA, rows from the top.
struct Pixels {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
  // Repeats when sampled past its edges (boards, stands, nets); otherwise clamps.
  bool repeat = false;

  Pixels() = default;
  Pixels(int w, int h) : width(w), height(h), rgba(static_cast<size_t>(w) * h * 4, 255) {}
  uint8_t* At(int x, int y) { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
  const uint8_t* At(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};

// Half the size (never below 1), each pixel the mean of the 2x2 block it covers; an odd last row
// or column is left out, as a box filter does.
Pixels HalfSize(const Pixels& p);
// Every level below the picture down to 1x1, each half the one above: a texture's mipmaps.
std::vector<Pixels> MipLevels(const Pixels& p);

// "crowd/fans" holds the clothes of "crowd/fan0" to "crowd/fan7" side by side.
inline constexpr int kFanVariants = 8;

// A built-in picture by name, or none: the world's ("boards/sponsors",
// "stands/concrete", "goal/white", "goal/net", "ball/classic", "crowd/fanN", "crowd/fans",
// "ui/highlight", "ground/grass", "sky/day", "stadium/bowl", "stadium/wall", "stadium/roof",
// "stadium/lamp") and the shapes of blob shadows, the ball's ground marker and round screen marks
// ("fx/shadow", "fx/ball_marker", "fx/disc"). The boards are lettered in the bold face of `fonts`.
std::optional<Pixels> BuiltInTexture(std::string_view name, const Fonts& fonts);

}  // namespace sevens::platform
