/*
 * Feeds touch and key events to Input and checks what a game reads from it in each frame. Injected
 * events wait until Engine::Frame, which turns them into one state per finger or key, so the tests
 * inject, step a frame and then read. Table entries run in order on one Input because each frame's
 * result depends on the one before. Events that cannot share a frame, such as a press and its
 * release, show up in successive frames.
 */
#include "engine/input/input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace sevens {
namespace {

constexpr float kFrame = 1.0f / 60;

// The arguments of one InjectTouch call kept as data, so a table can list what arrives before each
// frame.
struct Event {
  int finger;
  TouchPhase phase;
  Vec2 at;
};

// "finger:phase" for each touch of the frame, in touch order.
std::string Describe(const Input& input) {
  // One string covers the number of touches, their order and their phases in a single comparison.
  // It is empty when no finger is down.
  std::string out;
  for (const Touch& t : input.touches()) {
    if (!out.empty()) out += ' ';
    out += std::to_string(t.fingerId) + ":" + std::string(TouchPhaseName(t.phase));
  }
  return out;
}

TEST(Touches, OneFingerFromPressToGone) {
  Engine e;
  Input* input = e.AddModule<Input>();
  // The events injected before a frame, then the single touch expected after it.
  struct Step {
    std::vector<Event> inject;
    TouchPhase phase;
    Vec2 position;
    Vec2 delta;
  };
  const std::vector<Step> steps = {
      {{{0, TouchPhase::Began, {100, 200}}}, TouchPhase::Began, {100, 200}, {0, 0}},
      {{}, TouchPhase::Stationary, {100, 200}, {0, 0}},
      {{{0, TouchPhase::Moved, {130, 180}}}, TouchPhase::Moved, {130, 180}, {30, -20}},
      // Several moves within one frame show as one move covering them all.
      {{{0, TouchPhase::Moved, {140, 180}}, {0, TouchPhase::Moved, {150, 190}}},
       TouchPhase::Moved,
       {150, 190},
       {20, 10}},
      {{}, TouchPhase::Stationary, {150, 190}, {0, 0}},
      {{{0, TouchPhase::Ended, {150, 190}}}, TouchPhase::Ended, {150, 190}, {0, 0}},
  };
  for (size_t i = 0; i < steps.size(); ++i) {
    // The delta is measured from the position the last frame showed: from (130, 180), moves to
    // (140, 180) and (150, 190) give (20, 10), not the (10, 10) of the last move alone.
    for (const Event& ev : steps[i].inject) input->InjectTouch(ev.finger, ev.phase, ev.at);
    e.Frame(kFrame);
    ASSERT_EQ(input->touchCount(), 1) << "frame " << i;
    const Touch t = input->GetTouch(0);
    EXPECT_EQ(t.fingerId, 0);
    EXPECT_EQ(t.phase, steps[i].phase) << "frame " << i;
    EXPECT_EQ(t.position, steps[i].position) << "frame " << i;
    EXPECT_EQ(t.deltaPosition, steps[i].delta) << "frame " << i;
  }
  // An ended touch is shown for exactly one frame, so a frame with no new events clears it.
  e.Frame(kFrame);
  EXPECT_EQ(input->touchCount(), 0);
}

// A finger shows one phase per frame, so an event that would hide an earlier one is put off.
// Pressing a finger that is already down shows as canceled first, and its new press follows a
// frame later.
TEST(Touches, EventSequencesOverFrames) {
  const Vec2 p{50, 50};
  struct Case {
    const char* name;
    // What is injected before each frame.
    std::vector<std::vector<Event>> frames;
    // The touches each frame shows.
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      {"a press and release quicker than a frame still shows both",
       {{{0, TouchPhase::Began, p}, {0, TouchPhase::Ended, p}}, {}, {}},
       {"0:began", "0:ended", ""}},
      {"canceled, then gone",
       {{{0, TouchPhase::Began, p}}, {{0, TouchPhase::Canceled, p}}, {}},
       {"0:began", "0:canceled", ""}},
      {"a finger pressed again while down ends its first press",
       {{{0, TouchPhase::Began, p}}, {{0, TouchPhase::Began, p}}, {}},
       {"0:began", "0:canceled", "0:began"}},
      {"two fingers keep the order they went down in",
       {{{1, TouchPhase::Began, p}},
        {{0, TouchPhase::Began, p}},
        {{0, TouchPhase::Moved, {60, 60}}, {1, TouchPhase::Ended, p}},
        {}},
       {"1:began", "1:stationary 0:began", "1:ended 0:moved", "0:stationary"}},
      {"a move of a finger that is not down is dropped",
       {{{3, TouchPhase::Moved, p}}, {{3, TouchPhase::Began, p}}},
       {"", "3:began"}},
  };
  for (const Case& c : cases) {
    Engine e;
    Input* input = e.AddModule<Input>();
    for (size_t i = 0; i < c.frames.size(); ++i) {
      // Frames with nothing to inject still count: that is where events held back from the frame
      // before come out.
      for (const Event& ev : c.frames[i]) input->InjectTouch(ev.finger, ev.phase, ev.at);
      e.Frame(kFrame);
      EXPECT_EQ(Describe(*input), c.expected[i]) << c.name << ", frame " << i;
    }
  }
}

TEST(Keys, EdgesComeFromThisFrameAgainstTheLast) {
  Engine e;
  Input* input = e.AddModule<Input>();
  // Values in inject are key events, true for a press and false for a release. The other fields
  // are what GetKey, GetKeyDown and GetKeyUp should then return.
  struct Step {
    std::vector<bool> inject;
    bool held, down, up;
  };
  const std::vector<Step> steps = {
      {{true}, true, true, false},
      {{}, true, false, false},
      {{false}, false, false, true},
      {{}, false, false, false},
      // A tap within one frame is a press one frame and a release the next.
      {{true, false}, true, true, false},
      {{}, false, false, true},
      {{}, false, false, false},
  };
  for (size_t i = 0; i < steps.size(); ++i) {
    // Both events of a tap go in before one frame. The release is held over, or GetKeyDown would
    // never report the press.
    for (bool down : steps[i].inject) input->InjectKey(KeyCode::Escape, down);
    e.Frame(kFrame);
    EXPECT_EQ(input->GetKey(KeyCode::Escape), steps[i].held) << "frame " << i;
    EXPECT_EQ(input->GetKeyDown(KeyCode::Escape), steps[i].down) << "frame " << i;
    EXPECT_EQ(input->GetKeyUp(KeyCode::Escape), steps[i].up) << "frame " << i;
    // A key that had no events must stay up whatever the other one does.
    EXPECT_FALSE(input->GetKey(KeyCode::Space));
  }
}

// Key names are matched without regard to case, and an unknown or empty name gives no key rather
// than some default.
TEST(Keys, NamesAsScriptsWriteThem) {
  const std::vector<std::pair<std::string, std::optional<KeyCode>>> cases = {
      {"Escape", KeyCode::Escape}, {"escape", KeyCode::Escape}, {"UpArrow", KeyCode::UpArrow},
      {"Alpha1", KeyCode::Alpha1}, {"F12", KeyCode::F12},       {"LeftShift", KeyCode::LeftShift},
      {"Z", KeyCode::Z},           {"Back", std::nullopt},      {"", std::nullopt},
  };
  for (const auto& [name, key] : cases) EXPECT_EQ(KeyCodeFromName(name), key) << name;
  // The desktop maps letter keys by their distance from A, so all 26 stand in order.
  for (char c = 'A'; c <= 'Z'; ++c) {
    // Going through KeyName checks the position of each letter: C is A plus 2 and must come back
    // as "C".
    EXPECT_EQ(KeyName(static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (c - 'A'))),
              std::string(1, c));
  }
  EXPECT_EQ(TouchPhaseFromName("Stationary"), TouchPhase::Stationary);
  EXPECT_EQ(TouchPhaseFromName("lifted"), std::nullopt);
}

TEST(Screen, StartsAt720pAndRefusesEmptySizes) {
  Input input;
  EXPECT_EQ(input.screenWidth(), 1280);
  EXPECT_EQ(input.screenHeight(), 720);
  ScopedLogCapture log;
  // One empty side refuses the whole call, so the valid width of 800 is not taken over either and
  // the old size stays.
  input.SetScreenSize(800, 0);
  EXPECT_EQ(input.screenWidth(), 1280);
  EXPECT_TRUE(log.Contains("refused"));
  input.SetScreenSize(800, 480);
  EXPECT_EQ(input.screenWidth(), 800);
  EXPECT_EQ(input.screenHeight(), 480);
}

}  // namespace
}  // namespace sevens
