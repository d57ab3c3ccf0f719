// A computer midfielder's throw-in: switched on in place of its open-play component while a
// throw-in of either side is pending, and switching that component back on once it is over.
#pragma once

#include "engine/core/component.h"

namespace sevens {

class OpponentFoulHandler : public Component {
  SEVENS_COMPONENT(OpponentFoulHandler)
};

}  // namespace sevens
