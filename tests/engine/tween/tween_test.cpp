/*
 * Checks the Tweener by stepping a real engine in fixed frames of 1/60 second and reading the
 * values it leaves on transforms, rects and colours. A test starts a tween, runs the number of
 * frames worked out from its duration, and compares; 15 frames are a quarter of a second.
 * Completion callbacks are counted or flagged, so that a missing, repeated or unwanted call shows
 * up.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/tween/tweener.h"
#include "engine/ui/ui_components.h"
#include "tests/engine/ui/ui_world.h"

namespace sevens {
namespace {

using testing::kFrame;

struct TweenWorld {
  Engine engine;
  // Declared after engine because members are initialised in order and AddModule needs a built
  // engine.
  Tweener* tweener = engine.AddModule<Tweener>();

  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(kFrame);
  }
};

TEST(Tween, EveryEasingLandsExactlyOnTheTargetOnTime) {
  // None of these numbers, nor the start below, has an exact binary form, so adding a scaled
  // difference to the start could miss the target by a rounding error; the comparison after frame
  // 30 allows none.
  const Vec3 target{0.7f, -2.3f, 0.35f};
  for (const char* easing : {"linear", "easeInQuad", "easeOutQuad", "easeInOutQuad", "easeOutBack",
                             "easeOutBounce", "spring"}) {
    TweenWorld w;
    GameObject* ball = w.engine.CreateObject("Ball");
    ball->transform().setPosition({3.3f, 7.1f, 1.3f});
    GameObject* panel = w.engine.CreateObject("Panel");
    UiRect* rect = panel->AddComponent<UiRect>();
    int completions = 0;
    w.tweener->MoveTo(ball, target, 0.5f, {.easing = easing, .onComplete = [&] { ++completions; }});
    w.tweener->MoveTo(panel, {-40, 25, 0}, 0.5f, {.easing = easing});
    // Half a second at 60 frames a second is 30 frames.
    w.Frames(29);
    EXPECT_TRUE(w.tweener->IsTweening(ball)) << easing;
    EXPECT_EQ(completions, 0) << easing;
    w.Frames(1);
    EXPECT_EQ(ball->transform().position(), target) << easing;
    // On an object with a UiRect the move drives anchoredPosition, and the transform stays at
    // zero.
    EXPECT_EQ(rect->anchoredPosition, (Vec2{-40, 25})) << easing;
    EXPECT_EQ(panel->transform().position(), Vec3{}) << easing;
    EXPECT_FALSE(w.tweener->IsTweening(ball)) << easing;
    w.Frames(5);
    EXPECT_EQ(completions, 1) << easing;
  }
}

TEST(Tween, DelayHoldsItAndItStartsFromWhereTheObjectIsThen) {
  TweenWorld w;
  GameObject* o = w.engine.CreateObject("Banner");
  w.tweener->MoveTo(o, {10, 0, 0}, 1.0f, {.delay = 0.5f});
  w.Frames(15);
  EXPECT_EQ(o->transform().position(), Vec3{});
  o->transform().setPosition({4, 0, 0});
  // 0.5 s of delay, then half of the second of the move.
  w.Frames(45);
  // The start is taken when the delay ends, so half way from 4 to 10 is 7; a start taken at the
  // call would give 5.
  EXPECT_NEAR(o->transform().position().x, 7.0f, 1e-3f);
}

TEST(Tween, SpringSwingsPastTheTargetAndSettlesOnIt) {
  TweenWorld w;
  GameObject* o = w.engine.CreateObject("Badge");
  w.tweener->ScaleTo(o, {2, 2, 2}, 1.0f, {.easing = "spring"});
  float highest = 0;
  for (int i = 0; i < 60; ++i) {
    w.Frames(1);
    // Sampled after each frame, because the overshoot is gone by the time the tween ends.
    highest = std::max(highest, o->transform().localScale().x);
  }
  EXPECT_GT(highest, 2.05f);
  EXPECT_EQ(o->transform().localScale(), (Vec3{2, 2, 2}));
}

TEST(Tween, UnscaledTweensRunWhileTheGameIsPaused) {
  TweenWorld w;
  GameObject* menu = w.engine.CreateObject("PauseMenu");
  UiImage* image = menu->AddComponent<UiImage>();
  UiText* text = menu->AddComponent<UiText>();
  GameObject* ball = w.engine.CreateObject("Ball");
  w.engine.time().timeScale = 0;
  w.tweener->AlphaTo(menu, 0, 0.5f, {.ignoreTimeScale = true});
  w.tweener->MoveTo(ball, {5, 0, 0}, 0.5f);
  w.Frames(15);
  // A quarter second is half of the fade from 1 to 0, and the one tween drives both image and
  // text.
  EXPECT_NEAR(image->color.a, 0.5f, 1e-3f);
  EXPECT_EQ(text->color.a, image->color.a);
  w.Frames(15);
  EXPECT_EQ(image->color.a, 0);
  EXPECT_EQ(ball->transform().position(), Vec3{});
}

TEST(Tween, TweensEndedEarlyNeverComplete) {
  struct Case {
    const char* name;
    // Ends the move of `o` half way through.
    void (*end)(TweenWorld&, GameObject* o);
    float finalX;
  };
  const std::vector<Case> cases = {
      {"stopped, it stays where it got to",
       [](TweenWorld& w, GameObject* o) { w.tweener->Stop(o); }, 5},
      {"taken over by a newer move, it ends where that one goes",
       [](TweenWorld& w, GameObject* o) {
         // It starts from x = 5 and is done after 15 frames; the rest of the run would show the
         // old move pulling towards 10.
         w.tweener->MoveTo(o, {-3, 0, 0}, 0.25f);
       },
       -3},
  };
  for (const Case& c : cases) {
    TweenWorld w;
    GameObject* o = w.engine.CreateObject("Player");
    bool completed = false;
    w.tweener->MoveTo(o, {10, 0, 0}, 1.0f, {.onComplete = [&] { completed = true; }});
    w.Frames(30);
    c.end(w, o);
    // 1.5 seconds, well past the half second the first move had left, so a surviving tween would
    // complete here.
    w.Frames(90);
    EXPECT_FALSE(completed) << c.name;
    EXPECT_NEAR(o->transform().position().x, c.finalX, 1e-3f) << c.name;
  }

  TweenWorld w;
  GameObject* toast = w.engine.CreateObject("Toast");
  toast->AddComponent<UiImage>();
  bool completed = false;
  w.tweener->AlphaTo(toast, 0, 1.0f, {.onComplete = [&] { completed = true; }});
  w.Frames(30);
  w.engine.Destroy(toast);
  w.Frames(90);
  EXPECT_FALSE(completed) << "destroyed";
}

TEST(Tween, AnUnknownEasingWarnsAndRunsLinear) {
  TweenWorld w;
  GameObject* o = w.engine.CreateObject("Arrow");
  ScopedLogCapture log;
  w.tweener->MoveTo(o, {0, 8, 0}, 1.0f, {.easing = "easeOutWobble"});
  EXPECT_TRUE(log.Contains("unknown easing 'easeOutWobble'"));
  w.Frames(15);
  // A quarter of the way to 8 is 2.
  EXPECT_NEAR(o->transform().position().y, 2.0f, 1e-3f);
}

}  // namespace
}  // namespace sevens
