#include "engine/render/smooth_follow.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/engine.h"
#include "engine/math/mathf.h"

namespace sevens {
namespace {

// Moves its object in the frame's own per-frame pass, before the cameras follow.
class Walker : public Component {
  SEVENS_COMPONENT(Walker)
  void Update() override { transform().Translate({0, 0, 1}, Space::World); }
};

class FollowCameraTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine = std::make_unique<Engine>(1);
    Engine::BuildScope build(*engine);
    target = engine->CreateObject("Taker");
    target->transform().setPosition({55, 0, 39});
    target->transform().setEulerAngles({0, 150, 0});
    camera = engine->CreateObject("CornerCamera");
    camera->transform().setPosition({40, 1, 30});
    follow = camera->AddComponent<SmoothFollow>();
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine->Frame(1 / 60.0f);
  }

  std::unique_ptr<Engine> engine;
  GameObject* target = nullptr;
  GameObject* camera = nullptr;
  SmoothFollow* follow = nullptr;
};

TEST_F(FollowCameraTest, Defaults) {
  EXPECT_FALSE(follow->target);
  EXPECT_EQ(follow->distance, 10);
  EXPECT_EQ(follow->height, 5);
  EXPECT_EQ(follow->heightDamping, 2);
  EXPECT_EQ(follow->rotationDamping, 3);
}

TEST_F(FollowCameraTest, WithoutATargetItStaysPut) {
  Frames(10);
  EXPECT_EQ(camera->transform().position(), Vec3(40, 1, 30));
}

TEST_F(FollowCameraTest, EasesYawAndHeightThenTrailsAndLooksAtTheTarget) {
  follow->target = target;
  target->AddComponent<Walker>();
  const float startYaw = camera->transform().eulerAngles().y;
  const float dt = 1 / 60.0f;
  Frames(1);
  // The target's move of this frame is already followed.
  const Vec3 at = target->transform().position();
  ASSERT_EQ(at, Vec3(55, 0, 40));
  const float yaw = LerpAngle(startYaw, 150, 3 * dt);
  const float y = LerpF(1, 0 + 5, 2 * dt);
  const Vec3 expected = at - Quat::Euler(0, yaw, 0) * Vec3::Forward() * 10;
  const Vec3 p = camera->transform().position();
  EXPECT_NEAR(p.x, expected.x, 1e-3f);
  EXPECT_NEAR(p.y, y, 1e-4f);
  EXPECT_NEAR(p.z, expected.z, 1e-3f);
  const Vec3 look = (at - p).Normalized();
  EXPECT_NEAR(Dot(camera->transform().forward(), look), 1, 1e-5f);

  // In the end it hangs behind the target at its distance and height.
  target->GetComponent<Walker>()->setEnabled(false);
  Frames(600);
  const Vec3 settled = camera->transform().position();
  const Vec3 behind = at - target->transform().forward() * 10;
  EXPECT_NEAR(settled.x, behind.x, 1e-2f);
  EXPECT_NEAR(settled.y, 5, 1e-2f);
  EXPECT_NEAR(settled.z, behind.z, 1e-2f);
}

TEST_F(FollowCameraTest, AnAreaCutsTheTrailShortAtItsEdge) {
  // The match camera's area: it trails 30 along -z, and the ball's place decides where it stands.
  follow->target = target;
  follow->distance = 30;
  follow->height = 12;
  follow->area = SmoothFollow::Area{-60, 60, -41.5f, 41.5f};
  const struct {
    Vec3 ball;
    Vec3 camera;
  } cases[] = {
      {{0, 0, 0}, {0, 12, -30}},              // in the middle: the whole trail
      {{-10, 0, -27.5f}, {-10, 12, -41.5f}},  // near the touchline: at the boards
      {{58, 0, -30}, {58, 12, -41.5f}},       // in the corner
      {{20, 0, -45}, {20, 12, -75}},          // in the stand for a moment: trailed as usual
  };
  for (const auto& c : cases) {
    target->transform().setPosition(c.ball);
    target->transform().setEulerAngles({0, 0, 0});
    camera->transform().setPosition(c.camera);
    camera->transform().setEulerAngles({0, 0, 0});
    Frames(120);
    const Vec3 p = camera->transform().position();
    EXPECT_NEAR(p.x, c.camera.x, 1e-2f) << c.ball.x << " " << c.ball.z;
    EXPECT_NEAR(p.y, c.camera.y, 1e-2f) << c.ball.x << " " << c.ball.z;
    EXPECT_NEAR(p.z, c.camera.z, 1e-2f) << c.ball.x << " " << c.ball.z;
    EXPECT_NEAR(Dot(camera->transform().forward(), (c.ball - p).Normalized()), 1, 1e-4f);
  }
}

}  // namespace
}  // namespace sevens
