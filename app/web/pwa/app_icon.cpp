#include "app/web/pwa/app_icon.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace sevens::web {
namespace {

struct Colour {
  float r = 0;
  float g = 0;
  float b = 0;
};

Colour Mix(Colour a, Colour b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
Colour Scaled(Colour c, float k) { return {c.r * k, c.g * k, c.b * k}; }

// The pitch's own colours, as the match draws its grass and markings.
constexpr Colour kLightGrass{76, 154, 60};
constexpr Colour kDarkGrass{63, 135, 51};
constexpr Colour kLine{242, 245, 238};
constexpr Colour kLeather{246, 246, 242};
constexpr Colour kPanel{26, 28, 30};
constexpr Colour kSeam{120, 124, 128};

struct Vec {
  float x = 0;
  float y = 0;
  float z = 0;
};

float Dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec Normalised(Vec v) {
  const float length = std::sqrt(Dot(v, v));
  return {v.x / length, v.y / length, v.z / length};
}

float Smooth(float edge0, float edge1, float x) {
  const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

// The ball is a truncated icosahedron blown up to a sphere: twelve black pentagons (about the
// icosahedron's corners) and twenty white hexagons (about its faces). A direction from the centre
// belongs to the face whose plane it meets first, the largest dot product over that plane's
// distance from the centre; where the two largest are close, it lies on a seam.
class BallFaces {
 public:
  BallFaces() {
    const float phi = (1 + std::sqrt(5.0f)) / 2;
    int n = 0;
    for (const float a : {-1.0f, 1.0f}) {
      for (const float b : {-phi, phi}) {
        corners_[n++] = Normalised({0, a, b});
        corners_[n++] = Normalised({a, b, 0});
        corners_[n++] = Normalised({b, 0, a});
      }
    }
    n = 0;
    for (const float a : {-1.0f, 1.0f}) {
      for (const float b : {-1.0f, 1.0f}) {
        for (const float c : {-1.0f, 1.0f}) faces_[n++] = Normalised({a, b, c});
        faces_[n++] = Normalised({0, a * phi, b / phi});
        faces_[n++] = Normalised({a * phi, b / phi, 0});
        faces_[n++] = Normalised({b / phi, 0, a * phi});
      }
    }
  }

  // Leather, panel or seam at direction `d` (a unit vector in the ball's own frame).
  Colour At(Vec d) const {
    // The planes' distances from the centre for an edge of one: a pentagon's is the larger.
    constexpr float kPentagon = 1 / 2.3280f;
    constexpr float kHexagon = 1 / 2.2678f;
    float best = -2;
    float second = -2;
    bool pentagon = false;
    const auto visit = [&](Vec normal, float inverseDistance, bool isPentagon) {
      const float reach = Dot(d, normal) * inverseDistance;
      if (reach > best) {
        second = best;
        best = reach;
        pentagon = isPentagon;
      } else if (reach > second) {
        second = reach;
      }
    };
    for (const Vec& c : corners_) visit(c, kPentagon, true);
    for (const Vec& f : faces_) visit(f, kHexagon, false);
    const Colour face = pentagon ? kPanel : kLeather;
    return Mix(kSeam, face, Smooth(0.0015f, 0.0045f, best - second));
  }

 private:
  std::array<Vec, 12> corners_{};
  std::array<Vec, 20> faces_{};
};

// A point of the icon in units of its side, x to the right and y downwards from the top left.
class Painter {
 public:
  Colour At(float x, float y) const {
    const float cx = x - 0.5f;
    const float cy = y - 0.5f;
    const float fromCentre = std::hypot(cx, cy);

    // Seven mown stripes across, the pitch's halfway line down the middle and its centre circle.
    const int stripe = std::clamp(static_cast<int>(x * 7), 0, 6);
    Colour c = stripe % 2 == 0 ? kLightGrass : kDarkGrass;
    const float halfWidth = kLineWidth / 2;
    const float line = std::min(std::abs(cx), std::abs(fromCentre - kCircle));
    c = Mix(c, kLine, 1 - Smooth(halfWidth * 0.8f, halfWidth * 1.2f, line));

    // Evening light: the corners a little darker than the middle.
    c = Scaled(c, 1 - 0.28f * Smooth(0.3f, 0.75f, fromCentre));

    // The ball's soft shadow, thrown down and to the right.
    const float shadow = std::hypot(cx - 0.045f, (cy - 0.07f) * 1.25f) / kBall;
    c = Scaled(c, 1 - 0.5f * (1 - Smooth(0.75f, 1.12f, shadow)));

    const float bx = cx / kBall;
    const float by = cy / kBall;
    const float r2 = bx * bx + by * by;
    if (r2 >= 1) return c;
    // The ball's surface facing us, lit from the top left.
    const Vec normal{bx, -by, std::sqrt(1 - r2)};
    const Colour surface = faces_.At(Turned(normal));
    const Vec light = Normalised({-0.45f, 0.65f, 0.62f});
    const float diffuse = std::max(0.0f, Dot(normal, light));
    const Vec half = Normalised({light.x, light.y, light.z + 1});
    const float shine = std::pow(std::max(0.0f, Dot(normal, half)), 48.0f) * 0.35f;
    Colour lit = Scaled(surface, 0.3f + 0.75f * diffuse);
    lit = Mix(lit, {255, 255, 255}, shine);
    return lit;
  }

 private:
  static constexpr float kLineWidth = 0.028f;
  static constexpr float kCircle = 0.355f;
  static constexpr float kBall = 0.225f;

  // Turns the ball so that one panel faces the viewer a little above the middle, as a ball
  // caught rolling rather than posed.
  static Vec Turned(Vec v) {
    constexpr float kTilt = 0.5f;
    constexpr float kSpin = 0.3f;
    const float cs = std::cos(kSpin);
    const float ss = std::sin(kSpin);
    const Vec spun{v.x * cs - v.y * ss, v.x * ss + v.y * cs, v.z};
    const float ct = std::cos(kTilt);
    const float st = std::sin(kTilt);
    return {spun.x, spun.y * ct + spun.z * st, -spun.y * st + spun.z * ct};
  }

  BallFaces faces_;
};

uint8_t Byte(float value) { return static_cast<uint8_t>(std::clamp(std::lround(value), 0L, 255L)); }

}  // namespace

content::RgbaImage PaintAppIcon(int size) {
  // Four by four samples a pixel smooth every edge: the lines, the ball's rim and its seams.
  constexpr int kSamples = 4;
  const Painter painter;
  content::RgbaImage icon{size, size, std::vector<uint8_t>(static_cast<size_t>(size) * size * 4)};
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      Colour sum;
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          const Colour c =
              painter.At((x + (sx + 0.5f) / kSamples) / size, (y + (sy + 0.5f) / kSamples) / size);
          sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b};
        }
      }
      uint8_t* p = &icon.rgba[(static_cast<size_t>(y) * size + x) * 4];
      constexpr float kShare = 1.0f / (kSamples * kSamples);
      p[0] = Byte(sum.r * kShare);
      p[1] = Byte(sum.g * kShare);
      p[2] = Byte(sum.b * kShare);
      p[3] = 255;
    }
  }
  return icon;
}

}  // namespace sevens::web
