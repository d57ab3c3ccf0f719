/*
 * Drives the on-screen match controls with simulated keys and checks the touches and button events
 * that come out. KeyLatch collects key changes between frames, ControlsFromKeys turns them into a
 * control state, and KeyboardControls applies that state to the engine as a stick finger and
 * button presses. The fixture's listeners count the presses, releases and clicks. Each step of a
 * test changes keys first and then calls Frame, since nothing reaches the controls before that.
 */
#include "platform/gl/keyboard_controls.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/runtime/runtime.h"
#include "engine/ui/screen_texture.h"
#include "engine/ui/ui_components.h"

namespace sevens::platform {
namespace {

// A knob 120 pixels wide resting with its middle at (160, 160), and one button per action.
class KeyboardControlsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine = std::make_unique<Engine>();
    InstallEngineModules(*engine, RuntimeOptions{});
    GameObject* stick = engine->CreateObject(KeyboardControls::kJoystickName);
    // The middle is 100 + 120 / 2 = 160 on both axes, and half the width, 60, is the full travel
    // the direction test expects.
    stick->AddComponent<ScreenTexture>()->pixelInset = {100, 100, 120, 120};
    GameObject* canvas = engine->CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    for (int i = 0; i < 6; ++i) {
      GameObject* o = engine->CreateObject("Button" + std::to_string(i), &canvas->transform());
      o->AddComponent<UiRect>();
      buttons[i] = o->AddComponent<UiButton>();
      // The listeners run long after this loop, so i is captured by value, while the counters are
      // reached through the fixture.
      buttons[i]->onPress.AddListener([this, i] { ++presses[i]; });
      buttons[i]->onRelease.AddListener([this, i] { ++releases[i]; });
      buttons[i]->onClick.AddListener([this, i] { ++clicks[i]; });
    }
    // The lookup uses the action's numeric value as an index, so the actions the controls ask for
    // must have values from 0 to 5.
    controls = std::make_unique<KeyboardControls>(
        [this](Engine&, ControlAction a) { return buttons[static_cast<int>(a)]; });
  }

  // One desktop frame: the keys as they stand, then the engine's frame.
  void Frame() {
    // The order matters: EndFrame comes after the keys are read, or a tap that began and ended
    // between frames would be lost, and the engine runs last so that it sees this frame's input.
    controls->Apply(*engine, ControlsFromKeys(keys));
    keys.EndFrame();
    engine->Frame(1.0f / 60);
  }

  // Returns null when the stick finger is absent. The pointer leads into the input module's own
  // touches, so the tests look it up again after every frame.
  const Touch* StickFinger() const {
    for (const Touch& t : engine->Module<Input>()->touches()) {
      if (t.fingerId == KeyboardControls::kStickFinger) return &t;
    }
    return nullptr;
  }

  // Members are destroyed in reverse order, so declaring the engine first keeps it alive until the
  // controls are gone.
  std::unique_ptr<Engine> engine;
  std::unique_ptr<KeyboardControls> controls;
  KeyLatch keys;
  UiButton* buttons[6] = {};
  int presses[6] = {}, releases[6] = {}, clicks[6] = {};
};

