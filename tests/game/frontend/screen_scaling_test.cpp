/*
 * Checks that text and picture sizes follow the screen size, and that full screen comes on by
 * itself on a first run but not on a later one. The fixture tests share one pattern: set the
 * screen state on the input module, add a component to a new object, play frames, then read the
 * result back. The last test builds two engines in turn over one data directory, so the second
 * start has to find what the first one stored.
 */
#include "game/frontend/screen_scaling.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/input/input.h"
#include "engine/runtime/runtime.h"
#include "engine/store/preferences.h"
#include "engine/ui/screen_texture.h"
#include "game/game.h"
#include "game/match/pause_controller.h"
#include "platform/native/sqlite/data_directory_storage.h"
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
  // The expected sizes fit fontSize * screenHeight / 800 with the fraction dropped: 24 at 1080
  // gives 32.4, so 32, and 15 at 400 gives 7.5, so 7.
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
  // Full screen starts on, so the false reading right after the component is added cannot be just
  // the default value.
  input().setFullScreen(true);
  engine->CreateObject("FullScreen")->AddComponent<FullScreenController>();
  EXPECT_FALSE(input().fullScreen());
  Seconds(0.9);
  EXPECT_FALSE(input().fullScreen());
  // 0.9 s without a change and 0.2 s more place the switch between 0.9 and 1.1 s after the
  // component is added.
  Seconds(0.2);
  EXPECT_TRUE(input().fullScreen());
  EXPECT_EQ(Preferences::Current().GetInt("EnableFullScreen"), 1);

  input().setFullScreen(false);
  engine->CreateObject("FullScreenAgain")->AddComponent<FullScreenController>();
  Seconds(1.5);
  EXPECT_FALSE(input().fullScreen()) << "the choice made on the first run stands";
}

// The first start's full screen is stored on disk at once, so the next start, a new process with
// the same data directory, finds it there and leaves the window as the player has it.
TEST(FullScreenSetting, SurvivesARestart) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("sevens-fullscreen-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  auto start = [&] {
    auto engine = std::make_unique<Engine>(1);
    RuntimeOptions options;
    UseDataDirectory(options, dir);
    InstallEngineModules(*engine, std::move(options));
    InstallGame(*engine);
    engine->CreateObject("FullScreen")->AddComponent<FullScreenController>();
    // 90 frames at 60 a second are 1.5 s, past the 1.1 s by which a first run has switched.
    for (int i = 0; i < 90; ++i) engine->Frame(1.0f / 60);
    return engine;
  };
  {
    auto first = start();
    EXPECT_TRUE(first->Module<Input>()->fullScreen());
  }
  auto second = start();
  EXPECT_EQ(Preferences::Current().GetInt("EnableFullScreen"), 1);
  EXPECT_FALSE(second->Module<Input>()->fullScreen()) << "the second start forced full screen";
  // The engine has to be gone before the directory that holds its store is deleted.
  second.reset();
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace sevens
