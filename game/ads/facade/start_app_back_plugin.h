// Hands the device's back key to the StartApp network and quits the game when the network does
// not take it. Placed in no scene of this game: it would quit on the back key and skip the
// menus' exit pop-up.
#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/services/back_pressed_handler.h"

namespace sevens {

class StartAppBackPlugin : public Component {
  SEVENS_COMPONENT(StartAppBackPlugin)

  // The network's back-key handler; the desktop's never takes the key.
  std::shared_ptr<BackPressedHandler> backPressed = std::make_shared<NoBackPressedHandler>();

  void Update() override;
  // Quits the application.
  void exit();
};

}  // namespace sevens
