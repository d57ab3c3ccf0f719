// Pictures that arrive while the game runs (a downloaded house ad, say), by a sprite name that
// UI images can show like any built-in picture. The desktop uploads each new one once.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "engine/core/engine.h"
#include "engine/net/image.h"

namespace sevens {

class SpriteStore : public EngineModule {
 public:
  // Keeps `image` under a new name made from `baseName` ("menuAd" -> "runtime/menuAd#1"): a name
  // is never reused, so nothing that cached an older picture under it shows a stale one.
  std::string Add(std::string_view baseName, Image image);
  const Image* Find(std::string_view name) const;
  const std::map<std::string, Image, std::less<>>& sprites() const { return sprites_; }

 private:
  std::map<std::string, Image, std::less<>> sprites_;
  uint64_t added_ = 0;
};

}  // namespace sevens
