// The match screen's interface as the match scene holds it: the in-match canvas "GameGUI"
// (controls, pause button, score line, clock, pause panel) and, on a canvas of their own so they
// outlive "GameGUI" at the end of a half, the half-time and full-time dialogs.
#pragma once

#include "engine/core/engine.h"

namespace sevens {

struct MatchScreen {
  Handle<GameObject> halfTimeDialog;
  Handle<GameObject> matchEndDialog;
};

// Builds the interface; `mainCamera` gets the dialog watcher. The dialogs start hidden.
MatchScreen BuildMatchScreen(Engine& engine, GameObject& mainCamera);

}  // namespace sevens
