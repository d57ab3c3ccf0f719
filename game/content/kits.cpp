#include "game/content/kits.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <numbers>
#include <vector>

#include "game/content/flags.h"
#include "game/content/teams.h"

namespace sevens::content {

namespace {

constexpr Rgb kSkin{206, 152, 112};
constexpr Rgb kHair{48, 33, 24};
constexpr Rgb kBoot{28, 28, 32};
constexpr Rgb kSole{214, 214, 208};
constexpr Rgb kDarkTrim{20, 20, 20};
constexpr Rgb kLightTrim{255, 255, 255};

// Where the pattern stops above the cuff, as a share of the sleeve's length.
constexpr float kCuffTop = 0.82f;

float Luminance(Rgb c) { return (0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b) / 255.0f; }

Rgb Shade(Rgb c, float factor) {
  auto channel = [&](uint8_t v) {
    return static_cast<uint8_t>(std::clamp(std::lround(v * factor), 0L, 255L));
  };
  return {channel(c.r), channel(c.g), channel(c.b)};
}

KitColours GoalkeeperKit(Rgb colour) {
  const Rgb trim = Luminance(colour) > 0.5f ? kDarkTrim : kLightTrim;
  return {colour, trim, colour, colour, colour, KitPattern::kPlain};
}

KitColours GoalkeeperKit(const KitColours& team) { return GoalkeeperKit(team.goalkeeper); }

// How far apart two colours look: green counts most, blue least, as the eye weighs them.
float ColourDistance(Rgb a, Rgb b) {
  const float dr = static_cast<float>(a.r - b.r), dg = static_cast<float>(a.g - b.g),
              db = static_cast<float>(a.b - b.b);
  return std::sqrt(2 * dr * dr + 4 * dg * dg + 3 * db * db);
}

// Far enough apart to tell a keeper from an outfield player across the pitch.
constexpr float kDistinct = 170;

// The keepers' colours to fall back on, in order of preference.
constexpr Rgb kKeeperColours[] = {{246, 226, 40}, {40, 160, 80},   {250, 126, 26},
                                  {236, 92, 160}, {0, 150, 156},   {112, 58, 160},
                                  {38, 38, 44},   {125, 131, 140}, {176, 222, 44}};

// A region of the atlas in pixels; things inside it are placed by the region's own 0-1
// coordinates, so the same drawing serves both texture sizes.
struct Area {
  Area(UvRect r, int size)
      : x(r.u0 * size), y(r.v0 * size), w((r.u1 - r.u0) * size), h((r.v1 - r.v0) * size) {}

  Point At(float u, float v) const { return {x + u * w, y + v * h}; }

  float x, y, w, h;
};

// An integer pixel rectangle, for the high-detail passes over finished pixels.
struct PixelBox {
  PixelBox(const Area& a, float u0, float v0, float u1, float v1)
      : x0(std::lround(a.x + u0 * a.w)),
        y0(std::lround(a.y + v0 * a.h)),
        x1(std::lround(a.x + u1 * a.w)),
        y1(std::lround(a.y + v1 * a.h)) {}
  explicit PixelBox(const Area& a) : PixelBox(a, 0, 0, 1, 1) {}

