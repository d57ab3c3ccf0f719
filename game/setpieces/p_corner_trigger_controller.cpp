/*
 * Supplies the shared corner logic with the values for the goal line at x = -55.
 */
#include "game/setpieces/p_corner_trigger_controller.h"

#include "game/match/game_manager.h"

namespace sevens {
namespace {

// Held by reference in the base class, so it has to outlive the controllers.
constexpr GoalLineSide kUserEnd{-55,
                                /*cornerWhenUserTouchedLast=*/true,
                                &GameManager::OpponentGotCornerKick,
                                &GameManager::OpponentMissedGoal,
                                "PlayerGolie",
                                "PlayerGolieKick"};

}  // namespace

PCornerTriggerController::PCornerTriggerController() : CornerTriggerController(kUserEnd) {}

}  // namespace sevens
