#include "game/frontend/matches_scene_controller.h"

#include "engine/store/preferences.h"

namespace sevens {

bool MatchesSceneController::HasPendingCup() {
  return Preferences::Current().GetInt("HasPendingCup") == 1;
}

}  // namespace sevens
