/*
 * Drives an on-screen stick with injected finger events and checks its output and its pictures.
 * Build assembles a ring and a knob with known pixel geometry, Touch feeds in finger events, and
 * Frames lets the engine act on them before the checks read the result. One test runs a table of
 * gestures through the stick. The other follows the two pictures through a hold and release, then
 * through the flags that take them off the screen.
 */
#include "game/control/joystick.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/ui/screen_texture.h"
#include "game/match/init_game.h"
#include "game/match/pause_controller.h"
#include "tests/game/game_fixture.h"

namespace sevens {
namespace {

// The knob rests on (100, 100) and is 100 pixels square: it travels 50 pixels each way, so a
// finger 25 pixels right of the centre (150, 150) reads 0.5.
constexpr Rect kKnob{100, 100, 100, 100};

struct TouchEvent {
  int finger;
  TouchPhase phase;
  Vec2 at;
};

// One frame: the touch events injected before it, and the output and latched finger after it.
struct Step {
  std::vector<TouchEvent> events;
  // Runs from -1 to 1 on each axis and grows with the pixel coordinate: y 170 is 20 past the
  // centre, so it reads 20 / 50 = 0.4.
  Vec2 position;
  // Id of the finger that holds the knob, or -1 when none does.
  int latched;
};

class JoystickTest : public GameFixture {
 protected:
  // Has to run before anything uses the pointers below, which are null until it fills them. A row
  // that repeats SetUp must call it again, because the pointers refer to objects of one engine.
  void Build(Vec2 deadZone = {}, bool normalize = false, bool roundHorizontal = false) {
    Engine::BuildScope build(*engine);
    GameObject* ring = engine->CreateObject("Ring");
    // Starting on the shown placements matters: the picture controller switches only between those
    // and the hidden ones, so a knob that began elsewhere would never leave the screen.
    ring->transform().setPosition(joyStickTextControler::kBackgroundShown);
    ringPicture = ring->AddComponent<ScreenTexture>();
    GameObject* o = engine->CreateObject("Single Joystick");
    o->transform().setPosition(joyStickTextControler::kKnobShown);
    knob = o->AddComponent<ScreenTexture>();
    knob->pixelInset = kKnob;
    stick = o->AddComponent<Joystick>();
    stick->deadZone = deadZone;
    stick->normalize = normalize;
    stick->roundHorizontal = roundHorizontal;
    pictures = o->AddComponent<joyStickTextControler>();
    // The order counts: knob at rest, ring at rest, knob held, ring held.
    pictures->joystickTexture = {"knob", "ring", "knob held", "ring held"};
    pictures->backgroundTexture = ring;
  }

  void Touch(int finger, TouchPhase phase, Vec2 at) {
    engine->Module<Input>()->InjectTouch(finger, phase, at);
  }

