#include "engine/ui/screen_press.h"

#include <gtest/gtest.h>

namespace sevens {
namespace {

TEST(ScreenPress, PressOnThePictureAndReleaseAnywhere) {
  Engine e;
  Input* input = e.AddModule<Input>();
  ScreenTexture* picture = e.CreateObject("Button")->AddComponent<ScreenTexture>();
  picture->pixelInset = {100, 100, 50, 50};
  ScreenPress press;
  auto step = [&](std::optional<TouchPhase> phase, Vec2 at) {
    if (phase) input->InjectTouch(0, *phase, at);
    e.Frame(1 / 60.0f);
    return press.Update(*input, *picture);
  };
  // Down outside, slide on, lift: nothing.
  EXPECT_FALSE(step(TouchPhase::Began, {10, 10}).pressed);
  EXPECT_FALSE(step(TouchPhase::Moved, {120, 120}).pressed);
  EXPECT_FALSE(step(TouchPhase::Ended, {120, 120}).released);
  step(std::nullopt, {});
  // Down on it, lift on it: a click.
  EXPECT_TRUE(step(TouchPhase::Began, {120, 120}).pressed);
  EXPECT_TRUE(press.held());
  auto up = step(TouchPhase::Ended, {121, 121});
  EXPECT_TRUE(up.released && up.clicked);
  step(std::nullopt, {});
  // Down on it, slide off, lift: a release that is no click.
  step(TouchPhase::Began, {120, 120});
  EXPECT_TRUE(step(TouchPhase::Moved, {300, 300}).left);
  up = step(TouchPhase::Ended, {300, 300});
  EXPECT_TRUE(up.released);
  EXPECT_FALSE(up.clicked);
  EXPECT_FALSE(press.held());
}

}  // namespace
}  // namespace sevens
