/*
 * Supplies the shared corner logic with the values for the goal line at x = 55.
 */
#include "game/setpieces/o_corner_trigger_controller.h"

#include "game/match/game_manager.h"

namespace sevens {
namespace {

// The base class keeps a reference to this, not a copy, so it needs static lifetime.
constexpr GoalLineSide kComputerEnd{55,
                                    /*cornerWhenUserTouchedLast=*/false,
                                    &GameManager::PlayerGotCornerKick,
                                    &GameManager::PlayerMissedGoal,
                                    "OpponentGolie",
                                    "OpponentGolieKick"};

}  // namespace

OCornerTriggerController::OCornerTriggerController() : CornerTriggerController(kComputerEnd) {}

}  // namespace sevens
