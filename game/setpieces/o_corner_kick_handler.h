// A computer midfielder's corner: switched on in place of its open-play component while a corner
// of either side is pending, and switching that component back on once it is over.
#pragma once

#include "engine/core/component.h"

namespace sevens {

class OCornerKickHandler : public Component {
  SEVENS_COMPONENT(OCornerKickHandler)
};

}  // namespace sevens
