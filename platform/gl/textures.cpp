/*
 * Paints the built-in pictures pixel by pixel on the CPU and hands them back as plain RGBA
 * buffers. BuiltInTexture picks a painter by name; the painters work in float colours from 0 to
 * 255, lay down flat areas first and then overwrite or blend detail on top, so the order of their
 * steps decides what shows. Variation comes from hashing coordinates with fixed seeds: a name
 * gives the same picture on every call with the same fonts, and no state passes between calls.
 * MipLevels shrinks a finished picture step by step through HalfSize.
 */
#include "platform/gl/textures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <thread>

#include "engine/math/mathf.h"
#include "engine/math/vec.h"
#include "engine/text/fonts.h"

namespace sevens::platform {
namespace {

// Channels run from 0 to 255, not 0 to 1. They may leave that range while a colour is being worked
// out; Put clamps them when it stores the pixel.
struct Rgb {
  float r, g, b;
};

Rgb Hex(uint32_t c) {
  return {static_cast<float>((c >> 16) & 255), static_cast<float>((c >> 8) & 255),
          static_cast<float>(c & 255)};
}

// Mixes the bits so that neighbouring inputs give unrelated outputs. Both steps, xor with a shift
// and multiplying by an odd number, can be undone, so different inputs never collide; 0 stays 0.
uint32_t Hash(uint32_t x) {
  x ^= x >> 16;
  x *= 0x7feb352dU;
  x ^= x >> 15;
  x *= 0x846ca68bU;
  x ^= x >> 16;
  return x;
}

// A repeatable number in [0, 1) for integer coordinates.
float Random01(int x, int y, uint32_t seed) {
  // Just 24 bits are kept because a float holds them exactly: the largest result is 16777215 /
  // 16777216, still below 1. With 32 bits, rounding could give 1 itself.
  return static_cast<float>(Hash(static_cast<uint32_t>(x) * 73856093U ^
                                 static_cast<uint32_t>(y) * 19349663U ^ seed * 83492791U) &
                            0xffffff) /
         16777216.0f;
}

// Smooth noise in [0, 1) on a lattice of `cell` pixels, wrapping every `period` cells.
float ValueNoise(float x, float y, float cell, uint32_t seed, int period = 1 << 20) {
  const float fx = x / cell, fy = y / cell;
  // Floor rather than a plain cast, which would round negative coordinates towards zero and make
  // the cells on both sides of 0 share one index.
  const int ix = static_cast<int>(std::floor(fx)), iy = static_cast<int>(std::floor(fy));
  const float tx = fx - ix, ty = fy - iy;
  // Eases the blend so its slope is zero at the lattice lines, which hides the cell edges: a
  // quarter of the way across gives 0.156, not 0.25.
  const float sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
  // The second remainder brings negative indices into range: with a period of 32, -1 becomes 31.
  // The last cell blends into the first one, so a picture exactly `cell * period` pixels wide
  // tiles without a seam, as with cells of 16 and a period of 32 over 512 pixels.
  auto at = [&](int a, int b) {
    return Random01(((a % period) + period) % period, ((b % period) + period) % period, seed);
  };
  const float top = at(ix, iy) + (at(ix + 1, iy) - at(ix, iy)) * sx;
  const float bottom = at(ix, iy + 1) + (at(ix + 1, iy + 1) - at(ix, iy + 1)) * sx;
  return top + (bottom - top) * sy;
}

// Overwrites the pixel, alpha included, without checking bounds, so callers must stay inside the
// picture. Clamping comes before the cast because converting an out-of-range float to a byte is
// undefined.
void Put(Pixels& p, int x, int y, Rgb c, float alpha = 255) {
  uint8_t* d = p.At(x, y);
  d[0] = static_cast<uint8_t>(Clamp(c.r, 0, 255));
  d[1] = static_cast<uint8_t>(Clamp(c.g, 0, 255));
  d[2] = static_cast<uint8_t>(Clamp(c.b, 0, 255));
  d[3] = static_cast<uint8_t>(Clamp(alpha, 0, 255));
}

// Mixes colour into what is there and leaves alpha as it was. Positions outside the picture are
// dropped, which lets discs and letters run over an edge.
void Blend(Pixels& p, int x, int y, Rgb c, float amount) {
  if (x < 0 || y < 0 || x >= p.width || y >= p.height || amount <= 0) return;
  amount = std::min(amount, 1.0f);
  uint8_t* d = p.At(x, y);
  d[0] = static_cast<uint8_t>(d[0] + (c.r - d[0]) * amount);
  d[1] = static_cast<uint8_t>(d[1] + (c.g - d[1]) * amount);
  d[2] = static_cast<uint8_t>(d[2] + (c.b - d[2]) * amount);
}

// The right and bottom edges are excluded, so rectangles that share an edge neither overlap nor
// leave a gap. The box is clipped to the picture, which Put relies on.
void FillRect(Pixels& p, int x0, int y0, int x1, int y1, Rgb c) {
  for (int y = std::max(0, y0); y < std::min(p.height, y1); ++y) {
    for (int x = std::max(0, x0); x < std::min(p.width, x1); ++x) Put(p, x, y, c);
  }
}

void FillDisc(Pixels& p, float cx, float cy, float r, Rgb c) {
  for (int y = static_cast<int>(cy - r - 1); y <= static_cast<int>(cy + r + 1); ++y) {
    for (int x = static_cast<int>(cx - r - 1); x <= static_cast<int>(cx + r + 1); ++x) {
      const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
      // The distance to the rim serves as coverage, giving an edge one pixel soft. For a radius of
      // 7.5, a pixel centre 7 away is filled, one 7.5 away is half mixed and one 8 away is
      // untouched.
      Blend(p, x, y, c, r - d + 0.5f);
    }
  }
}

Rgb Shade(Rgb c, float k) { return {c.r * k, c.g * k, c.b * k}; }

// Writes `text` centred in the box, as tall as it fits. The line is centred on its width
// without kerning and drawn with it, as the boards have always been lettered.
void Letter(Pixels& p, const Font& font, std::string_view text, int x0, int y0, int x1, int y1,
            Rgb colour, float height) {
  float scale = font.Scale(height);
  float width = font.Width(text, scale, Kerning::Off);
  // Long text is shrunk to nine tenths of the box: a board's box is 480 wide, so text measuring
  // 540 is scaled by 0.8 to 432. The width is measured again since the centring below depends on
  // it.
  if (width > (x1 - x0) * 0.9f) {
    scale *= (x1 - x0) * 0.9f / width;
    width = font.Width(text, scale, Kerning::Off);
  }
  font.Draw(text, (x0 + x1) / 2.0f - width / 2, font.CentredBaseline((y0 + y1) / 2.0f, scale),
            scale, Kerning::On,
            [&](int x, int y, float coverage) { Blend(p, x, y, colour, coverage); });
}

Pixels Boards(const Font& lettering) {
  struct Ad {
    const char* text;
    uint32_t background, ink, accent;
  };
  constexpr Ad ads[] = {
      {"SEVENS", 0x0f7a3a, 0xffffff, 0xf5d90a},
      {"GOAL COLA", 0xd01c23, 0xffffff, 0x8c0f14},
      {"KICKSTAR", 0x1646a8, 0xffd21f, 0x0d2c6e},
      {"PITCH AIR", 0xf4f4f4, 0x173f8f, 0xd01c23},
  };
  Pixels p(2048, 128);
  p.repeat = true;
  // The count, the 512-pixel panels and the picture's width of 2048 belong together; another
  // advert needs all three changed.
  for (int i = 0; i < 4; ++i) {
    const Ad& ad = ads[i];
    const int x0 = i * 512, x1 = x0 + 512;
    FillRect(p, x0, 0, x1, 128, Hex(ad.background));
    FillRect(p, x0, 0, x1, 10, Hex(ad.accent));
    FillRect(p, x0, 118, x1, 128, Hex(ad.accent));
    for (int x = x0; x < x1; ++x) {
      // A white sheen, about 7 % at the top and fading to almost nothing at the bottom. It goes on
      // before the lettering, which would otherwise be whitened too.
      for (int y = 10; y < 118; ++y) Blend(p, x, y, {255, 255, 255}, 0.08f * (1 - y / 118.0f));
    }
    Letter(p, lettering, ad.text, x0 + 16, 12, x1 - 16, 116, Hex(ad.ink), 84);
  }
  return p;
}

// Two rows of seats over eight metres: the riser with seated fans above the tread.
Pixels Stands() {
  Pixels p(512, 256);
  p.repeat = true;
  const Rgb concrete = Hex(0x8d8f93), seatA = Hex(0x1d4f9c), seatB = Hex(0xc2262e);
  constexpr uint32_t shirts[] = {0xd01c23, 0xffffff, 0x1646a8, 0xf5d90a, 0x1e8c3e,
                                 0x222222, 0xf08a1c, 0xd01c23, 0xffffff, 0x7a1fa2};
  constexpr uint32_t skins[] = {0xf0c8a0, 0xd9a57a, 0xa86f48, 0x6e4428, 0xe8b48c};
  for (int row = 0; row < 2; ++row) {
    const int top = row * 128;
    FillRect(p, 0, top, 512, top + 64, Shade(concrete, 0.72f));
    FillRect(p, 0, top + 64, 512, top + 128, concrete);
    for (int x = 0; x < 512; ++x) {
      for (int y = top + 64; y < top + 128; ++y) {
        Blend(p, x, y, {60, 60, 64}, 0.15f * Random01(x, y, 7));
      }
      Blend(p, x, top + 64, {40, 40, 44}, 0.6f);
    }
    for (int s = 0; s < 16; ++s) {
      const int x = s * 32;
      // Seats change colour in blocks of four, and the second row swaps the two colours. Four
      // blocks fit the width, an even number, so the pattern still alternates where the picture
      // repeats.
      const Rgb seat = ((s / 4 + row) % 2) ? seatA : seatB;
      FillRect(p, x + 3, top + 34, x + 29, top + 64, seat);
      FillRect(p, x + 3, top + 34, x + 29, top + 38, Shade(seat, 1.25f));
      // About four seats in five are taken. The seed differs from the one used for hair below, so
      // the two choices do not follow each other.
      if (Random01(s, row, 11) < 0.8f) {
        // Colours listed twice, such as red and white, turn up twice as often.
        const Rgb shirt = Hex(shirts[Hash(s * 31 + row * 7 + 3) % std::size(shirts)]);
        const Rgb skin = Hex(skins[Hash(s * 17 + row) % std::size(skins)]);
        FillRect(p, x + 6, top + 20, x + 26, top + 58, shirt);
        FillRect(p, x + 6, top + 20, x + 9, top + 58, Shade(shirt, 0.8f));
        FillDisc(p, x + 16, top + 13, 7.5f, skin);
        if (Random01(s, row, 5) < 0.5f)
          FillRect(p, x + 9, top + 4, x + 23, top + 9, Shade(skin, 0.35f));
      }
    }
  }
  return p;
}

Pixels Net() {
  Pixels p(64, 64);
  p.repeat = true;
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      // The distance to the nearest cord, counted from both sides: column 15 is 1 away from the
      // cord at 16. As 16 divides 64, the mesh carries on across the repeat.
      const int dx = std::min(x % 16, 16 - x % 16), dy = std::min(y % 16, 16 - y % 16);
      // A cord is three pixels wide: full strength in the middle, half at a distance of 1, nothing
      // at 2. The colour is the same in the holes, so filtering brings in no dark fringe.
      const float line = std::max(Clamp01(1.5f - dx), Clamp01(1.5f - dy));
      Put(p, x, y, {245, 245, 245}, 230 * line);
    }
  }
  return p;
}

