// "MatchScene": the pitch, the goals, the ball, the trigger volumes, the cameras, the two teams,
// the crowd and the match screen.
#pragma once

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "game/match/pitch_frame.h"

namespace sevens {

// The objects of the scene that the builders of its parts wire their components to.
struct MatchSceneParts {
  Handle<GameObject> view;
  Handle<GameObject> ball;
  Handle<GameObject> mainCamera;
  Handle<GameObject> highlight;
  // Volumes behind each goal line inside the goal: a ball entering one is a goal.
  Handle<GameObject> playerGoalTrigger, opponentGoalTrigger;
  // Volumes along each goal line outside the goal: corner or goal kick.
  Handle<GameObject> playerGoalLine, opponentGoalLine;
  // Volumes above and behind each goal: goal kick.
  Handle<GameObject> playerGoalMiss, opponentGoalMiss;
  // Volumes beyond each touchline: throw-in.
  Handle<GameObject> touchlineNorth, touchlineSouth;
  Handle<GameObject> playerKeeper, opponentKeeper;
  std::vector<Handle<GameObject>> userPlayers;
  std::vector<Handle<GameObject>> computerPlayers;
};

void BuildMatchScene(Engine& engine);

// A figure of the match: its model, kit and clips, standing at `position` facing `yaw`.
GameObject* BuildFigure(Engine& engine, const std::string& name, const std::string& tag,
                        Vec3 position, float yaw, const std::string& kit, bool keeper);

}  // namespace sevens
