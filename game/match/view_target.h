// The point the match camera follows: the ball's position with the view's yaw. The follow camera
// takes its yaw from its target, and the ball itself spins as it rolls, so the camera follows
// this steady stand-in instead; the view turns round with the clock's object in the second half.
#pragma once

#include "engine/core/component.h"

namespace sevens {

class ViewTarget : public Component {
  SEVENS_COMPONENT(ViewTarget)

  Handle<GameObject> ball;
  // The object whose yaw is the view's (the match clock's).
  Handle<GameObject> view;

  void Update() override;
};

}  // namespace sevens
