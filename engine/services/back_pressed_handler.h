// An ad network's own answer to the device's back key: given the name of the object that saw the
// key, the network may show or close something of its own and then says it took the key. The
// desktop has no such network, so its stand-in never takes the key.
#pragma once

#include <string_view>

namespace sevens {

class BackPressedHandler {
 public:
  virtual ~BackPressedHandler() = default;
  // True when the network showed or closed something for this press (the game then does nothing).
  virtual bool onBackPressed(std::string_view objectName) = 0;
};

// The desktop's answer: nothing to show, the key is never taken.
class NoBackPressedHandler : public BackPressedHandler {
 public:
  bool onBackPressed(std::string_view /*objectName*/) override { return false; }
};

}  // namespace sevens
