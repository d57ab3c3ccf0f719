// The kick-off screen's place for the older ad facade; it has nothing to do there.
#pragma once

#include "engine/core/component.h"

namespace sevens {

class KickofSceneAds : public Component {
  SEVENS_COMPONENT(KickofSceneAds)
};

}  // namespace sevens
