/*
 * Plays the cup through its screens on a headless engine: the draw, the fixture list, the
 * recording of results, the final screen and the groups screen. The cup itself lives in the
 * preference store, while the shared match record and the static team indices hold the match about
 * to be played. A test usually writes a cup to the store, opens a scene that reads it, then
 * compares store, record and widgets. The store has to be ready before the fixture screen opens,
 * because opening it either resumes the pending cup or draws a new one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <vector>

#include "game/content/teams.h"
#include "game/frontend/cup_screens.h"
#include "game/frontend/matches_scene_controller.h"
#include "game/frontend/team_selection.h"
#include "game/frontend/team_textures.h"
#include "game/match/init_game.h"
#include "tests/game/frontend/frontend_fixture.h"

namespace sevens {
namespace {

using Opponents = std::array<int, 7>;

class CupTest : public FrontendFixture {
 protected:
  // The base version is called by hand because the test framework runs just the most derived
  // override. The flag then puts the tests in cup mode; a test that needs quick mode sets it
  // itself.
  void SetUp() override {
    FrontendFixture::SetUp();
    Record().isQuickMatch = false;
  }

  // Store keys count matches from 1 and the array counts from 0, so match 5 is o[4]. Group
  // opponents fill o[0] to o[2], knock-out opponents o[3] to o[6].
  Opponents StoredOpponents() {
    Opponents o;
    for (int k = 1; k <= 7; ++k) o[k - 1] = Store().GetInt(MatchesSceneController::TeamIndexKey(k));
    return o;
  }
  // A pending cup of the user's team 9 with these opponents, the next match `matchNumber`.
  void StoreCup(const Opponents& opponents, int matchNumber) {
    Store().SetInt("HasPendingCup", 1);
    Store().SetInt("playerTeamIndex", 9);
    Store().SetInt("matchNumber", matchNumber);
    for (int k = 1; k <= 7; ++k) {
      Store().SetInt(MatchesSceneController::TeamIndexKey(k), opponents[k - 1]);
      // -1 marks a match as unplayed. A 0 would not do, since 0 - 0 is a real result that can end
      // a cup.
      Store().SetInt(MatchesSceneController::ScoreKey(k, 1), -1);
      Store().SetInt(MatchesSceneController::ScoreKey(k, 2), -1);
    }
  }
  // Fills the record as a finished match would and hands it to the result step. CurrentMatch takes
  // the opponent's team index, not the match number: match 4 of kCup is played with 13.
  void Play(int opponent, int goals, int against) {
    Record().CurrentMatch = opponent;
    Record().playerTeamGoals = goals;
    Record().opponentTeamGoals = against;
    MatchesSceneController::RecordMatchResult(*engine);
  }
  // Needs the fixture screen to be open, because the lookup's result is dereferenced without a
  // check.
  MatchesSceneController& Fixtures() { return *engine->FindObjectOfType<MatchesSceneController>(); }
};

// In match order for user team 9, and in keeping with the draw's rules: 8, 10 and 11 are the rest
// of group C, 13 comes from the paired group 12 to 15, and 2 from the same half, 0 to 15.
const Opponents kCup = {8, 10, 11, 13, 2, 25, 30};

// Teams are grouped by index in fours, so group C is 8 to 11. For user 9 the first three opponents
// must be 8, 10 and 11 in that order, the fourth one of 12 to 15, and the fifth one of 0 to 15.
// The rows cover a pairing with the next group (A and C) and with the one before (H).
TEST_F(CupTest, DrawFollowsTheGroupsThePairingAndTheHalves) {
  const struct {
    char group;
    int first;
    int paired;
    // First index of the 16 teams from which the fifth opponent comes.
    int half;
  } groups[] = {{'A', 0, 4, 0}, {'C', 8, 12, 0}, {'H', 28, 24, 16}};
  for (const auto& g : groups) {
    for (int user = g.first; user < g.first + 4; ++user) {
      for (uint64_t seed = 1; seed <= 25; ++seed) {
        SCOPED_TRACE("user " + std::to_string(user) + " seed " + std::to_string(seed));
        // A cup left by the previous round would be resumed instead of drawn, so the store is
        // emptied first.
        Store().DeleteAll();
        // Seeded before the scene opens, as the draw happens on opening. The seed is in the trace,
        // so a failing draw can be repeated.
        engine->random().Seed(seed);
        TeamSelectionController::teamIndex = user;
        Open("MatchesScene");
        const Opponents o = StoredOpponents();

        // The user's group in ascending order without the user. The comparison below is of whole
        // vectors, so the order of the group matches is checked too.
        std::vector<int> group;
        for (int t = g.first; t < g.first + 4; ++t) {
          if (t != user) group.push_back(t);
        }
        EXPECT_EQ(std::vector<int>(o.begin(), o.begin() + 3), group);
        EXPECT_GE(o[3], g.paired);
        EXPECT_LT(o[3], g.paired + 4);
        EXPECT_GE(o[4], g.half);
        EXPECT_LT(o[4], g.half + 16);
        // Seven opponents and the user make eight entries if none is repeated. The set is sorted,
        // so checking its first and last element bounds all of them to 0 to 31.
        std::set<int> all(o.begin(), o.end());
        all.insert(user);
        EXPECT_EQ(all.size(), 8u) << "no repeats, never the user's team";
        EXPECT_GE(*all.begin(), 0);
        EXPECT_LT(*all.rbegin(), 32);

        EXPECT_EQ(Fixtures().teamGroup, std::string(1, g.group));
        EXPECT_EQ(Store().GetInt("HasPendingCup"), 1);
        EXPECT_EQ(Store().GetInt("playerTeamIndex"), user);
        EXPECT_EQ(Store().GetInt("matchNumber"), 1);
        for (int k = 1; k <= 7; ++k) {
          EXPECT_EQ(Store().GetInt(MatchesSceneController::ScoreKey(k, 1)), -1);
          EXPECT_EQ(Store().GetInt(MatchesSceneController::ScoreKey(k, 2)), -1);
        }
      }
    }
  }
}

TEST_F(CupTest, FixtureScreenPreparesTheNextMatch) {
  StoreCup(kCup, 5);
  // This team and the second half below are stale values that opening the screen has to replace:
  // the first with the stored team 9, the other with a first half.
  TeamSelectionController::teamIndex = 20;
  Record().IsFirstHalf = false;
  Open("MatchesScene");
  // Match 5 is next, so its opponent is kCup[4], team 2. The same index must reach the record, the
  // second selection's static index and the widgets, which the checks below compare one by one.
  EXPECT_EQ(Record().CurrentMatch, kCup[4]);
  EXPECT_TRUE(Record().IsFirstHalf);
  EXPECT_EQ(TeamSelectionController2::teamIndex, kCup[4]);
  EXPECT_EQ(Record().OpponentTeamFlagSprite, team_textures::Flag(kCup[4]));
  EXPECT_EQ(Record().opponentTeamTexture, team_textures::Kit(kCup[4]));
  EXPECT_EQ(Record().opponentTeamName, content::Team(kCup[4]).name);
  EXPECT_EQ(Get<UiImage>("OpponentFlag").sprite, team_textures::Flag(kCup[4]));
  EXPECT_EQ(Get<UiText>("OpponentName").text, content::Team(kCup[4]).name);
  // The user's team comes back from the cup, flag and kits with it.
  EXPECT_EQ(TeamSelectionController::teamIndex, 9);
  EXPECT_EQ(Record().playerTeamName, content::Team(9).name);
  EXPECT_EQ(Record().PlayerTeamFlagSprite, team_textures::Flag(9));
  EXPECT_EQ(Record().playerTeamFlag, team_textures::Flag(9));
  EXPECT_EQ(Record().playerTeamTexture, team_textures::Kit(9));
  EXPECT_EQ(Record().playerTeamHDTexture, team_textures::KitHD(9));

  // Knock-out opponents show once the user has reached them.
  for (int k = 1; k <= 7; ++k) {
    // With match 5 next, the flags of 8, 10, 11, 13 and 2 show, and matches 6 and 7 keep the
    // unknown flag although their opponents are already drawn and stored.
    const std::string expected = k <= 5 ? team_textures::Flag(kCup[k - 1]) : "ui/flag_unknown";
    EXPECT_EQ(Get<UiImage>("Match" + std::to_string(k) + "Flag").sprite, expected) << k;
  }
  Click("PlayMatchBtn");
  EXPECT_EQ(Scene(), "KickOffScene");
}

TEST_F(CupTest, FixtureTextsShowPlayedResultsAndUnplayedOnesGo) {
  StoreCup(kCup, 3);
  // Scores are padded to two digits, so 3 and 0 read "03 - 00" while 12 and 10 stay as they are.
  Store().SetInt("match1score1", 3);
  Store().SetInt("match1score2", 0);
  Store().SetInt("match2score1", 12);
  Store().SetInt("match2score2", 10);
  Open("MatchesScene");
  Frames(1);
  EXPECT_EQ(Get<UiText>("Match1Score").text, "03 - 00");
  EXPECT_EQ(Get<UiText>("Match2Score").text, "12 - 10");
  for (int k = 3; k <= 7; ++k) {
    // The lookup finds inactive objects as well, so null means that the text is gone from the
    // scene and not just hidden.
    EXPECT_EQ(engine->FindIncludingInactive("Match" + std::to_string(k) + "Score"), nullptr) << k;
  }
}

// Matches 1 and 2 lead on whatever their result; from match 3 anything but a win ends the cup. The
// stored match number tells the cases apart: a third match drawn 2 - 2 still moves it to 4, a lost
// knock-out leaves it where it was, and a won final moves it to 8.
TEST_F(CupTest, OutcomeOfEachMatch) {
  const struct {
    int match;
    int goals;
    int against;
    int nextMatch;
    bool over;
    const char* message;
    // What the final screen says of the match that ended the cup.
    const char* decisive;
  } cases[] = {
      {1, 2, 1, 2, false, "", ""},
      {1, 0, 3, 2, false, "", ""},
      {2, 1, 1, 3, false, "", ""},
      {3, 1, 0, 4, false, "", ""},
      {3, 2, 2, 4, true, "Sorry!\nYou loose the International Cup.",
       "GROUP MATCH 3: Croatia 2 - 2 Iran"},
      {3, 0, 1, 4, true, "Sorry!\nYou loose the International Cup.",
       "GROUP MATCH 3: Croatia 0 - 1 Iran"},
      {4, 3, 0, 5, false, "", ""},
      {4, 0, 0, 4, true, "Sorry!\nYou loose the International Cup.",
       "ROUND OF 16: Croatia 0 - 0 Denmark"},
      {5, 1, 0, 6, false, "", ""},
      {6, 2, 0, 7, false, "", ""},
      {6, 1, 2, 6, true, "Sorry!\nYou loose the International Cup.",
       "SEMI-FINAL: Croatia 1 - 2 Italy"},
      {7, 1, 0, 8, true, "Congratulation!\nYou won the International Cup.",
       "FINAL: Croatia 1 - 0 Czech Republic"},
      {7, 1, 1, 7, true, "Sorry!\nYou loose the International Cup.",
       "FINAL: Croatia 1 - 1 Czech Republic"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("match " + std::to_string(c.match) + " " + std::to_string(c.goals) + "-" +
                 std::to_string(c.against));
    // Leaves the final screen that the previous case may have ended on, and gives an undecided cup
    // a known scene to stay in.
    Open("MainMenu");
    StoreCup(kCup, c.match);
    // Clears what the previous case stored, so the loss flag and the message checked below come
    // from this result.
    Store().SetInt("lost", 0);
    Store().SetString("message", "");
    Play(kCup[c.match - 1], c.goals, c.against);
    // Full time repeats the step on every frame; the repeats change nothing.
    Play(kCup[c.match - 1], c.goals, c.against);
    // The second call comes after the match number has moved on, yet the result must stay with its
    // own match: after two calls for match 1 the next match is 2, not 3.
    EXPECT_EQ(Store().GetInt(MatchesSceneController::ScoreKey(c.match, 1)), c.goals);
    EXPECT_EQ(Store().GetInt(MatchesSceneController::ScoreKey(c.match, 2)), c.against);
    EXPECT_EQ(Store().GetInt("matchNumber"), c.nextMatch);
    EXPECT_EQ(Store().GetString("message"), c.message);
    // False for a won cup and also for one that goes on, whose message is empty.
    const bool lost = std::string(c.message).starts_with("Sorry");
    EXPECT_EQ(Store().GetInt("lost"), lost ? 1 : 0);
    // Closed with the result that decides it, before the final screen opens.
    EXPECT_EQ(Store().GetInt("HasPendingCup"), c.over ? 0 : 1);
    EXPECT_EQ(MatchesSceneController::HasPendingCup(), !c.over);
    // Recording the result merely asks for the final screen; the load takes place in the next
    // frame.
    Frames(1);
    EXPECT_EQ(Scene(), c.over ? "FinalCeleberation" : "MainMenu");
    if (c.over) {
      Frames(1);
      // The fallback of 1 makes a missing key fail here, so the 0 must really have been stored.
      EXPECT_EQ(Store().GetInt("HasPendingCup", 1), 0) << "the final screen ends the cup";
      const UiText& text = Get<UiText>("Message");
      EXPECT_EQ(text.text, c.message);
      EXPECT_EQ(text.color, lost ? FinalMessageScript::kLost : FinalMessageScript::kWon);
      // A lost cup has its own look: no trophy, no confetti.
      EXPECT_EQ(Object("Trophy").activeInHierarchy(), !lost);
      EXPECT_EQ(Object("LostLook").activeInHierarchy(), lost);
      // The cup ends before that match's full-time dialog: its score is told here.
      EXPECT_EQ(Get<UiText>("DecisiveMatch").text, c.decisive);
    }
  }
}

// Stores that an earlier build left killed between the commits of a deciding result: the cup is
// still marked pending, but its results have decided it, and it is not played on.
TEST_F(CupTest, ACupItsStoredResultsHaveDecidedIsNotPlayedOn) {
  // The results alone must tell whether a cup is decided. A 0 - 0 in match 3 or 4 ends it, and a
  // won seventh match ends it whether the stored number is 7 or 8. Two lost group matches leave it
  // open, and a 1 - 0 in the third then keeps it going.
  const struct {
    const char* what;
    std::vector<std::array<int, 2>> results;  // matches 1, 2, ... in order
    int matchNumber;
    bool pending;
  } cases[] = {
      {"third group match drawn", {{1, 0}, {0, 1}, {0, 0}}, 4, false},
      {"quarter-final lost", {{1, 0}, {0, 1}, {2, 1}, {0, 0}}, 4, false},
      {"final won, next match not stored",
       {{1, 0}, {0, 1}, {2, 1}, {1, 0}, {1, 0}, {2, 0}, {1, 0}},
       7,
       false},
      {"final won", {{1, 0}, {0, 1}, {2, 1}, {1, 0}, {1, 0}, {2, 0}, {1, 0}}, 8, false},
      {"two group matches lost", {{0, 1}, {0, 2}}, 3, true},
      {"third group match won", {{0, 1}, {0, 2}, {1, 0}}, 4, true},
      {"semi-final won", {{1, 0}, {0, 1}, {2, 1}, {1, 0}, {1, 0}, {2, 0}}, 7, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Open("MainMenu");
    // Marks the cup as pending in all cases, so a false answer below can come just from the
    // results. Matches without a row keep their -1.
    StoreCup(kCup, c.matchNumber);
    for (size_t k = 1; k <= c.results.size(); ++k) {
      Store().SetInt(MatchesSceneController::ScoreKey(static_cast<int>(k), 1), c.results[k - 1][0]);
      Store().SetInt(MatchesSceneController::ScoreKey(static_cast<int>(k), 2), c.results[k - 1][1]);
    }
    EXPECT_EQ(MatchesSceneController::HasPendingCup(), c.pending);
    // The cup button: the pending cup's fixtures, or a new cup from the team screen.
    Open("GameSelectionScene");
    Click("CupBtn");
    EXPECT_EQ(Scene(), c.pending ? "MatchesScene" : "1stTeamSelection");
  }
}

// From the third match on only a win goes through, and the fixture screen says so.
TEST_F(CupTest, FixtureScreenSaysWhenOnlyAWinGoesThrough) {
  const char* const needs[] = {"",
                               "",
                               "WIN TO GO THROUGH",
                               "WIN TO GO THROUGH",
                               "WIN TO GO THROUGH",
                               "WIN TO GO THROUGH",
                               "WIN TO GO THROUGH"};
  for (int match = 1; match <= 7; ++match) {
    StoreCup(kCup, match);
    Open("MatchesScene");
    Frames(1);
    EXPECT_EQ(Get<UiText>("NextMatchNeeds").text, needs[match - 1]) << "match " << match;
  }
  // A cup drawn on this visit starts at match 1.
  Store().DeleteAll();
  // The loop ended on match 7 with the warning showing, so the empty text also proves that the
  // label follows the new cup.
  Open("MatchesScene");
  Frames(1);
  EXPECT_EQ(Get<UiText>("NextMatchNeeds").text, "");
}

// Opened with no cup behind it, the final screen tells of no match.
TEST_F(CupTest, FinalScreenWithoutACupNamesNoMatch) {
  Open("FinalCeleberation");
  EXPECT_EQ(Get<UiText>("DecisiveMatch").text, "");
}

TEST_F(CupTest, ReopeningAPendingCupShowsTheSameCupAndTheNextMatch) {
  TeamSelectionController::teamIndex = 22;
  Open("MatchesScene");
  const Opponents drawn = StoredOpponents();
  EXPECT_EQ(Record().CurrentMatch, drawn[0]);
  // Stores 2 - 0 for match 1 and moves the cup on to match 2, which is what the reopened screen
  // must show.
  Play(drawn[0], 2, 0);
  // Another mode's selection in between.
  TeamSelectionController::teamIndex = 3;
  Open("GameSelectionScene");
  Open("MatchesScene");
  const MatchesSceneController& again = Fixtures();
  // Taken from the reopened controller's own fields, then compared with the first draw. The store
  // is compared separately, so a redraw would show up in either place.
  const Opponents shown = {again.match1TeamIndex, again.match2TeamIndex, again.match3TeamIndex,
                           again.match4TeamIndex, again.match5TeamIndex, again.match6TeamIndex,
                           again.match7TeamIndex};
  EXPECT_EQ(shown, drawn);
  EXPECT_EQ(StoredOpponents(), drawn);
  EXPECT_EQ(again.matchNumber, 2);
  EXPECT_EQ(again.match1score1, 2);
  EXPECT_EQ(Record().CurrentMatch, drawn[1]);
  // The stored team 22 wins over the 3 chosen in between.
  EXPECT_EQ(TeamSelectionController::teamIndex, 22);
  EXPECT_EQ(Record().playerTeamFlag, team_textures::Flag(22));
  Frames(1);
  EXPECT_EQ(Get<UiText>("Match1Score").text, "02 - 00");
}

TEST_F(CupTest, GroupsScreenLeadsOnlyInACup) {
  const struct {
    bool quick;
    const char* button;
    const char* expected;
  } cases[] = {{false, "NextBtn", "MatchesScene"},
               {false, "BackBtn", "1stTeamSelection"},
               {true, "NextBtn", "GroupsScene"},
               {true, "BackBtn", "GroupsScene"}};
  for (const auto& c : cases) {
    Open("GroupsScene");
    // Set after the screen has opened: the buttons go by the mode at the moment of the press. In
    // quick mode both leave the screen as it is.
    Record().isQuickMatch = c.quick;
    Click(c.button);
    EXPECT_EQ(Scene(), c.expected);
  }
  // Index 31 is the last of the 32 teams, so this checks that the table is filled to its end.
  Open("GroupsScene");
  EXPECT_EQ(Get<UiText>("Team31").text, content::Team(31).name);
  EXPECT_EQ(Get<UiImage>("Flag31").sprite, team_textures::Flag(31));
}

}  // namespace
}  // namespace sevens
