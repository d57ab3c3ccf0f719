/*
 * Awake publishes this object as the instance that AdManager looks for when it credits coins.
 */
#include "game/ads/callbacks_controller.h"

namespace sevens {

CallbacksController* CallbacksController::instance = nullptr;

void CallbacksController::Awake() { instance = this; }

void CallbacksController::OnDestroy() {
  // Only the current holder clears the pointer, so destroying an older controller leaves a newer
  // one registered.
  if (instance == this) instance = nullptr;
}

void CallbacksController::VideoRewardCallback(bool) {}

void CallbacksController::AddCoins(int, AdManager::RewardDescType, AdManager::RewardType) {}

}  // namespace sevens