// The truncated icosahedron: black pentagons round the twelve vertices of an icosahedron, white
// hexagons round its twenty faces, grey seams between.
Pixels Ball() {
  const float phi = (1 + std::sqrt(5.0f)) / 2;
  std::vector<Vec3> vertices;
  for (float a : {-1.0f, 1.0f}) {
    for (float b : {-phi, phi}) {
      // The twelve corners are (0, ±1, ±phi) and its two rotations of the axes, scaled to length 1
      // so they can be used as directions.
      vertices.push_back(Vec3{0, a, b}.Normalized());
      vertices.push_back(Vec3{a, b, 0}.Normalized());
      vertices.push_back(Vec3{b, 0, a}.Normalized());
    }
  }
  std::vector<Vec3> faces;
  // The length of one known edge, about 1.05. The next larger distance between corners is about
  // 1.70, so the 1 % of slack below absorbs rounding without letting in a wrong pair.
  const float edge = Distance(Vec3{0, 1, phi}.Normalized(), Vec3{0, -1, phi}.Normalized());
  for (size_t i = 0; i < 12; ++i) {
    for (size_t j = i + 1; j < 12; ++j) {
      for (size_t k = j + 1; k < 12; ++k) {
        auto near = [&](size_t a, size_t b) {
          return Distance(vertices[a], vertices[b]) < edge * 1.01f;
        };
        if (near(i, j) && near(j, k) && near(i, k)) {
          // Three corners that are neighbours of one another make a face, and their normalised sum
          // points at its centre. With i < j < k each of the twenty faces is found once.
          faces.push_back((vertices[i] + vertices[j] + vertices[k]).Normalized());
        }
      }
    }
  }
  Pixels p(512, 256);
  for (int y = 0; y < 256; ++y) {
    for (int x = 0; x < 512; ++x) {
      const float a = (x + 0.5f) / 512 * 2 * kPi, polar = (y + 0.5f) / 256 * kPi;
      // Columns go round the ball and rows go from the top pole to the bottom one, so the first
      // row looks almost straight up.
      const Vec3 d{-std::sin(a) * std::sin(polar), std::cos(polar), -std::cos(a) * std::sin(polar)};
      float best = -1, second = -1;
      bool pentagon = false;
      auto consider = [&](float score, bool isPentagon) {
        if (score > best) {
          second = best;
          best = score;
          pentagon = isPentagon;
        } else {
          second = std::max(second, score);
        }
      };
      // The panel with the highest score owns the direction. The smaller divisor favours hexagons:
      // with equal dot products the hexagon wins, and the border lies where the products stand as
      // 0.9392 to 0.9149.
      for (const Vec3& v : vertices) consider(Dot(d, v) / 0.9392f, true);
      for (const Vec3& f : faces) consider(Dot(d, f) / 0.9149f, false);
      // On a border the two best scores are equal and the pixel is pure seam grey; a lead of 0.003
      // is half panel, half seam, and 0.006 or more is pure panel.
      const float seam = Clamp01((best - second) / 0.006f);
      const Rgb panel = pentagon ? Rgb{28, 28, 34} : Rgb{246, 246, 246};
      const Rgb c{110 + (panel.r - 110) * seam, 110 + (panel.g - 110) * seam,
                  110 + (panel.b - 110) * seam};
      Put(p, x, y, c);
    }
  }
  return p;
}

