/*
 * Builds, combines and interpolates rotations held as quaternions, and measures angles between
 * vectors or rotations. Callers pass and receive degrees; radians appear only inside. Most of the
 * branches deal with input that has no clear direction or would divide by nearly zero.
 * LookRotation goes through FromBasis, and RotateTowards is Slerp with its fraction worked out
 * from Angle.
 */
#include "engine/math/quat.h"

#include <algorithm>
#include <cmath>

#include "engine/math/mathf.h"

namespace sevens {

float Angle(Vec3 from, Vec3 to) {
  float denom = std::sqrt(from.SqrLength() * to.SqrLength());
  if (denom < 1e-12f) return 0.0f;
  // Rounding can push the cosine just past 1, where acos gives NaN, hence the clamp.
  return std::acos(Clamp(Dot(from, to) / denom, -1.0f, 1.0f)) * kRad2Deg;
}

Vec3 ClampLength(Vec3 v, float maxLength) {
  float l = v.Length();
  return l > maxLength && l > 0 ? v * (maxLength / l) : v;
}

Quat Quat::AngleAxis(float degrees, Vec3 axis) {
  Vec3 n = axis.Normalized();
  float h = degrees * kDeg2Rad * 0.5f;
  float s = std::sin(h);
  // A quaternion holds half the angle: 90 degrees about up gives y = w = sin(45) = 0.707.
  return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

Quat Quat::Euler(float pitch, float yaw, float roll) {
  // The rightmost factor acts first: roll, then pitch, then yaw. EulerAngles relies on this same
  // order.
  return AngleAxis(yaw, Vec3::Up()) * AngleAxis(pitch, Vec3::Right()) *
         AngleAxis(roll, Vec3::Forward());
}

Quat Quat::Normalized() const {
  float l = std::sqrt(x * x + y * y + z * z + w * w);
  if (l < 1e-12f) return Identity();
  return {x / l, y / l, z / l, w / l};
}

Vec3 Quat::operator*(Vec3 v) const {
  Vec3 q{x, y, z};
  // Shortcut for q * v * inverse(q), which holds only for a unit quaternion.
  Vec3 t = Cross(q, v) * 2.0f;
  return v + t * w + Cross(q, t);
}

namespace {

Quat FromBasis(Vec3 r, Vec3 u, Vec3 f) {
  // Columns of the rotation matrix are the rotated right, up and forward axes.
  float m00 = r.x, m01 = u.x, m02 = f.x;
  float m10 = r.y, m11 = u.y, m12 = f.y;
  float m20 = r.z, m21 = u.z, m22 = f.z;
  float trace = m00 + m11 + m22;
  Quat q;
  // Each branch divides by four times a component that is not near zero. A half turn about up has
  // trace -1 and w = 0, so it takes the m11 branch: s = 4, y = 1.
  if (trace > 0) {
    float s = std::sqrt(trace + 1.0f) * 2.0f;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q.Normalized();
}

}  // namespace

Quat Quat::LookRotation(Vec3 forward, Vec3 up) {
  Vec3 f = forward.Normalized();
  if (f.SqrLength() < 1e-12f) return Identity();
  Vec3 r = Cross(up, f);
  if (r.SqrLength() < 1e-12f) {
    // Looking straight along `up`: any right axis will do, keep it stable.
    r = Cross(std::fabs(f.x) < 0.9f ? Vec3::Right() : Vec3::Forward(), f);
  }
  r = r.Normalized();
  // Recomputed so the axes are perpendicular even when the given up is tilted towards forward.
  Vec3 u = Cross(f, r);
  return FromBasis(r, u, f);
}

Quat Quat::FromToRotation(Vec3 from, Vec3 to) {
  Vec3 a = from.Normalized(), b = to.Normalized();
  float d = Dot(a, b);
  if (d > 0.999999f) return Identity();
  // Opposite vectors have a zero cross product, so any perpendicular axis serves; Up steps in when
  // a lies along Right.
  if (d < -0.999999f) {
    Vec3 axis = Cross(Vec3::Right(), a);
    if (axis.SqrLength() < 1e-6f) axis = Cross(Vec3::Up(), a);
    return AngleAxis(180.0f, axis);
  }
  Vec3 c = Cross(a, b);
  // Adding 1 to the cosine halves the angle once normalised: at 90 degrees the axis part and w are
  // both 1, giving 0.707 each.
  return Quat{c.x, c.y, c.z, 1.0f + d}.Normalized();
}

Vec3 Quat::EulerAngles() const {
  // Rotation matrix entries of R = Ry * Rx * Rz.
  float m02 = 2 * (x * z + w * y);
  float m12 = 2 * (y * z - w * x);
  float m22 = 1 - 2 * (x * x + y * y);
  float m10 = 2 * (x * y + w * z);
  float m11 = 1 - 2 * (x * x + z * z);
  float m00 = 1 - 2 * (y * y + z * z);
  float m20 = 2 * (x * z - w * y);
  float sp = Clamp(-m12, -1.0f, 1.0f);
  float pitch = std::asin(sp);
  float yaw, roll;
  // Near a pitch of 90 degrees up or down, yaw and roll turn about the same axis, so roll is set
  // to 0 and yaw takes the whole turn.
  if (std::fabs(sp) < 0.99999f) {
    yaw = std::atan2(m02, m22);
    roll = std::atan2(m10, m11);
  } else {
    yaw = std::atan2(-m20, m00);
    roll = 0;
  }
  return {NormalizeAngle(pitch * kRad2Deg), NormalizeAngle(yaw * kRad2Deg),
          NormalizeAngle(roll * kRad2Deg)};
}

float Angle(Quat a, Quat b) {
  // q and -q are the same rotation, so the sign of the dot product is dropped.
  float d = std::min(std::fabs(Dot(a.Normalized(), b.Normalized())), 1.0f);
  return d > 1.0f - 1e-6f ? 0.0f : 2.0f * std::acos(d) * kRad2Deg;
}

Quat Slerp(Quat a, Quat b, float t) {
  t = Clamp01(t);
  float d = Dot(a, b);
  // Negating b keeps its rotation but takes the shorter way round.
  if (d < 0) {
    b = {-b.x, -b.y, -b.z, -b.w};
    d = -d;
  }
  // Here sin(theta) is close to 0, so a straight blend replaces the division by it.
  if (d > 0.9995f) {
    return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                a.w + (b.w - a.w) * t}
        .Normalized();
  }
  float theta = std::acos(d);
  float s = std::sin(theta);
  float wa = std::sin((1 - t) * theta) / s, wb = std::sin(t * theta) / s;
  return Quat{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}
      .Normalized();
}

Quat RotateTowards(Quat from, Quat to, float maxDegrees) {
  float angle = Angle(from, to);
  // Avoids dividing by zero and lands exactly on the target.
  if (angle < 1e-4f) return to;
  // With 90 degrees to go and a limit of 30, t is 1/3; Slerp clamps a negative limit to no turn.
  return Slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

}  // namespace sevens