  long x0, y0, x1, y1;
};

uint32_t Hash(uint32_t x, uint32_t y, uint32_t seed) {
  uint32_t h = x * 0x8da6b343u ^ y * 0xd8163841u ^ seed * 0xcb1ab31fu;
  h ^= h >> 15;
  h *= 0x2c1b3c6du;
  h ^= h >> 12;
  h *= 0x297a2d39u;
  h ^= h >> 15;
  return h;
}

// Deterministic noise in [-1, 1].
float Noise(uint32_t x, uint32_t y, uint32_t seed) {
  return (Hash(x, y, seed) & 0xffff) / 32767.5f - 1.0f;
}

// Noise that changes smoothly over `cell` pixels.
float SmoothNoise(float x, float y, float cell, uint32_t seed) {
  const float gx = x / cell;
  const float gy = y / cell;
  const auto ix = static_cast<uint32_t>(gx);
  const auto iy = static_cast<uint32_t>(gy);
  const float fx = gx - ix;
  const float fy = gy - iy;
  const float top = std::lerp(Noise(ix, iy, seed), Noise(ix + 1, iy, seed), fx);
  const float bottom = std::lerp(Noise(ix, iy + 1, seed), Noise(ix + 1, iy + 1, seed), fx);
  return std::lerp(top, bottom, fy);
}

// Runs change(pixel, x, y) over every pixel of the box.
template <typename Change>
void ForEachPixel(RgbaImage& image, const PixelBox& box, Change change) {
  for (long y = box.y0; y < box.y1; ++y) {
    uint8_t* p = &image.rgba[(y * image.width + box.x0) * 4];
    for (long x = box.x0; x < box.x1; ++x, p += 4) change(p, x, y);
  }
}

void Scale(uint8_t* p, float factor) {
  for (int c = 0; c < 3; ++c) {
    p[c] = static_cast<uint8_t>(std::clamp(std::lround(p[c] * factor), 0L, 255L));
  }
}

void Darken(RgbaImage& image, const PixelBox& box, float factor) {
  ForEachPixel(image, box, [&](uint8_t* p, long, long) { Scale(p, factor); });
}

// A row of dashes one pixel high, like a line of stitches.
void Stitches(RgbaImage& image, const Area& a, float v, float u0, float u1) {
  const PixelBox row(a, u0, v, u1, v + 1.0f / a.h);
  ForEachPixel(image, row, [&](uint8_t* p, long x, long) {
    if ((x - row.x0) % 10 < 6) Scale(p, 0.72f);
  });
}

// A shield: a flat top, straight sides, and a round bottom.
std::vector<Point> ShieldCorners(Point centre, float width, float height) {
  constexpr int kSteps = 16;
  const float top = centre.y - height / 2;
  const float shoulder = top + height * 0.45f;
  std::vector<Point> corners = {{centre.x - width / 2, top}, {centre.x + width / 2, top}};
  for (int i = 0; i <= kSteps; ++i) {
    const float angle = std::numbers::pi_v<float> * i / kSteps;
    corners.push_back({centre.x + width / 2 * std::cos(angle),
                       shoulder + (top + height - shoulder) * std::sin(angle)});
  }
  return corners;
}

class KitPainter {
 public:
  KitPainter(const KitColours& kit, int size)
      : kit_(kit), size_(size), canvas_(size, size, kit.shirt) {
    ShirtFront();
    ShirtBack();
    Sleeves();
    Shorts();
    Socks();
    Fill(Area(KitRegion::kSkin, size_), kSkin);
    Fill(Area(KitRegion::kHair, size_), kHair);
    Boots();
  }

  // The crest on the wearer's left chest: the team's flag inside a shield rimmed in the trim.
  void Badge(const FlagDesign& flag) {
    const Area front(KitRegion::kShirtFront, size_);
    const Point centre = front.At(0.72f, 0.26f);
    const float width = front.w * 0.14f;
    const float height = front.h * 0.17f;
    const float rim = width * 0.08f;
    canvas_.FillPolygon(ShieldCorners(centre, width + 2 * rim, height + 2 * rim), kit_.trim);

    const int left = static_cast<int>(centre.x - width / 2);
    const int top = static_cast<int>(centre.y - height / 2);
    const int w = static_cast<int>(std::ceil(width)) + 1;
    const int h = static_cast<int>(std::ceil(height)) + 1;
    Canvas mask(w, h, Rgb{});
    mask.FillPolygon(ShieldCorners({centre.x - left, centre.y - top}, width, height),
                     Rgb{255, 255, 255});
    const RgbaImage coverage = mask.Finish();
    const RgbaImage picture = DrawFlag(flag, w, h);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const float amount = coverage.At(x, y).r / 255.0f;
        if (amount > 0) canvas_.Blend(left + x, top + y, picture.At(x, y), amount);
      }
    }
  }