void FillRegion(Pixels& p, float u0, float v0, float u1, float v1, Rgb c) {
  // Starts round down and ends round up, so a region covers each pixel it touches; where two
  // regions meet inside a pixel, the later one wins.
  FillRect(p, static_cast<int>(u0 * p.width), static_cast<int>(v0 * p.height),
           static_cast<int>(std::ceil(u1 * p.width)), static_cast<int>(std::ceil(v1 * p.height)),
           c);
}

// The regions together cover the whole square, so none of the buffer's initial white is left. A
// keeper's shorts and socks take the shirt's colour. Collar and cuffs must come after the shirt,
// which would paint over them.
Pixels Kit(Rgb shirt, Rgb shorts, Rgb socks, Rgb skin, Rgb hair, bool keeper, int size) {
  Pixels p(size, size);
  FillRegion(p, 0, 0, 1, 0.5f, shirt);
  FillRegion(p, 0, 0.5f, 0.5f, 0.625f, shirt);
  FillRegion(p, 0.5f, 0.5f, 0.75f, 0.625f, skin);
  FillRegion(p, 0.75f, 0.5f, 1, 0.625f, hair);
  FillRegion(p, 0, 0.625f, 0.5f, 1, keeper ? shirt : shorts);
  FillRegion(p, 0.5f, 0.625f, 0.75f, 1, keeper ? shirt : socks);
  FillRegion(p, 0.75f, 0.625f, 1, 1, {25, 25, 25});
  // Collar and cuffs a shade darker, so the shirt reads as clothing.
  FillRegion(p, 0.2f, 0, 0.3f, 0.04f, Shade(shirt, 0.7f));
  FillRegion(p, 0.7f, 0, 0.8f, 0.04f, Shade(shirt, 0.7f));
  FillRegion(p, 0, 0.6f, 0.5f, 0.625f, Shade(shirt, 0.75f));
  return p;
}

