/*
 * Checks three small scripts that move scenery and figures outside normal play: a celebration run,
 * a marker that follows a player, and a prop that circles a pivot. Each test builds its objects in
 * an inner block, so the build scope closes before time runs, then compares positions and angles
 * after a set time.
 */
#include "game/control/presentation.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/anim/animation.h"
#include "game/content/clips.h"
#include "tests/game/game_fixture.h"

namespace sevens {
namespace {

class PresentationTest : public GameFixture {};

TEST_F(PresentationTest, ACelebratingFigureRunsThenStandsAndResetsToItsStart) {
  CPlayerScript* figure;
  Animation* animation;
  {
    Engine::BuildScope build(*engine);
    GameObject* o = engine->CreateObject("Celebration");
    o->transform().setPosition({-4, 0, -39.5f});
    // A yaw of 90 degrees faces the figure along +x, which is why only x changes during the run.
    o->transform().setEulerAngles({0, 90, 0});
    animation = o->AddComponent<Animation>();
    for (const content::ClipSpec& c : content::CelebrationClips()) {
      animation->AddClip({std::string(c.name), c.length, WrapMode::Once});
    }
    figure = o->AddComponent<CPlayerScript>();
  }
  Seconds(1);
  // Not celebrating: it stays put.
  EXPECT_EQ(figure->transform().position(), Vec3(-4, 0, -39.5f));

  figure->AnimatePlayer();
  // The run clip is 2 s long: the figure runs for 1.8 s at 4 units a second, then stands while
  // the two clips queued after it play.
  Seconds(2.5);
  // The run covers 4 * 1.8 = 7.2 units, from -4 to 3.2. The margin of 0.1 allows for 0.025 s of
  // running.
  EXPECT_NEAR(figure->transform().position().x, -4 + 4 * 1.8f, 0.1f);
  EXPECT_TRUE(animation->IsPlaying(CPlayerScript::kAfterRunClip));
  const Vec3 stood = figure->transform().position();
  Seconds(0.5);
  EXPECT_EQ(figure->transform().position(), stood);

  figure->Reset();
  EXPECT_EQ(figure->transform().position(), Vec3(-4, 0, -39.5f));
  EXPECT_FALSE(animation->isPlaying());
}

TEST_F(PresentationTest, APointerWithNoTargetFollowsItsPlayerAndLeavesTheModelAlone) {
  pointTheTargetForTank* pointer;
  GameObject* model;
  GameObject* runner;
  {
    Engine::BuildScope build(*engine);
    runner = engine->CreateObject("Runner");
    runner->transform().setPosition({3, 0, 4});
    GameObject* o = engine->CreateObject("Pointer");
    o->transform().setPosition({0, 2, 0});
    model = engine->CreateObject("Model", &o->transform());
    // The turn of 30 degrees would be lost if the model were aimed without a target, so it shows
    // that the model is left alone.
    model->transform().setLocalEulerAngles({0, 30, 0});
    pointer = o->AddComponent<pointTheTargetForTank>();
    pointer->model = model;
    pointer->positionPlayer = runner;
  }
  Frames(1);
  runner->transform().setPosition({-7, 1, 12});
  Frames(5);
  EXPECT_FALSE(pointer->player);
  // Only x and z follow the runner. The pointer keeps its own height of 2 although the runner is
  // now at 1.
  EXPECT_EQ(pointer->transform().position(), Vec3(-7, 2, 12));
  EXPECT_NEAR(model->transform().eulerAngles().y, 30, 1e-3f);

  // Given a target, the model turns to face it.
  GameObject* target = engine->CreateObject("Target");
  // Level with the pointer and 18 units along +z, so facing it means turning from 30 degrees to 0.
  target->transform().setPosition({-7, 2, 30});
  pointer->player = target;
  Frames(5);
  EXPECT_NEAR(Dot(model->transform().forward(), {0, 0, 1}), 1, 1e-3f);
}

TEST_F(PresentationTest, APropTurnsAboutItsPivotSixtyDegreesASecond) {
  aaa* prop;
  {
    Engine::BuildScope build(*engine);
    GameObject* pivot = engine->CreateObject("Pivot");
    GameObject* o = engine->CreateObject("Prop");
    o->transform().setPosition({2, 0, 0});
    prop = o->AddComponent<aaa>();
    prop->pivot = pivot;
    // Selects the vertical axis, so the prop circles the pivot, which stands at the origin, at a
    // constant height.
    prop->y = 1;
  }
  Frames(1);
  const Vec3 from = prop->transform().position();
  Seconds(1.5);
  const Vec3 to = prop->transform().position();
  EXPECT_NEAR(Distance(to, {}), 2, 1e-3f);
  // 1.5 s at 60 degrees a second is 90 degrees. The margin of half a degree is 1/120 s of turning.
  EXPECT_NEAR(Angle(from, to), 90, 0.5f);
}

}  // namespace
}  // namespace sevens
