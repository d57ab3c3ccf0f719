// The International Cup: seven matches for the user's team, three against the other teams of its
// group and four knock-out matches, all drawn at once when a cup starts. The campaign lives in
// the preference store, so it survives scene changes and the end of the application. Matches 1
// and 2 never end the cup; from match 3 on anything but a win ends it; a win in match 7 wins it.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/ui/ui_components.h"
#include "game/match/cup_progress.h"
#include "game/match/game_manager.h"

namespace sevens {

// The fixture screen, "MatchesScene": draws a new cup or shows the pending one, and prepares the
// next match (its opponent in the record, both teams' flags and kits).
class MatchesSceneController : public Component {
  SEVENS_COMPONENT(MatchesSceneController)

  static constexpr int kMatches = kCupMatches;

  // Not used: the fixture list shows sprites.
  std::vector<TextureRef> Flags;
  std::vector<SpriteRef> FlagImgs;
  Handle<UiImage> flag1, flag2, flag3, flag4, flag5, flag6, flag7;
  int match1TeamIndex = -1, match2TeamIndex = -1, match3TeamIndex = -1, match4TeamIndex = -1,
      match5TeamIndex = -1, match6TeamIndex = -1, match7TeamIndex = -1;
  // The user's group letter.
  std::string teamGroup;
  int match1score1 = 0, match2score1 = 0, match3score1 = 0, match4score1 = 0, match5score1 = 0,
      match6score1 = 0, match7score1 = 0;
  int match1score2 = 0, match2score2 = 0, match3score2 = 0, match4score2 = 0, match5score2 = 0,
      match6score2 = 0, match7score2 = 0;
  int matchNumber = 1;

  void Start() override;

  // CupPending of the game's store.
  static bool HasPendingCup();
  // The opponent of match `matchNumber`, or of match 1 when that is not 1-7.
  int CurrentMatchIndex() const;
  void NextBtnClick();
  void BackBtnClick();

  // Full time of a cup match: stores the result of the match against the record's CurrentMatch
  // and moves the cup on, or closes it and opens "FinalCeleberation", all in one save.
  static void RecordMatchResult(Engine& engine);

  // The stored cup's keys (cup_progress.h).
  static std::string TeamIndexKey(int match);
  static std::string ScoreKey(int match, int side);

 private:
  int& TeamIndexOf(int match);
  void DrawCup();
  // The user's flag and kits, from the team stored with the cup: after a restart, or after a
  // match of another mode, the record holds some other team's.
  void RestoreUserTeam(int userTeam);
};

// On each fixture's score text: the stored result of its match, or nothing (the text goes) while
// the match is unplayed.
class MatchGoals : public Component {
  SEVENS_COMPONENT(MatchGoals)

  int matchnumber = 1;

  void Update() override;
};

}  // namespace sevens