  RgbaImage Finish() const { return canvas_.Finish(); }

 private:
  void Fill(const Area& a, Rgb colour) { Rect(a, 0, 0, 1, 1, colour); }

  void Rect(const Area& a, float u0, float v0, float u1, float v1, Rgb colour) {
    const Point p = a.At(u0, v0);
    const Point q = a.At(u1, v1);
    canvas_.FillRect(p.x, p.y, q.x, q.y, colour);
  }

  void Shape(const Area& a, std::initializer_list<Point> corners, Rgb colour) {
    std::vector<Point> pixels;
    for (const Point& c : corners) pixels.push_back(a.At(c.x, c.y));
    canvas_.FillPolygon(pixels, colour);
  }

  // The pattern over one side of the torso. Seen from behind, a sash runs the other way across.
  void ShirtPattern(const Area& a, bool back) {
    const Rgb second = kit_.trim;
    switch (kit_.pattern) {
      case KitPattern::kPlain: break;
      case KitPattern::kStripes:
        for (int k = 1; k < 7; k += 2) Rect(a, k / 7.0f, 0, (k + 1) / 7.0f, 1, second);
        break;
      case KitPattern::kHoops:
        for (int k = 1; k < 9; k += 2) Rect(a, 0, k / 9.0f, 1, (k + 1) / 9.0f, second);
        break;
      case KitPattern::kSash: {
        auto x = [&](float u) { return back ? 1 - u : u; };
        Shape(a, {{x(0), 0}, {x(0.17f), 0}, {x(1), 0.83f}, {x(1), 1}, {x(0.83f), 1}, {x(0), 0.17f}},
              second);
        break;
      }
      case KitPattern::kChestBand: Rect(a, 0, 0.22f, 1, 0.4f, second); break;
      case KitPattern::kChecks:
        for (int row = 0; row < 7; ++row) {
          for (int column = (row + 1) % 2; column < 7; column += 2) {
            Rect(a, column / 7.0f, row / 7.0f, (column + 1) / 7.0f, (row + 1) / 7.0f, second);
          }
        }
        break;
    }
  }

  void ShirtFront() {
    const Area a(KitRegion::kShirtFront, size_);
    Fill(a, kit_.shirt);
    ShirtPattern(a, false);
    Shape(a, {{0.36f, 0}, {0.64f, 0}, {0.5f, 0.17f}}, kit_.trim);
    Shape(a, {{0.41f, 0}, {0.59f, 0}, {0.5f, 0.11f}}, kSkin);
  }

  void ShirtBack() {
    const Area a(KitRegion::kShirtBack, size_);
    Fill(a, kit_.shirt);
    ShirtPattern(a, true);
    // Over a pattern the number sits on a plain patch, framed in the trim so the patch reads as
    // part of the design rather than a hole in it.
    const Area number(KitRegion::kBackNumber, size_);
    if (kit_.pattern != KitPattern::kPlain) Rect(number, -0.04f, -0.04f, 1.04f, 1.04f, kit_.trim);
    Fill(number, kit_.shirt);
    Rect(a, 0.33f, 0, 0.67f, 0.035f, kit_.trim);
  }

  // Patterns carry on down the sleeve at the torso's scale: the same hoop height and check size.
  void Sleeves() {
    const Area a(KitRegion::kSleeves, size_);
    const Rgb second = kit_.trim;
    Fill(a, kit_.shirt);
    switch (kit_.pattern) {
      case KitPattern::kPlain:
      case KitPattern::kSash:
      case KitPattern::kChestBand: break;
      case KitPattern::kStripes:
        for (int k = 1; k < 8; k += 2) Rect(a, k / 8.0f, 0, (k + 1) / 8.0f, kCuffTop, second);
        break;
      case KitPattern::kHoops: Rect(a, 0, 0.3f, 1, 0.75f, second); break;
      case KitPattern::kChecks: {
        const float cell = Area(KitRegion::kShirtFront, size_).h / 7 / a.h;
        for (int row = 0; row * cell < kCuffTop; ++row) {
          for (int column = (row + 1) % 2; column < 7; column += 2) {
            Rect(a, column / 7.0f, row * cell, (column + 1) / 7.0f,
                 std::min(kCuffTop, (row + 1) * cell), second);
          }
        }
        break;
      }
    }
    Rect(a, 0, kCuffTop, 1, 1, kit_.trim);
  }