TEST_F(KeyboardControlsTest, ADirectionKeyPutsAFingerOnTheKnobAndPushesItToTheEndOfItsTravel) {
  struct Case {
    std::vector<KeyCode> keys;
    Vec2 push;
  };
  // A diagonal push goes no farther than a straight one: 60 × 0.7071 is about 42.43 on each axis,
  // which is again 60 from the middle.
  const float d = 60 * 0.70710678f;
  const Case cases[] = {
      {{KeyCode::D}, {60, 0}},
      {{KeyCode::RightArrow}, {60, 0}},
      {{KeyCode::A}, {-60, 0}},
      {{KeyCode::LeftArrow}, {-60, 0}},
      {{KeyCode::W}, {0, 60}},
      {{KeyCode::UpArrow}, {0, 60}},
      {{KeyCode::S}, {0, -60}},
      {{KeyCode::DownArrow}, {0, -60}},
      {{KeyCode::W, KeyCode::D}, {d, d}},
      {{KeyCode::S, KeyCode::A}, {-d, -d}},
  };
  // The finger lands on the middle in one frame and moves in the next. With D it begins at (160,
  // 160), moves to (220, 160), then stays still while the key is held.
  for (const Case& c : cases) {
    for (KeyCode k : c.keys) keys.Press(k);
    Frame();
    const Touch* down = StickFinger();
    ASSERT_NE(down, nullptr);
    EXPECT_EQ(down->phase, TouchPhase::Began);
    EXPECT_EQ(down->position, (Vec2{160, 160}));
    Frame();
    const Touch* pushed = StickFinger();
    ASSERT_NE(pushed, nullptr);
    EXPECT_EQ(pushed->phase, TouchPhase::Moved);
    EXPECT_NEAR(pushed->position.x, 160 + c.push.x, 1e-3);
    EXPECT_NEAR(pushed->position.y, 160 + c.push.y, 1e-3);
    Frame();
    ASSERT_NE(StickFinger(), nullptr);
    EXPECT_EQ(StickFinger()->phase, TouchPhase::Stationary) << "held keys hold the finger still";
    // Letting go gives one frame with an ended touch and then none, so the next case starts with
    // no finger down.
    for (KeyCode k : c.keys) keys.Release(k);
    Frame();
    ASSERT_NE(StickFinger(), nullptr);
    EXPECT_EQ(StickFinger()->phase, TouchPhase::Ended);
    Frame();
    EXPECT_EQ(StickFinger(), nullptr);
  }
}

TEST_F(KeyboardControlsTest, OpposedKeysCancelAndLeaveTheStickAlone) {
  keys.Press(KeyCode::A);
  keys.Press(KeyCode::D);
  // The two directions add up to zero, which counts as not steering, so not even a finger at the
  // middle appears.
  Frame();
  EXPECT_EQ(StickFinger(), nullptr);
}

TEST_F(KeyboardControlsTest, WithNoStickOnTheScreenTheKeysTouchNothing) {
  engine->Destroy(engine->Find(KeyboardControls::kJoystickName));
  engine->Frame(1.0f / 60);
  keys.Press(KeyCode::D);
  // Two frames cover both the landing of a finger and the push that would follow it.
  Frame();
  Frame();
  EXPECT_EQ(engine->Module<Input>()->touchCount(), 0);
}

TEST_F(KeyboardControlsTest, ActionKeysHoldTheirButtonsDownWhileHeld) {
  const struct {
    KeyCode key;
    ControlAction action;
  } cases[] = {
      {KeyCode::X, ControlAction::Pass},
      {KeyCode::J, ControlAction::Pass},
      {KeyCode::E, ControlAction::Pass},
      {KeyCode::K, ControlAction::Shoot},
      {KeyCode::Space, ControlAction::Shoot},
      {KeyCode::L, ControlAction::Tackle},
      {KeyCode::C, ControlAction::Tackle},
      {KeyCode::LeftShift, ControlAction::Sprint},
      {KeyCode::RightShift, ControlAction::Sprint},
  };
  for (const auto& c : cases) {
    const int i = static_cast<int>(c.action);
    // Several keys share an action, so counts carry over between cases: the three Pass keys take
    // presses from 0 to 3. Every case ends with its release, so the same starting number serves
    // for the releases too.
    const int before = presses[i];
    keys.Press(c.key);
    Frame();
    Frame();
    EXPECT_TRUE(buttons[i]->pressed()) << KeyName(c.key);
    EXPECT_EQ(presses[i], before + 1) << "one press for a held key: " << KeyName(c.key);
    keys.Release(c.key);
    Frame();
    EXPECT_FALSE(buttons[i]->pressed()) << KeyName(c.key);
    EXPECT_EQ(releases[i], before + 1) << KeyName(c.key);
  }
}

// The latch reports the key as down until EndFrame even though it is already up, so the first
// frame presses and the second releases.
TEST_F(KeyboardControlsTest, ATapQuickerThanAFrameStillPressesForAFrame) {
  keys.Press(KeyCode::K);
  keys.Release(KeyCode::K);
  Frame();
  EXPECT_TRUE(buttons[static_cast<int>(ControlAction::Shoot)]->pressed());
  Frame();
  EXPECT_FALSE(buttons[static_cast<int>(ControlAction::Shoot)]->pressed());
}

