/*
 * Fills two labels from the stored cup. One is rewritten on each frame from the stored match
 * number; the other is written once at start, from the last match that has a score. Neither
 * changes the store.
 */
#include "game/frontend/cup_texts.h"

#include "engine/core/game_object.h"
#include "engine/store/preferences.h"
#include "engine/ui/ui_components.h"
#include "game/frontend/matches_scene_controller.h"
#include "game/frontend/team_selection.h"

namespace sevens {
namespace {

void Show(const GameObject& o, const std::string& text) {
  if (auto* label = o.GetComponent<UiText>()) label->text = text;
}

}  // namespace

void NextMatchNeeds::Update() {
  const bool winOnly = Preferences::Current().GetInt("matchNumber") >= kFirstMatchToWin;
  Show(gameObject(), winOnly ? kWinToGoThrough : "");
}

void DecisiveMatchText::Start() {
  const PreferenceStore& store = Preferences::Current();
  // Unplayed matches hold -1; a store that never held a cup holds no scores at all.
  int last = 0;
  // Runs through all seven without stopping, so the highest match with a score stays: scores in 1
  // to 3 and -1 from 4 on give last = 3.
  for (int k = 1; k <= MatchesSceneController::kMatches; ++k) {
    if (store.GetInt(MatchesSceneController::ScoreKey(k, 1), -1) >= 0) last = k;
  }
  // The stages are scene content, so a list shorter than the match reached gives an empty text
  // instead of an index past its end.
  if (last == 0 || last > static_cast<int>(stages.size())) {
    Show(gameObject(), "");
    return;
  }
  const auto team = [&](const std::string& key) {
    return TeamListEntry(TeamNames, WrapTeamIndex(store.GetInt(key)));
  };
  const auto goals = [&](int side) {
    return std::to_string(store.GetInt(MatchesSceneController::ScoreKey(last, side)));
  };
  Show(gameObject(), stages[last - 1] + ": " + team("playerTeamIndex") + " " + goals(1) + " - " +
                         goals(2) + " " + team(MatchesSceneController::TeamIndexKey(last)));
}

}  // namespace sevens