  void Shorts() {
    const Area a(KitRegion::kShorts, size_);
    Fill(a, kit_.shorts);
    Rect(a, 0, 0, 1, 0.1f, Shade(kit_.shorts, 0.82f));
    // Side stripes down both hips; the right hip is split across the two ends of the region.
    Rect(a, 0, 0.1f, 0.025f, 1, kit_.trim);
    Rect(a, 0.475f, 0.1f, 0.525f, 1, kit_.trim);
    Rect(a, 0.975f, 0.1f, 1, 1, kit_.trim);
  }

  void Socks() {
    const Area a(KitRegion::kSocks, size_);
    Fill(a, kit_.socks);
    Rect(a, 0, 0.05f, 1, 0.09f, kit_.trim);
    Rect(a, 0, 0.12f, 1, 0.16f, kit_.trim);
  }

  void Boots() {
    const Area a(KitRegion::kBoots, size_);
    Fill(a, kBoot);
    Rect(a, 0, 0.42f, 1, 0.5f, kit_.trim);
    Rect(a, 0, 0.86f, 1, 1, kSole);
  }

  KitColours kit_;
  int size_;
  Canvas canvas_;
};

// The high-detail passes over the finished pixels: seams where the pieces of cloth meet, rows of
// stitches, the grain of the fabric, and some life in the skin, hair and boots.
void AddDetail(RgbaImage& image) {
  const int size = image.width;
  const Area front(KitRegion::kShirtFront, size);
  const Area back(KitRegion::kShirtBack, size);
  const Area sleeves(KitRegion::kSleeves, size);
  const Area shorts(KitRegion::kShorts, size);
  const Area socks(KitRegion::kSocks, size);
  for (const Area* torso : {&front, &back}) {
    const float seam = 2.0f / torso->w;
    Darken(image, {*torso, 0, 0, seam, 1}, 0.8f);
    Darken(image, {*torso, 1 - seam, 0, 1, 1}, 0.8f);
    Darken(image, {*torso, 0, 0, 1, seam}, 0.85f);
    Stitches(image, *torso, 0.985f, 0.02f, 0.98f);
  }
  const float sleeveSeam = 2.0f / sleeves.w;
  Darken(image, {sleeves, 0, 0, sleeveSeam, 1}, 0.8f);
  Darken(image, {sleeves, 1 - sleeveSeam, 0, 1, 1}, 0.8f);
  Stitches(image, sleeves, kCuffTop - 6.0f / sleeves.h, 0, 1);
  const float shortsSeam = 1.0f / shorts.w;
  Darken(image, {shorts, 0.25f - shortsSeam, 0.1f, 0.25f + shortsSeam, 1}, 0.8f);
  Darken(image, {shorts, 0.75f - shortsSeam, 0.1f, 0.75f + shortsSeam, 1}, 0.8f);
  Stitches(image, shorts, 0.1f + 5.0f / shorts.h, 0, 1);
  Stitches(image, shorts, 0.97f, 0, 1);
  Stitches(image, socks, 0.2f, 0, 1);

  // Knitted cloth: a fine two-by-two weave under a little random grain. Part of the change is a
  // fixed step rather than a share of the colour, so black cloth shows its grain too.
  for (const Area* cloth : {&front, &back, &sleeves, &shorts, &socks}) {
    ForEachPixel(image, PixelBox(*cloth), [](uint8_t* p, long x, long y) {
      const float grain = (((x >> 1) + (y >> 1)) % 2 == 0 ? 0.3f : -0.3f) + 0.7f * Noise(x, y, 1);
      for (int c = 0; c < 3; ++c) {
        p[c] = static_cast<uint8_t>(std::clamp(p[c] + grain * (5.0f + 0.04f * p[c]), 0.0f, 255.0f));
      }
    });
  }
  // Ribbing down the turned-over top of the socks.
  ForEachPixel(image, {socks, 0, 0, 1, 0.18f}, [](uint8_t* p, long x, long) {
    if (x % 8 < 2) Scale(p, 0.88f);
  });
  // A faint mottle in the skin.
  ForEachPixel(image, PixelBox(Area(KitRegion::kSkin, size)), [](uint8_t* p, long x, long y) {
    Scale(p, 1.0f + 0.035f * SmoothNoise(x, y, 24, 2) + 0.01f * Noise(x, y, 3));
  });
  // Hair in strands: streaks that run down the region and vary slowly along their length.
  ForEachPixel(image, PixelBox(Area(KitRegion::kHair, size)), [](uint8_t* p, long x, long y) {
    Scale(p, 1.0f + 0.25f * Noise(x, y / 24, 4) + 0.1f * SmoothNoise(x, y, 40, 5));
  });
  // A soft shine along the top of the boots.
  const Area boots(KitRegion::kBoots, size);
  ForEachPixel(image, {boots, 0, 0.12f, 1, 0.32f}, [&](uint8_t* p, long, long y) {
    const float v = (y - boots.y) / boots.h;
    const float shine = 1.0f - std::abs(v - 0.22f) / 0.1f;
    for (int c = 0; c < 3; ++c) p[c] = static_cast<uint8_t>(std::min(255.0f, p[c] + 60 * shine));
  });
}

