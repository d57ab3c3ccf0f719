// The goal celebration: after a goal one of two figures (0 the user's side, 1 the computer's)
// runs its celebration, seen through a camera of its own that replaces the match camera.
#pragma once

#include <vector>

#include "engine/core/component.h"

namespace sevens {

class Camera;

class GoalCeleberationManager : public Component {
  SEVENS_COMPONENT(GoalCeleberationManager)

  // The figure celebrating now.
  int globlePlayerIndex = 0;
  // The match camera.
  Handle<Camera> mCamera;
  // The two celebration figures, each with a CPlayerScript.
  std::vector<Handle<GameObject>> players;
  // The instance of the current scene.
  static GoalCeleberationManager* manager;

  static constexpr double kCelebrationTime = 2.5;

  GoalCeleberationManager();
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // Starts the celebration of figure PlayerIndex (0 user, 1 computer) in the current scene.
  static void PlayCeleberation(int PlayerIndex);
  void Celebrate(int PlayerIndex);
  // Ends the celebration: the figure back and hidden, the match camera back.
  void ResetCelebration();

 private:
  Camera* OwnCamera() const;
};

}  // namespace sevens