Pixels Fan(int n) {
  constexpr uint32_t shirts[] = {0xd01c23, 0x1646a8, 0xf5d90a, 0xf2f2f2,
                                 0x1e8c3e, 0xf08a1c, 0x7a1fa2, 0x222222};
  constexpr uint32_t skins[] = {0xf0c8a0, 0xa86f48, 0xd9a57a, 0x6e4428, 0xe8b48c, 0xc48860};
  constexpr uint32_t hairs[] = {0x2a1a10, 0x5a3a1a, 0xd8b060, 0x111111, 0x803010, 0x3a2a20};
  // Without the offset, fan 0 would hash to 0 and take the first colour of every list. Shirt, skin
  // and hair read different bits of the hash, so they vary apart from one another.
  const uint32_t h = Hash(static_cast<uint32_t>(n) + 101);
  return Kit(Hex(shirts[h % std::size(shirts)]), Hex(0x2b3440 + (h % 3) * 0x101010), Hex(0x303030),
             Hex(skins[(h >> 8) % std::size(skins)]), Hex(hairs[(h >> 12) % std::size(hairs)]),
             false, 64);
}

Pixels Ring() {
  Pixels p(128, 128);
  for (int y = 0; y < 128; ++y) {
    for (int x = 0; x < 128; ++x) {
      const float r = std::hypot(x + 0.5f - 64, y + 0.5f - 64) / 64;
      // The product of an outer and an inner ramp leaves a band from 0.72 to 0.95 of the radius,
      // each edge softened over a fortieth of it, or 1.6 pixels.
      const float ring = Clamp01((0.95f - r) * 40) * Clamp01((r - 0.72f) * 40);
      const float fill = r < 0.72f ? 0.18f : 0;
      Put(p, x, y, {255, 235, 60}, 255 * std::max(ring, fill));
    }
  }
  return p;
}

