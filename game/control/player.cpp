#include "game/control/player.h"

namespace sevens {

float Player::ballGetableDistance = 0.5f;
bool Player::waitForPass = false;
bool Player::noControls = false;

}  // namespace sevens
