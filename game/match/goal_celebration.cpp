/*
 * Swaps the match view for a celebrating figure and back again. The static entry point forwards to
 * the registered instance, which shows the figure, switches cameras and remembers the index. A
 * delayed step uses that index to undo both, except in a one-goal match, where it is not
 * scheduled.
 */
#include "game/match/goal_celebration.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "game/ads/ad_manager.h"
#include "game/control/presentation.h"
#include "game/match/game_manager.h"

namespace sevens {

GoalCeleberationManager* GoalCeleberationManager::manager = nullptr;

GoalCeleberationManager::GoalCeleberationManager() {
  DefineStep("Reset", [this] { ResetCelebration(); });
}

Camera* GoalCeleberationManager::OwnCamera() const { return gameObject().GetComponent<Camera>(); }

void GoalCeleberationManager::Awake() {
  for (const Handle<GameObject>& figure : players) {
    if (figure) figure->SetActive(false);
  }
  if (Camera* own = OwnCamera()) own->setEnabled(false);
}

// Registration happens in Start, so a celebration requested before any instance has started does
// nothing.
void GoalCeleberationManager::Start() { manager = this; }

void GoalCeleberationManager::OnDestroy() {
  if (manager == this) manager = nullptr;
}

void GoalCeleberationManager::PlayCeleberation(int PlayerIndex) {
  if (manager) manager->Celebrate(PlayerIndex);
}

void GoalCeleberationManager::Celebrate(int PlayerIndex) {
  // With two figures, -1 or 2 returns before the cameras change, so the match view stays. A valid
  // index with an empty handle still switches cameras.
  if (PlayerIndex < 0 || PlayerIndex >= static_cast<int>(players.size())) return;
  if (GameObject* figure = players[PlayerIndex].get()) {
    figure->SetActive(true);
    if (auto* script = figure->GetComponent<CPlayerScript>()) script->AnimatePlayer();
  }
  if (mCamera) mCamera->setEnabled(false);
  if (Camera* own = OwnCamera()) own->setEnabled(true);
  globlePlayerIndex = PlayerIndex;
  // In a one-goal match the celebration stays up behind the full-time dialog.
  if (!GameManager::SharedObject()->OneGoalMatch) Invoke("Reset", kCelebrationTime);
}

void GoalCeleberationManager::ResetCelebration() {
  Log::Info("---- Goal CelebrationManager Reset");
  // The index is checked again because it is a public field that other code can change between the
  // two steps.
  if (globlePlayerIndex >= 0 && globlePlayerIndex < static_cast<int>(players.size())) {
    if (GameObject* figure = players[globlePlayerIndex].get()) {
      if (auto* script = figure->GetComponent<CPlayerScript>()) script->Reset();
      figure->SetActive(false);
    }
  }
  if (mCamera) mCamera->setEnabled(true);
  if (Camera* own = OwnCamera()) own->setEnabled(false);
  if (AdManager::instance) AdManager::instance->RequestAd();
}

}  // namespace sevens
