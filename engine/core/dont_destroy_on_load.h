// Marks its object (with the root it hangs from) to survive scene loads, for objects a scene
// builds that must outlive it, as the boot scene's advertising objects do.
#pragma once

#include "engine/core/component.h"
#include "engine/core/engine.h"

namespace sevens {

class DontDestroyOnLoad : public Component {
  SEVENS_COMPONENT(DontDestroyOnLoad)

  void Awake() override { engine().DontDestroyOnLoad(&gameObject()); }
};

}  // namespace sevens