Pixels Shadow() {
  Pixels p(64, 64);
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      const float r = std::hypot(x + 0.5f - 32, y + 0.5f - 32) / 32;
      // The floor at zero matters because k is squared below: in the corners r exceeds 1, and a
      // negative k squared would turn dark again. Alpha falls from about 158 in the middle to 88
      // halfway out.
      const float k = std::max(0.0f, 1 - r * r);
      Put(p, x, y, {0, 0, 0}, 255 * 0.62f * k * k);
    }
  }
  return p;
}

// Under the ball, straight below it whatever its height: a dark core where its shadow would be
// and a thin white ring round it, so the ball is found at a glance however small it is drawn.
Pixels BallMarker() {
  Pixels p(64, 64);
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      const float r = std::hypot(x + 0.5f - 32, y + 0.5f - 32) / 32;
      const float ring = Clamp01((0.96f - r) * 16) * Clamp01((r - 0.78f) * 16);
      // The core ends at 0.6 of the radius and the ring starts at 0.78, so they never overlap and
      // the pixels between them are transparent.
      const float core = std::max(0.0f, 1 - r * r / 0.36f);
      const float alpha = std::max(0.75f * ring, 0.55f * core);
      const float white = ring > 0.5f * core ? 1.0f : 0.0f;
      Put(p, x, y, {255 * white, 255 * white, 255 * white}, 255 * alpha);
    }
  }
  return p;
}

