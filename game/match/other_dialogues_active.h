// Watches the two end-of-half dialogs. The clock destroys the dialog a half does not need when
// that half ends, so once either is gone a half is over and the pause button must stay dead.
#pragma once

#include "engine/core/component.h"

namespace sevens {

class OtherDialoguesActive : public Component {
  SEVENS_COMPONENT(OtherDialoguesActive)

  Handle<GameObject> matchCompleted;
  Handle<GameObject> halfCompleted;
  bool isOtherDialogueActive = false;

  void Update() override;
};

// The watcher on the object named "Main Camera"; null when there is no such object or watcher.
OtherDialoguesActive* FindDialogueWatcher(Engine& engine);

}  // namespace sevens
