/*
 * Creates the match record on first request and returns that same object until ResetForTesting
 * replaces it, which invalidates pointers obtained earlier.
 */
#include "game/match/game_manager.h"

#include <memory>

namespace sevens {
namespace {

std::unique_ptr<GameManager>& Slot() {
  static std::unique_ptr<GameManager> record;
  return record;
}

}  // namespace

GameManager* GameManager::SharedObject() {
  auto& record = Slot();
  if (!record) record.reset(new GameManager());
  return record.get();
}

void GameManager::ResetForTesting() { Slot().reset(new GameManager()); }

}  // namespace sevens