Pixels Sky() {
  Pixels p(512, 256);
  p.repeat = true;
  const Rgb zenith = Hex(0x2b62b8), horizon = Hex(0xc5dcf0), ground = Hex(0x4f6e45);
  for (int y = 0; y < 256; ++y) {
    const float v = (y + 0.5f) / 256;
    for (int x = 0; x < 512; ++x) {
      Rgb c;
      if (v < 0.5f) {
        // The exponent keeps the zenith's blue further down: halfway to the horizon, a third of
        // the horizon's colour is mixed in rather than half.
        const float k = std::pow(v / 0.5f, 1.6f);
        c = {zenith.r + (horizon.r - zenith.r) * k, zenith.g + (horizon.g - zenith.g) * k,
             zenith.b + (horizon.b - zenith.b) * k};
        // Tripling y squeezes the noise vertically, so the clouds come out as flat streaks. The
        // weights add up to 1, which keeps the sum below 1.
        const float cloud = ValueNoise(x, y * 3.0f, 48, 3, 512 / 48) * 0.6f +
                            ValueNoise(x, y * 3.0f, 16, 4, 32) * 0.4f;
        // Noise under 0.55 is clear sky; 0.75 gives 0.6 * 0.8, or 48 % cloud. The factor on v
        // thins the clouds out over the top sixth of the picture.
        const float amount = Clamp01((cloud - 0.55f) * 3) * Clamp01(v * 6) * 0.8f;
        c = {c.r + (250 - c.r) * amount, c.g + (250 - c.g) * amount, c.b + (252 - c.b) * amount};
      } else {
        // Far fields under a haze: only seen where nothing else stands in the way.
        const float k = Clamp01((v - 0.5f) * 8);
        c = {horizon.r + (ground.r - horizon.r) * k, horizon.g + (ground.g - horizon.g) * k,
             horizon.b + (ground.b - horizon.b) * k};
      }
      Put(p, x, y, c);
    }
  }
  return p;
}

// The upper tier round the ground: roof, packed crowd, a lit ribbon of adverts.
Pixels Bowl() {
  Pixels p(1024, 256);
  p.repeat = true;
  constexpr uint32_t colours[] = {0xd01c23, 0xffffff, 0x1646a8, 0xf5d90a, 0x1e8c3e,
                                  0x303030, 0xf08a1c, 0xe0b090, 0x8a5a3a};
  for (int y = 0; y < 256; ++y) {
    for (int x = 0; x < 1024; ++x) {
      Rgb c;
      if (y < 40) {
        c = Hex(0x3a3f47);
        if (y > 30) c = Hex(0x23272d);
        if (y > 14 && y < 20 && (x % 64) < 20) c = Hex(0xfff6d8);
      } else if (y < 214) {
        // Rows are 8 pixels high and heads 6 wide, with odd rows shifted by half a head so the
        // crowd does not line up in columns.
        const int row = (y - 40) / 8, seat = (x + (row % 2) * 3) / 6;
        const float shade = 0.62f + 0.38f * (y - 40) / 174.0f;
        // A row holds fewer than 977 seats, so no two places share a hash input.
        c = Shade(Hex(colours[Hash(row * 977 + seat) % std::size(colours)]), shade);
        if ((y - 40) % 8 == 7) c = Shade(c, 0.55f);
      } else if (y < 236) {
        const int panel = x / 128;
        c = Hex(panel % 2 ? 0x0f7a3a : 0x1646a8);
        if ((y - 214) > 7 && (y - 214) < 15 && (x % 128) > 20 && (x % 128) < 108) c = Hex(0xf4f4f4);
      } else {
        c = Hex(0x55595f);
      }
      Put(p, x, y, c);
    }
  }
  return p;
}

Pixels Lamp() {
  Pixels p(32, 32);
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      const bool cell = (x % 8) > 0 && (x % 8) < 7 && (y % 8) > 0 && (y % 8) < 7;
      Put(p, x, y, cell ? Rgb{255, 252, 232} : Rgb{70, 72, 78});
    }
  }
  return p;
}

}  // namespace

Pixels HalfSize(const Pixels& p) {
  Pixels half(std::max(1, p.width / 2), std::max(1, p.height / 2));
  half.repeat = p.repeat;
  for (int y = 0; y < half.height; ++y) {
    const int y0 = std::min(2 * y, p.height - 1), y1 = std::min(2 * y + 1, p.height - 1);
    for (int x = 0; x < half.width; ++x) {
      const int x0 = std::min(2 * x, p.width - 1), x1 = std::min(2 * x + 1, p.width - 1);
      const uint8_t *a = p.At(x0, y0), *b = p.At(x1, y0), *c = p.At(x0, y1), *d = p.At(x1, y1);
      uint8_t* out = half.At(x, y);
      // Adding 2 rounds to the nearest value. Plain division rounds down, and the loss would add
      // up to a darker picture level after level.
      for (int k = 0; k < 4; ++k)
        out[k] = static_cast<uint8_t>((a[k] + b[k] + c[k] + d[k] + 2) / 4);
    }
  }
  return half;
}

