#include "engine/tween/easing.h"

#include <array>
#include <cmath>
#include <utility>

#include "engine/math/mathf.h"

namespace sevens {
namespace {

float Linear(float t) { return t; }
float EaseInQuad(float t) { return t * t; }
float EaseOutQuad(float t) { return t * (2 - t); }
float EaseInOutQuad(float t) {
  if (t < 0.5f) return 2 * t * t;
  const float u = 2 - 2 * t;
  return 1 - u * u / 2;
}
float EaseOutBack(float t) {
  // The usual overshoot of about 10 %.
  constexpr float kBack = 1.70158f;
  const float u = t - 1;
  return 1 + (kBack + 1) * u * u * u + kBack * u * u;
}
float EaseOutBounce(float t) {
  constexpr float kN = 7.5625f;
  constexpr float kD = 2.75f;
  if (t < 1 / kD) return kN * t * t;
  if (t < 2 / kD) {
    t -= 1.5f / kD;
    return kN * t * t + 0.75f;
  }
  if (t < 2.5f / kD) {
    t -= 2.25f / kD;
    return kN * t * t + 0.9375f;
  }
  t -= 2.625f / kD;
  return kN * t * t + 0.984375f;
}
float Spring(float t) {
  // A sine whose frequency rises while its amplitude dies away: it swings to either side of the
  // target (8 % past it at most) and settles exactly on it at t = 1.
  return (std::sin(t * kPi * (0.2f + 2.5f * t * t * t)) * std::pow(1 - t, 2.2f) + t) *
         (1 + 1.2f * (1 - t));
}

constexpr std::array<std::pair<std::string_view, EaseFunction>, 7> kEasings = {{
    {"linear", Linear},
    {"easeInQuad", EaseInQuad},
    {"easeOutQuad", EaseOutQuad},
    {"easeInOutQuad", EaseInOutQuad},
    {"easeOutBack", EaseOutBack},
    {"easeOutBounce", EaseOutBounce},
    {"spring", Spring},
}};

}  // namespace

std::optional<EaseFunction> FindEasing(std::string_view name) {
  for (const auto& [n, f] : kEasings) {
    if (n == name) return f;
  }
  return std::nullopt;
}

}  // namespace sevens