  Joystick* stick = nullptr;
  ScreenTexture* knob = nullptr;
  ScreenTexture* ringPicture = nullptr;
  joyStickTextControler* pictures = nullptr;
};

constexpr auto kDown = TouchPhase::Began;
constexpr auto kMove = TouchPhase::Moved;
constexpr auto kUp = TouchPhase::Ended;

// State carries over from step to step within a row. With dead zone 0.2, 0.6 becomes (0.6 - 0.2) /
// (1 - 0.2) = 0.5. Rounding acts on x alone: 175 reads 0.5 and gives 0, 175.5 reads 0.51 and gives
// 1, while y keeps its 0.5.
TEST_F(JoystickTest, TurnsTouchesOnTheKnobIntoAnOutput) {
  const struct {
    const char* what;
    Vec2 deadZone;
    bool normalize;
    bool roundHorizontal;
    std::vector<Step> steps;
  } cases[] = {
      {"no finger, no output",
       {},
       false,
       false,
       {{{}, {0, 0}, -1},
        {{{0, kDown, {180, 170}}}, {0.6f, 0.4f}, 0},
        {{{0, kUp, {180, 170}}}, {0, 0}, -1},
        {{}, {0, 0}, -1}}},
      {"dragged past its square the knob stops at the border",
       {},
       false,
       false,
       {{{{0, kDown, {150, 150}}}, {0, 0}, 0},
        {{{0, kMove, {400, -50}}}, {1, -1}, 0},
        {{{0, kMove, {-300, 900}}}, {-1, 1}, 0}}},
      {"a second finger on the knob takes over and the first is ignored",
       {},
       false,
       false,
       {{{{0, kDown, {150, 150}}}, {0, 0}, 0},
        {{{0, kMove, {20, 150}}}, {-1, 0}, 0},
        {{{1, kDown, {140, 150}}}, {-0.2f, 0}, 1},
        {{{1, kMove, {250, 150}}}, {1, 0}, 1},
        {{{0, kMove, {30, 150}}}, {1, 0}, 1},
        {{{0, kUp, {30, 150}}}, {1, 0}, 1},
        {{{1, kUp, {250, 150}}}, {0, 0}, -1}}},
      {"dead zone 0.2 with normalize: 0.6 gives 0.5 and 0.1 gives 0",
       {0.2f, 0.2f},
       true,
       false,
       {{{{0, kDown, {150, 150}}}, {0, 0}, 0},
        {{{0, kMove, {180, 155}}}, {0.5f, 0}, 0},
        {{{0, kMove, {90, 120}}}, {-1, -0.5f}, 0}}},
      {"rounding snaps above the threshold only",
       {},
       true,
       true,
       {{{{0, kDown, {150, 150}}}, {0, 0}, 0},
        {{{0, kMove, {175, 175}}}, {0, 0.5f}, 0},
        {{{0, kMove, {175.5f, 175}}}, {1, 0.5f}, 0},
        {{{0, kMove, {124.5f, 175}}}, {-1, 0.5f}, 0}}},
      {"a touch that slides onto the knob latches only once it is on it",
       {},
       false,
       false,
       {{{{0, kDown, {300, 150}}}, {0, 0}, -1},
        {{{0, kMove, {230, 150}}}, {0, 0}, -1},
        {{{0, kMove, {190, 150}}}, {0.8f, 0}, 0}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // GoogleTest has already called SetUp before the body and calls TearDown again after it, so
    // both have to bear being repeated.
    SetUp();
    Build(c.deadZone, c.normalize, c.roundHorizontal);
    Frames(1);
    for (size_t i = 0; i < c.steps.size(); ++i) {
      SCOPED_TRACE("frame " + std::to_string(i + 1));
      for (const TouchEvent& t : c.steps[i].events) Touch(t.finger, t.phase, t.at);
      Frames(1);
      EXPECT_NEAR(stick->position.x, c.steps[i].position.x, 1e-5f);
      EXPECT_NEAR(stick->position.y, c.steps[i].position.y, 1e-5f);
      EXPECT_EQ(stick->lastFingerId, c.steps[i].latched);
    }
    TearDown();
  }
}

TEST_F(JoystickTest, PicturesShowTheHoldAndLeaveTheScreenWhilePausedOrAfterAHalf) {
  Build();
  Frames(1);
  EXPECT_EQ(knob->texture, "knob");
  Touch(0, kDown, {150, 150});
  Touch(0, kMove, {190, 150});
  Frames(2);
  EXPECT_EQ(knob->texture, "knob held");
  EXPECT_EQ(ringPicture->texture, "ring held");
  Touch(0, kUp, {190, 150});
  Frames(1);
  EXPECT_EQ(knob->texture, "knob");
  EXPECT_EQ(ringPicture->texture, "ring");

  Transform& knobAt = stick->transform();
  Transform& ringAt = pictures->backgroundTexture->transform();
  // Each flag is cleared before the next is raised, so each one has to hide the pictures by
  // itself.
  for (bool* flag :
       {&PauseController::isPaused, &InitGame::halfComplete, &InitGame::matchcomplete}) {
    *flag = true;
    Frames(1);
    EXPECT_EQ(knobAt.position(), joyStickTextControler::kKnobHidden);
    EXPECT_EQ(ringAt.position(), joyStickTextControler::kBackgroundHidden);
    // Out of sight the knob takes no finger.
    Touch(0, kDown, {150, 150});
    Frames(2);
    EXPECT_EQ(stick->lastFingerId, -1);
    // The finger is lifted before the knob returns, since one still down on it would latch without
    // a new press, as the sliding row above shows.
    Touch(0, kUp, {150, 150});
    *flag = false;
    Frames(1);
    EXPECT_EQ(knobAt.position(), joyStickTextControler::kKnobShown);
    EXPECT_EQ(ringAt.position(), joyStickTextControler::kBackgroundShown);
    EXPECT_TRUE(knob->enabled());
  }

  // Only the two placements are switched: a knob put elsewhere stays where it was put.
  knobAt.setPosition({0, 5, 3});
  PauseController::isPaused = true;
  Frames(1);
  EXPECT_EQ(knobAt.position(), Vec3(0, 5, 3));
}

}  // namespace
}  // namespace sevens
