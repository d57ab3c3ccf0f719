/*
 * Each frame copies one object's position and another's yaw, skipping whichever is not set.
 */
#include "game/match/view_target.h"

#include "engine/core/game_object.h"

namespace sevens {

void ViewTarget::Update() {
  if (ball) transform().setPosition(ball->transform().position());
  if (view) transform().setEulerAngles({0, view->transform().eulerAngles().y, 0});
}

}  // namespace sevens
