// Presses on the older image-based controls: a finger that goes down on a screen texture presses
// it, and lifting that finger releases it, over the picture or not (only a release over it is a
// click). Keep one per control and call Update once a frame.
#pragma once

#include <optional>

#include "engine/input/input.h"
#include "engine/ui/screen_texture.h"

namespace sevens {

class ScreenPress {
 public:
  struct Events {
    bool pressed = false;
    bool released = false;
    // Released with the finger still over the picture.
    bool clicked = false;
    // The finger left the picture while held (or came back onto it).
    bool left = false;
  };

  Events Update(const Input& input, const ScreenTexture& picture);
  bool held() const { return finger_.has_value(); }

 private:
  std::optional<int> finger_;
  bool over_ = false;
};

}  // namespace sevens
