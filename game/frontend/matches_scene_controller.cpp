/*
 * Draws a cup, shows it and moves it on, with the preference store as the link between scenes.
 * Start loads the pending cup or draws and saves a new one, then puts the opponent's team index
 * into the shared match record. At full time RecordMatchResult finds the fixture again by that
 * index, stores the score and either advances the match number or ends the cup. This works only
 * while the seven opponents differ, which the draw ensures. The score labels read the store on
 * their own.
 */
#include "game/frontend/matches_scene_controller.h"

#include <algorithm>
#include <array>

#include "engine/core/engine.h"
#include "engine/store/preferences.h"
#include "engine/ui/screen_texture.h"
#include "game/frontend/team_selection.h"

namespace sevens {
namespace {

using M = MatchesSceneController;

// Pointers to members let the loops treat the separately named fields as arrays. Entry k - 1
// belongs to match k in all four tables, so their order must not change.
constexpr std::array<int M::*, M::kMatches> kTeamIndex = {
    &M::match1TeamIndex, &M::match2TeamIndex, &M::match3TeamIndex, &M::match4TeamIndex,
    &M::match5TeamIndex, &M::match6TeamIndex, &M::match7TeamIndex};
constexpr std::array<int M::*, M::kMatches> kScore1 = {
    &M::match1score1, &M::match2score1, &M::match3score1, &M::match4score1,
    &M::match5score1, &M::match6score1, &M::match7score1};
constexpr std::array<int M::*, M::kMatches> kScore2 = {
    &M::match1score2, &M::match2score2, &M::match3score2, &M::match4score2,
    &M::match5score2, &M::match6score2, &M::match7score2};
constexpr std::array<Handle<UiImage> M::*, M::kMatches> kFlag = {
    &M::flag1, &M::flag2, &M::flag3, &M::flag4, &M::flag5, &M::flag6, &M::flag7};

constexpr int kTeamsPerGroup = 4;
// Teams 0-15 (groups A-D) and 16-31 (groups E-H) are the two halves of the field.
constexpr int kHalf = 16;

// The clock records the result on every frame of full time; writing only what differs keeps the
// repeats from committing the store once a frame.
void Keep(PreferenceStore& store, const std::string& key, int value) {
  // The default, value + 1, differs from value, so a read that falls back to it leads to a write.
  if (!store.HasKey(key) || store.GetInt(key, value + 1) != value) store.SetInt(key, value);
}

void Keep(PreferenceStore& store, const std::string& key, const std::string& value) {
  if (!store.HasKey(key) || store.GetString(key) != value) store.SetString(key, value);
}

std::string TwoDigits(int goals) { return (goals < 10 ? "0" : "") + std::to_string(goals); }

}  // namespace

bool MatchesSceneController::HasPendingCup() { return CupPending(Preferences::Current()); }

std::string MatchesSceneController::TeamIndexKey(int match) { return CupTeamIndexKey(match); }

std::string MatchesSceneController::ScoreKey(int match, int side) {
  return CupScoreKey(match, side);
}

// Unchecked: match must be 1 to 7.
int& MatchesSceneController::TeamIndexOf(int match) { return this->*kTeamIndex[match - 1]; }

int MatchesSceneController::CurrentMatchIndex() const {
  // A won final stores match number 8, which would index past the table, so anything outside 1 to
  // 7 falls back to match 1.
  const int match = matchNumber >= 1 && matchNumber <= kMatches ? matchNumber : 1;
  return this->*kTeamIndex[match - 1];
}

void MatchesSceneController::Start() {
  PreferenceStore& store = Preferences::Current();
  if (HasPendingCup()) {
    for (int k = 1; k <= kMatches; ++k) TeamIndexOf(k) = store.GetInt(TeamIndexKey(k));
  } else {
    DrawCup();
  }
  for (int k = 1; k <= kMatches; ++k) {
    this->*kScore1[k - 1] = store.GetInt(ScoreKey(k, 1));
    this->*kScore2[k - 1] = store.GetInt(ScoreKey(k, 2));
  }
  matchNumber = store.GetInt("matchNumber");

  // A knock-out opponent stays hidden until the user has reached that match.
  for (int k = 1; k <= kMatches; ++k) {
    const Handle<UiImage>& flag = this->*kFlag[k - 1];
    // The test matchNumber > k - 1 means "reached": with matchNumber 4, flags 1 to 4 are set and 5
    // to 7 keep the scene's picture.
    if (flag && (k <= kCupGroupMatches || matchNumber > k - 1)) {
      flag->sprite = TeamListEntry(FlagImgs, TeamIndexOf(k));
    }
  }

  GameManager* record = GameManager::SharedObject();
  // CurrentMatch holds the opponent's team index, not the number of the match.
  record->CurrentMatch = CurrentMatchIndex();
  record->IsFirstHalf = true;
  TeamSelectionController2::teamIndex = record->CurrentMatch;
  if (TeamSelectionController2::Instance) TeamSelectionController2::Instance->SetPlayerFlagNTeam();
  // For a pending cup this replaces a team picked since in another mode; after a new draw it reads
  // back the index just stored.
  TeamSelectionController::teamIndex = store.GetInt("playerTeamIndex");
  RestoreUserTeam(TeamSelectionController::teamIndex);
}

void MatchesSceneController::DrawCup() {
  Random& random = engine().random();
  const int user = WrapTeamIndex(TeamSelectionController::teamIndex);
  const int group = user / kTeamsPerGroup;
  teamGroup = std::string(1, static_cast<char>('A' + group));
  const int first = group * kTeamsPerGroup;
  for (int team = first; team < first + kTeamsPerGroup; ++team) {
    if (team == user) continue;
    for (int k = 1; k <= kCupGroupMatches; ++k) {
      // -1 marks a free match, so each group rival takes the first one left. User 5 is in group 1
      // ("B", teams 4 to 7) and meets 4, 6 and 7 in matches 1 to 3.
      if (TeamIndexOf(k) == -1) {
        TeamIndexOf(k) = team;
        break;
      }
    }
  }
  // A with B, C with D, E with F, G with H.
  const int paired = (group ^ 1) * kTeamsPerGroup;
  // Flipping the lowest bit swaps the groups of a pair: group 1 gives 0, so teams 0 to 3; group 4
  // gives 5, so teams 20 to 23. This team cannot repeat an earlier opponent, as those are all from
  // the user's own group.
  TeamIndexOf(4) = random.Int(paired, paired + kTeamsPerGroup - 1);
  // Drawn from `low`-`high` until the team is neither the user's nor an earlier opponent.
  auto drawNew = [&](int match, int low, int high) {
    auto taken = [&](int team) {
      if (team == user) return true;
      for (int k = 1; k < match; ++k) {
        if (TeamIndexOf(k) == team) return true;
      }
      return false;
    };
    int team;
    // The loop ends because free teams always remain. In match 5 the half holds 16, less the user
    // and four earlier opponents, which leaves 11.
    do {
      team = random.Int(low, high);
    } while (taken(team));
    TeamIndexOf(match) = team;
  };
  const int half = user < kHalf ? 0 : kHalf;
  drawNew(5, half, half + kHalf - 1);
  drawNew(6, 0, 2 * kHalf - 1);
  drawNew(7, 0, 2 * kHalf - 1);

  PreferenceStore& store = Preferences::Current();
  for (int k = 1; k <= kMatches; ++k) {
    store.SetInt(TeamIndexKey(k), TeamIndexOf(k));
    // The -1 tells an unplayed match from one that ended without a goal.
    store.SetInt(ScoreKey(k, 1), -1);
    store.SetInt(ScoreKey(k, 2), -1);
  }
  store.SetInt("playerTeamIndex", user);
  store.SetInt("HasPendingCup", 1);
  store.SetInt("matchNumber", 1);
  // Kept at once, so the cup on screen is the one found after a restart whatever else is saved
  // before the first match.
  store.Save();
}

void MatchesSceneController::RestoreUserTeam(int userTeam) {
  const TeamSelectionController2* lists = TeamSelectionController2::Instance;
  // Without the team lists in the scene, the record keeps the flag and kits it has.
  if (!lists) return;
  const int u = WrapTeamIndex(userTeam);
  GameManager* record = GameManager::SharedObject();
  record->playerTeamFlag = TeamListEntry(lists->teams, u);
  record->PlayerTeamFlagSprite = TeamListEntry(lists->teamImgs, u);
  record->playerTeamTexture = TeamListEntry(lists->textures, u);
  record->playerTeamHDTexture = TeamListEntry(lists->HDTextures, u);
}

void MatchesSceneController::NextBtnClick() {
  if (!GameManager::SharedObject()->isQuickMatch) engine().LoadScene("KickOffScene");
}

void MatchesSceneController::BackBtnClick() {
  if (HasPendingCup()) engine().LoadScene("GameSelectionScene");
}

void MatchesSceneController::RecordMatchResult(Engine& engine) {
  PreferenceStore& store = Preferences::Current();
  const GameManager& record = *GameManager::SharedObject();
  int k = 1;
  for (int m = 1; m <= kMatches; ++m) {
    // Searching by opponent rather than by the stored match number makes repeated calls harmless:
    // the number has already moved on after the first, but the same fixture is found again.
    if (store.GetInt(TeamIndexKey(m)) == record.CurrentMatch) {
      k = m;
      break;
    }
  }
  Keep(store, ScoreKey(k, 1), record.playerTeamGoals);
  Keep(store, ScoreKey(k, 2), record.opponentTeamGoals);
  const bool won = record.playerTeamGoals > record.opponentTeamGoals;
  bool over = false;
  // From here k is the next match, and the test below relies on that. A loss in match 1 gives k =
  // 2 and the cup goes on; a draw in match 3 gives k = 4, past the group matches and not won, so
  // it ends. A win in match 7 gives 8.
  if (k <= kCupGroupMatches || won) {
    k += 1;
    if (k == kCupFinal + 1) {
      Keep(store, "message", "Congratulation!\nYou won the International Cup.");
      over = true;
    }
    Keep(store, "matchNumber", k);
  }
  if (k > kCupGroupMatches && !won) {
    Keep(store, "message", "Sorry!\nYou loose the International Cup.");
    Keep(store, "lost", 1);
    over = true;
  }
  // The result, the next match and the cup's end are one commit: a kill between two commits
  // left a cup decided by its results still pending, and the next launch played it on.
  if (over) Keep(store, "HasPendingCup", 0);
  // Saved before the scene changes, since the closing screen reads its message and score from the
  // store.
  store.Save();
  if (over) engine.LoadScene("FinalCeleberation");
}

void MatchGoals::Update() {
  const PreferenceStore& store = Preferences::Current();
  const int own = store.GetInt(MatchesSceneController::ScoreKey(matchnumber, 1));
  const int their = store.GetInt(MatchesSceneController::ScoreKey(matchnumber, 2));
  // Testing one side is enough, because both scores are reset and recorded together.
  if (own < 0) {
    engine().Destroy(&gameObject());
    return;
  }
  const std::string text = TwoDigits(own) + " - " + TwoDigits(their);
  if (auto* label = gameObject().GetComponent<UiText>()) label->text = text;
  if (auto* label = gameObject().GetComponent<ScreenText>()) label->text = text;
}

}  // namespace sevens
