// Marks its object to survive scene loads, as the boot scene's advertising objects must.
#pragma once

#include "engine/core/component.h"
#include "engine/core/engine.h"

namespace sevens {

class DontDestroyOnLoad : public Component {
  SEVENS_COMPONENT(DontDestroyOnLoad)

  void Awake() override { engine().DontDestroyOnLoad(&gameObject()); }
};

}  // namespace sevens