std::vector<Pixels> MipLevels(const Pixels& p) {
  std::vector<Pixels> levels;
  const Pixels* above = &p;
  while (above->width > 1 || above->height > 1) {
    levels.push_back(HalfSize(*above));
    // Taken afresh after each push, since growing the vector may move the levels and leave the old
    // pointer dangling. A 2048x128 picture gives eleven levels; its height stays at 1 once it gets
    // there.
    above = &levels.back();
  }
  return levels;
}

std::optional<Pixels> BuiltInTexture(std::string_view name, const Fonts& fonts) {
  if (name == "boards/sponsors") return Boards(fonts.Get(FontStyle::Bold));
  if (name == "stands/concrete") return Stands();
  if (name == "goal/white") {
    Pixels p(8, 8);
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 8; ++x) Put(p, x, y, {246, 246, 244});
    }
    return p;
  }
  if (name == "goal/net") return Net();
  if (name == "ball/classic") return Ball();
  if (name == "crowd/fans") {
    // Every fan's clothes side by side, so the whole crowd is drawn at once.
    Pixels p(64 * kFanVariants, 64);
    for (int n = 0; n < kFanVariants; ++n) {
      const Pixels one = Fan(n);
      for (int y = 0; y < 64; ++y) std::copy_n(one.At(0, y), 64 * 4, p.At(n * 64, y));
    }
    return p;
  }
  // Must come after the test for "crowd/fans", which also has this prefix: its "s" would be read
  // as a zero and give fan 0. Characters that are not digits count as 0, so "crowd/fan" alone is
  // fan 0 as well.
  if (name.starts_with("crowd/fan")) {
    int n = 0;
    for (char c : name.substr(9)) n = n * 10 + (c >= '0' && c <= '9' ? c - '0' : 0);
    return Fan(n);
  }
  if (name == "ui/highlight") return Ring();
  if (name == "ground/grass") {
    // Ten metres of mown grass a tile, for grounds that are not a pitch.
    Pixels p(256, 256);
    p.repeat = true;
    for (int y = 0; y < 256; ++y) {
      for (int x = 0; x < 256; ++x) {
        const Rgb base = (x / 128) % 2 ? Hex(0x4c9a3c) : Hex(0x438e35);
        const float g =
            (Random01(x, y, 3) - 0.5f) * 12 + (ValueNoise(x, y, 24, 4, 256 / 24) - 0.5f) * 14;
        Put(p, x, y, {base.r + g * 0.6f, base.g + g, base.b + g * 0.5f});
      }
    }
    return p;
  }
  if (name == "fx/shadow") return Shadow();
  if (name == "fx/ball_marker") return BallMarker();
  if (name == "fx/disc") {
    // White, with a soft edge one texel wide, for the screen's round shapes.
    Pixels p(256, 256);
    for (int y = 0; y < 256; ++y) {
      for (int x = 0; x < 256; ++x) {
        const float d = std::hypot(x + 0.5f - 128, y + 0.5f - 128);
        // Full at 126.5 pixels from the centre and gone at 127.5, so the soft edge ends inside the
        // picture and is not cut off at its sides.
        Put(p, x, y, {255, 255, 255}, 255 * Clamp01(127.5f - d));
      }
    }
    return p;
  }
  if (name == "sky/day") return Sky();
  if (name == "stadium/bowl") return Bowl();
  if (name == "stadium/lamp") return Lamp();
  if (name == "stadium/wall" || name == "stadium/roof") {
    Pixels p(64, 64);
    p.repeat = true;
    const Rgb base = name == "stadium/wall" ? Hex(0x9a9ca0) : Hex(0x4a5058);
    for (int y = 0; y < 64; ++y) {
      for (int x = 0; x < 64; ++x) {
        const float k = 0.9f + 0.2f * ValueNoise(x, y, 8, 21, 8) + ((y % 32) == 0 ? -0.2f : 0.0f);
        Put(p, x, y, Shade(base, k));
      }
    }
    return p;
  }
  return std::nullopt;
}

}  // namespace sevens::platform
