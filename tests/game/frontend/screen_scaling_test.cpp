#include "game/frontend/screen_scaling.h"

#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/store/preferences.h"
#include "engine/ui/screen_texture.h"
#include "game/match/pause_controller.h"
#include "tests/game/game_fixture.h"

namespace sevens {
namespace {

class ScreenScalingTest : public GameFixture {
 protected:
  Input& input() { return *engine->Module<Input>(); }
};

TEST_F(ScreenScalingTest, TextScalingFollowsTheScreenHeight) {
  const struct {
    int fontSize;
    int screenHeight;
    int expected;
  } cases[] = {{10, 720, 9}, {10, 800, 10}, {24, 1080, 32}, {15, 400, 7}};
  for (const auto& c : cases) {
    input().SetScreenSize(1280, c.screenHeight);
    GameObject* o = engine->CreateObject("Label");
    auto* text = o->AddComponent<ScreenText>();
    o->AddComponent<TextScaling>()->fontSize = c.fontSize;
    Frames(3);
    EXPECT_EQ(text->fontSize, c.expected) << c.fontSize << " on " << c.screenHeight;
    engine->Destroy(o);
  }
}

TEST_F(ScreenScalingTest, ScreenSizeManagerScalesThePictureFromItsCorner) {
  input().SetScreenSize(960, 540);
  GameObject* o = engine->CreateObject("Picture");
  auto* picture = o->AddComponent<ScreenTexture>();
  picture->pixelInset = {30, 40, 50, 20};
  o->AddComponent<ScreenSizeManager>();
  Frames(2);
  EXPECT_EQ(picture->pixelInset, (Rect{30, 40, 100, 40}));
}

TEST_F(ScreenScalingTest, FullScreenIsEnteredOnceOnTheFirstRun) {
  input().setFullScreen(true);
  engine->CreateObject("FullScreen")->AddComponent<FullScreenController>();
  EXPECT_FALSE(input().fullScreen());
  Seconds(0.9);
  EXPECT_FALSE(input().fullScreen());
  Seconds(0.2);
  EXPECT_TRUE(input().fullScreen());
  EXPECT_EQ(Preferences::Current().GetInt("EnableFullScreen"), 1);

  input().setFullScreen(false);
  engine->CreateObject("FullScreenAgain")->AddComponent<FullScreenController>();
  Seconds(1.5);
  EXPECT_FALSE(input().fullScreen()) << "the choice made on the first run stands";
}

}  // namespace
}  // namespace sevens