TEST_F(KeyboardControlsTest, AHiddenButtonIsNotPressedUntilItShowsWhileTheKeyIsHeld) {
  UiButton* sprint = buttons[static_cast<int>(ControlAction::Sprint)];
  sprint->gameObject().SetActive(false);
  keys.Press(KeyCode::LeftShift);
  Frame();
  EXPECT_EQ(presses[static_cast<int>(ControlAction::Sprint)], 0);
  // The key went down a frame ago and is not pressed again, so the button must respond to the key
  // being held, not just to the moment it went down.
  sprint->gameObject().SetActive(true);
  Frame();
  EXPECT_TRUE(sprint->pressed());
}

TEST_F(KeyboardControlsTest, PauseKeyTapsResumeWhenItIsUpAndPauseOtherwise) {
  const int pause = static_cast<int>(ControlAction::Pause);
  const int resume = static_cast<int>(ControlAction::Resume);
  // Resume starts out active in the fixture. Hiding it makes the same key go to Pause.
  buttons[resume]->gameObject().SetActive(false);
  keys.Press(KeyCode::P);
  Frame();
  keys.Release(KeyCode::P);
  Frame();
  EXPECT_EQ(clicks[pause], 1);
  EXPECT_EQ(clicks[resume], 0);
  buttons[resume]->gameObject().SetActive(true);
  keys.Press(KeyCode::P);
  Frame();
  EXPECT_EQ(clicks[pause], 1);
  EXPECT_EQ(clicks[resume], 1);
  Frame();
  EXPECT_EQ(clicks[resume], 1) << "a held key taps once";
}

TEST_F(KeyboardControlsTest, EscapePausesAndResumesAsPDoes) {
  const int pause = static_cast<int>(ControlAction::Pause);
  const int resume = static_cast<int>(ControlAction::Resume);
  buttons[resume]->gameObject().SetActive(false);
  keys.Press(KeyCode::Escape);
  Frame();
  // No frame runs between this release and the next press, so the key is down in both frames and
  // must still count as a second tap.
  keys.Release(KeyCode::Escape);
  EXPECT_EQ(clicks[pause], 1);
  buttons[resume]->gameObject().SetActive(true);
  keys.Press(KeyCode::Escape);
  Frame();
  EXPECT_EQ(clicks[resume], 1);
}

// The help overlay pauses a running match and resumes it when it goes, but leaves alone a
// match the player had paused already.
TEST_F(KeyboardControlsTest, HelpPausesARunningMatchWhileItShows) {
  const int pause = static_cast<int>(ControlAction::Pause);
  const int resume = static_cast<int>(ControlAction::Resume);
  UiButton* resumeButton = buttons[resume];
  resumeButton->gameObject().SetActive(false);
  // These listeners play the part of the match: pausing shows the Resume button and resuming hides
  // it, which gives HelpShown a state to go by.
  buttons[pause]->onClick.AddListener(
      [resumeButton] { resumeButton->gameObject().SetActive(true); });
  resumeButton->onClick.AddListener(
      [resumeButton] { resumeButton->gameObject().SetActive(false); });

  controls->HelpShown(*engine, true);
  EXPECT_EQ(clicks[pause], 1);
  controls->HelpShown(*engine, false);
  EXPECT_EQ(clicks[resume], 1);

  // This click brings the pause count to 2 and shows Resume. Opening the help must then add no
  // pause, and closing it must not resume.
  buttons[pause]->Click();
  controls->HelpShown(*engine, true);
  controls->HelpShown(*engine, false);
  EXPECT_EQ(clicks[pause], 2) << "only the player's own pause";
  EXPECT_EQ(clicks[resume], 1) << "the player's pause outlasts the help";
}

// A default state has its stick at zero and so leaves the steering to the gamepad. Once the
// keyboard steers, its stick replaces the gamepad's whole, with no adding of the two, while a
// button held on the gamepad alone still counts.
TEST(ControlMerge, TheKeyboardSteersWhenItSteersElseTheGamepad) {
  ControlState keyboard, pad;
  pad.stick = {0.5f, -0.5f};
  pad.shoot = true;
  EXPECT_EQ(Merge(keyboard, pad).stick, pad.stick);
  EXPECT_TRUE(Merge(keyboard, pad).shoot);
  keyboard.stick = {-1, 0};
  EXPECT_EQ(Merge(keyboard, pad).stick, keyboard.stick);
}

}  // namespace
}  // namespace sevens::platform
