// A 4x4 matrix for the renderer, column-major as OpenGL reads it. The world is left-handed (y up,
// z forward); the projection maps view-space +z into the screen.
#pragma once

#include <array>
#include <cmath>

#include "engine/math/quat.h"
#include "engine/math/vec.h"

namespace sevens::platform {

struct Mat4 {
  // m[column * 4 + row]
  std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  static Mat4 Identity() { return {}; }
  static Mat4 Translation(Vec3 t) {
    Mat4 r;
    r.m[12] = t.x;
    r.m[13] = t.y;
    r.m[14] = t.z;
    return r;
  }
  static Mat4 Scaling(Vec3 s) {
    Mat4 r;
    r.m[0] = s.x;
    r.m[5] = s.y;
    r.m[10] = s.z;
    return r;
  }
  // The columns are the rotated axes, so the matrix turns vectors exactly as the quaternion does.
  static Mat4 Rotation(Quat q) {
    const Vec3 x = q * Vec3::Right(), y = q * Vec3::Up(), z = q * Vec3::Forward();
    Mat4 r;
    r.m = {x.x, x.y, x.z, 0, y.x, y.y, y.z, 0, z.x, z.y, z.z, 0, 0, 0, 0, 1};
    return r;
  }
  static Mat4 TRS(Vec3 t, Quat q, Vec3 s) { return Translation(t) * Rotation(q) * Scaling(s); }
  // World to view for an eye at `position` turned by `rotation` (looking along its forward).
  static Mat4 View(Vec3 position, Quat rotation) {
    const Vec3 x = rotation * Vec3::Right(), y = rotation * Vec3::Up(),
               z = rotation * Vec3::Forward();
    Mat4 r;
    r.m = {x.x,
           y.x,
           z.x,
           0,
           x.y,
           y.y,
           z.y,
           0,
           x.z,
           y.z,
           z.z,
           0,
           -Dot(x, position),
           -Dot(y, position),
           -Dot(z, position),
           1};
    return r;
  }
  // Vertical field of view in degrees; view-space z from `nearZ` to `farZ` maps to depth -1..1.
  static Mat4 Perspective(float fovDegrees, float aspect, float nearZ, float farZ) {
    const float f = 1.0f / std::tan(fovDegrees * 0.5f * 3.14159265f / 180.0f);
    Mat4 r;
    r.m = {f / aspect,
           0,
           0,
           0,
           0,
           f,
           0,
           0,
           0,
           0,
           (farZ + nearZ) / (farZ - nearZ),
           1,
           0,
           0,
           -2 * farZ * nearZ / (farZ - nearZ),
           0};
    return r;
  }

  Mat4 operator*(const Mat4& o) const {
    Mat4 r;
    for (int c = 0; c < 4; ++c) {
      for (int row = 0; row < 4; ++row) {
        float s = 0;
        for (int k = 0; k < 4; ++k) s += m[k * 4 + row] * o.m[c * 4 + k];
        r.m[c * 4 + row] = s;
      }
    }
    return r;
  }
  Vec3 Point(Vec3 p) const {
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12],
            m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
  }
  Vec3 Direction(Vec3 d) const {
    return {m[0] * d.x + m[4] * d.y + m[8] * d.z, m[1] * d.x + m[5] * d.y + m[9] * d.z,
            m[2] * d.x + m[6] * d.y + m[10] * d.z};
  }
  // Clip-space x, y, z, w of a point.
  std::array<float, 4> Project(Vec3 p) const {
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12],
            m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14],
            m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15]};
  }
};

}  // namespace sevens::platform
