/*
 * Reduces two dialog handles to one flag per frame and finds the watcher through the camera
 * object.
 */
#include "game/match/other_dialogues_active.h"

#include "engine/core/engine.h"

namespace sevens {

// A hidden dialog still counts as present.
void OtherDialoguesActive::Update() { isOtherDialogueActive = !matchCompleted || !halfCompleted; }

OtherDialoguesActive* FindDialogueWatcher(Engine& engine) {
  GameObject* camera = engine.Find("Main Camera");
  return camera ? camera->GetComponent<OtherDialoguesActive>() : nullptr;
}

}  // namespace sevens
