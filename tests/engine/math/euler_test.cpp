/*
 * Checks the rotation math against directions worked out by hand, in a frame where x is right, y
 * is up and z is forward. Angles in degrees become quaternions, which are judged by where they
 * send a basis vector or by the angle between two rotations, never by their components. The later
 * tests apply the same yardstick to look rotations, and then check interpolation both between
 * quaternions and between plain angles.
 */
#include <gtest/gtest.h>

#include "engine/math/mathf.h"
#include "engine/math/quat.h"

namespace sevens {
namespace {

void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

struct EulerCase {
  Vec3 euler;
  Vec3 forward;
  Vec3 right;
  Vec3 reported;
};

TEST(Euler, PitchFrameConventions) {
  // The sine and cosine of 45 degrees, so a pitch of -45 takes (0, 0, 1) to (0, h, h).
  const float h = std::sqrt(0.5f);
  const EulerCase cases[] = {
      {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {0, 0, 0}},
      {{0, 90, 0}, {1, 0, 0}, {0, 0, -1}, {0, 90, 0}},
      {{0, 180, 0}, {0, 0, -1}, {-1, 0, 0}, {0, 180, 0}},
      {{0, -90, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 270, 0}},
      {{0, 450, 0}, {1, 0, 0}, {0, 0, -1}, {0, 90, 0}},
      // A negative pitch raises the forward direction.
      {{-45, 0, 0}, {0, h, h}, {1, 0, 0}, {315, 0, 0}},
      {{45, 0, 0}, {0, -h, h}, {1, 0, 0}, {45, 0, 0}},
      {{-30, 90, 0}, {std::cos(30 * kDeg2Rad), 0.5f, 0}, {0, 0, -1}, {330, 90, 0}},
      {{0, 0, 90}, {0, 0, 1}, {0, 1, 0}, {0, 0, 90}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.euler.x << "," << c.euler.y << "," << c.euler.z);
    Quat q = Quat::Euler(c.euler);
    ExpectNear(q * Vec3::Forward(), c.forward);
    ExpectNear(q * Vec3::Right(), c.right);
    Vec3 e = q.EulerAngles();
    // Angles read back lie in [0, 360), so a yaw of 450 is reported as 90 and one of -90 as 270.
    for (float v : {e.x, e.y, e.z}) {
      EXPECT_GE(v, 0.0f);
      EXPECT_LT(v, 360.0f);
    }
    ExpectNear(e, c.reported, 1e-2f);
  }
}

TEST(Euler, RoundTripsThroughQuaternionsAwayFromGimbalLock) {
  // Pitch stops short of 90 either way, where yaw and roll would turn about the same axis.
  for (float p : {-80.f, -20.f, 0.f, 35.f, 80.f})
    for (float y : {0.f, 45.f, 135.f, 250.f, 359.f})
      for (float r : {0.f, 10.f, 300.f}) {
        Quat a = Quat::Euler(p, y, r);
        Quat b = Quat::Euler(a.EulerAngles());
        EXPECT_LT(Angle(a, b), 0.05f) << p << " " << y << " " << r;
      }
}

TEST(Rotation, LookRotationFacesTheDirection) {
  ExpectNear(Quat::LookRotation({1, 0, 0}).EulerAngles(), {0, 90, 0}, 1e-2f);
  ExpectNear(Quat::LookRotation({0, 0, -1}) * Vec3::Forward(), {0, 0, -1});
  Vec3 d = Vec3{3, 4, -2}.Normalized();
  ExpectNear(Quat::LookRotation(d) * Vec3::Forward(), d);
  // Straight up has no defined yaw but must still face up.
  ExpectNear(Quat::LookRotation({0, 1, 0}) * Vec3::Forward(), {0, 1, 0});
}

TEST(Rotation, InterpolationClampsAndCompletesTheTurn) {
  Quat a = Quat::Euler(0, 10, 0), b = Quat::Euler(0, 100, 0);
  EXPECT_NEAR(Slerp(a, b, 0.5f).EulerAngles().y, 55.0f, 1e-2f);
  EXPECT_LT(Angle(Slerp(a, b, 1.0f), b), 1e-2f);
  EXPECT_LT(Angle(Slerp(a, b, 7.0f), b), 1e-2f);
  EXPECT_LT(Angle(Slerp(a, b, -1.0f), a), 1e-2f);
  // The short way round across 0.
  EXPECT_NEAR(LerpAngle(350, 10, 0.5f), 360.0f, 1e-3f);
  // A factor of 2 counts as 1, giving 350 + 20 = 370, which normalizes to 10; unclamped it would
  // give 390 and so 30.
  EXPECT_NEAR(NormalizeAngle(LerpAngle(350, 10, 2.0f)), 10.0f, 1e-3f);
  EXPECT_NEAR(DeltaAngle(10, 350), -20.0f, 1e-3f);
  EXPECT_NEAR(Angle(RotateTowards(a, b, 30), a), 30.0f, 1e-2f);
}

}  // namespace
}  // namespace sevens
