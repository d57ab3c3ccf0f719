// The match screen as the scene builds it: what it shows for the kind of match, the dialogs on a
// canvas of their own, and its layout at every screen shape.
#include "game/scenes/match_screen.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "tests/game/match_screen_fixture.h"

namespace sevens {
namespace {

// A first-goal-wins match has no halves to show: its score line has the clock alone, in the
// middle of the two counts, where a match of two halves has the half under the clock.
TEST_F(MatchScreenTest, OnlyAMatchOfTwoHalvesShowsTheHalf) {
  for (const bool oneGoal : {true, false}) {
    record->isQuickMatch = true;
    record->OneGoalMatch = oneGoal;
    Open();
    // The search takes in inactive objects too, so in a first-goal-wins match the half's text must
    // not exist at all; merely hiding it would fail here.
    EXPECT_EQ(e.FindIncludingInactive("HalfInfo") != nullptr, !oneGoal) << oneGoal;
    const Rect clock = OnScreen("MatchTime");
    const Rect line = OnScreen("ScoreTime");
    // The clock's centre measured from the line's centre. Screen y grows upwards, so a positive
    // value puts the clock above the middle, leaving room for the half under it.
    const float middle = clock.y + clock.height / 2 - (line.y + line.height / 2);
    if (oneGoal) {
      EXPECT_NEAR(middle, 0, 0.5f);
    } else {
      EXPECT_GT(middle, 0);
      EXPECT_EQ(Text("HalfInfo"), "1st");
    }
  }
}

// With a match time of 0 the half is over as soon as play is live. The in-match interface is then
// gone, while the half-time dialog is up and its button still has to work.
TEST_F(MatchScreenTest, TheDialogsOutliveTheInMatchInterface) {
  record->isQuickMatch = true;
  Open();
  {
    Engine::BuildScope build(e);
    auto* clock = e.CreateObject("MatchView")->AddComponent<InitGame>();
    clock->MatchTime = 0;
    clock->halfTimeDialog = screen.halfTimeDialog;
    clock->matchEndDialog = screen.matchEndDialog;
  }
  // A goal on the record shows that the second half resets the clock but keeps the score.
  record->playerTeamGoals = 1;
  record->IsGameReady = true;
  Play(0.3);
  ASSERT_EQ(e.FindIncludingInactive("GameGUI"), nullptr);
  ASSERT_TRUE(screen.halfTimeDialog->activeSelf());

  Button("SecondHalfBtn").Click();
  e.Frame(kFrame);
  EXPECT_FALSE(InitGame::halfComplete);
  EXPECT_FALSE(PlayerPosition::PlayerTurn);
  EXPECT_FALSE(record->IsFirstHalf);
  EXPECT_EQ(record->GameTime, 0);
  EXPECT_EQ(record->playerTeamGoals, 1);
  EXPECT_EQ(e.activeScene().name, "MatchScene");
}

// The comparisons are strict, so rects that only share an edge do not overlap: spans 0 to 10 and
// 10 to 20 fail on 10 < 10.
bool Overlap(const Rect& a, const Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

bool Inside(const Rect& inner, float width, float height) {
  return inner.x >= 0 && inner.y >= 0 && inner.x + inner.width <= width &&
         inner.y + inner.height <= height;
}

// The scene is opened once and then resized, so the layout has to follow a change of screen size
// in a running match.
TEST_F(MatchScreenTest, LayoutFitsWideAndNarrowScreens) {
  const std::pair<int, int> screens[] = {{1280, 720}, {2400, 1080}, {1024, 768}, {1920, 1080}};
  const char* actions[] = {"PassBtn", "ShootBtn", "SprintBtn", "TackleBtn"};
  // HalfInfo exists only in a match of two halves, so this list relies on the opened match being
  // one.
  const char* scoreLine[] = {"PlayerFlag",    "OpponentFlag", "PlayerGoals",
                             "OpponentGoals", "MatchTime",    "HalfInfo"};
  Open();
  for (const auto& [w, h] : screens) {
    const auto width = static_cast<float>(w);
    const auto height = static_cast<float>(h);
    const std::string size = std::to_string(w) + "x" + std::to_string(h);
    e.Module<Input>()->SetScreenSize(w, h);
    for (const bool firstHalf : {true, false}) {
      record->IsFirstHalf = firstHalf;
      Play(0.05);
      // Each button joins the list after its own check, so it is compared with the earlier ones
      // and never with itself.
      std::vector<Rect> taken = {OnScreen("PauseBtn"), OnScreen("ScoreTime")};
      for (const char* name : actions) {
        const Rect r = OnScreen(name);
        EXPECT_TRUE(Inside(r, width, height)) << size << " " << name;
        // Under the right thumb: the right half, below the score line.
        EXPECT_GT(r.x, width / 2) << size << " " << name;
        // This bounds the button's upper edge: on a 720 high screen it must stay below 432.
        EXPECT_LT(r.y + r.height, height * 0.6f) << size << " " << name;
        for (const Rect& other : taken) EXPECT_FALSE(Overlap(r, other)) << size << " " << name;
        taken.push_back(r);
      }
      const Rect holder = OnScreen("ScoreTime");
      EXPECT_NEAR(holder.x + holder.width / 2, width / 2, 0.5f) << size;
      const Rect pause = OnScreen("PauseBtn");
      EXPECT_TRUE(Inside(pause, width, height)) << size;
      // The lower left corner is tested, so the whole button lies in the top right: beyond x 960
      // and y 540 at 1280x720.
      EXPECT_GT(pause.x, width * 0.75f) << size;
      EXPECT_GT(pause.y, height * 0.75f) << size;
      for (size_t i = 0; i < std::size(scoreLine); ++i) {
        const Rect r = OnScreen(scoreLine[i]);
        EXPECT_TRUE(Inside(r, width, height)) << size << " " << scoreLine[i];
        EXPECT_GT(r.y, height * 0.75f) << size << " " << scoreLine[i];
        EXPECT_FALSE(Overlap(r, pause)) << size << " " << scoreLine[i];
        for (size_t j = 0; j < i; ++j) {
          EXPECT_FALSE(Overlap(r, OnScreen(scoreLine[j])))
              << size << " " << scoreLine[i] << " " << scoreLine[j];
        }
      }
    }
    // The boxes are measured once per size, after the frames above have run at that size.
    for (const char* box : {"PauseBox", "HalfTimeDialogBox", "MatchEndDialogBox"}) {
      EXPECT_TRUE(Inside(OnScreen(box), width, height)) << size << " " << box;
    }
  }
}

}  // namespace
}  // namespace sevens