KitColours KitFor(int index, bool goalkeeper) {
  const KitColours& kit = Team(index).kit;
  return goalkeeper ? GoalkeeperKit(kit) : kit;
}

}  // namespace

Rgb KeeperColour(int index, int opponent) {
  const KitColours& own = Team(index).kit;
  const KitColours& other = Team(opponent).kit;
  const Rgb shirts[] = {own.shirt, own.trim, other.shirt, other.trim};
  auto distinct = [&](Rgb c) {
    return std::all_of(std::begin(shirts), std::end(shirts),
                       [&](Rgb shirt) { return ColourDistance(c, shirt) >= kDistinct; });
  };
  if (distinct(own.goalkeeper)) return own.goalkeeper;
  // Every shirt here has only two colours a side, so one of nine always stands apart; the
  // farthest from the nearest shirt is kept should none be far enough.
  Rgb best = own.goalkeeper;
  float bestNearest = -1;
  for (Rgb c : kKeeperColours) {
    if (distinct(c)) return c;
    float nearest = 1e9f;
    for (Rgb shirt : shirts) nearest = std::min(nearest, ColourDistance(c, shirt));
    if (nearest > bestNearest) {
      bestNearest = nearest;
      best = c;
    }
  }
  return best;
}

RgbaImage KeeperKitTexture(int index, int opponent) {
  return KitPainter(GoalkeeperKit(KeeperColour(index, opponent)), kKitTextureSize).Finish();
}

RgbaImage KeeperKitTextureHD(int index, int opponent) {
  KitPainter painter(GoalkeeperKit(KeeperColour(index, opponent)), kKitTextureSizeHD);
  painter.Badge(Team(index).flag);
  RgbaImage image = painter.Finish();
  AddDetail(image);
  return image;
}

RgbaImage KitTexture(int index, bool goalkeeper) {
  return KitPainter(KitFor(index, goalkeeper), kKitTextureSize).Finish();
}

RgbaImage KitTextureHD(int index, bool goalkeeper) {
  KitPainter painter(KitFor(index, goalkeeper), kKitTextureSizeHD);
  painter.Badge(Team(index).flag);
  RgbaImage image = painter.Finish();
  AddDetail(image);
  return image;
}

}  // namespace sevens::content
