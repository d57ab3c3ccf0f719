/*
 * Keeps runtime images in a map under generated names; the counter rises before use, so the first
 * suffix is 1 and even a repeated base name gets a distinct key.
 */
#include "engine/ui/sprite_store.h"

namespace sevens {

std::string SpriteStore::Add(std::string_view baseName, Image image) {
  std::string name = "runtime/" + std::string(baseName) + "#" + std::to_string(++added_);
  sprites_.emplace(name, std::move(image));
  return name;
}

const Image* SpriteStore::Find(std::string_view name) const {
  const auto it = sprites_.find(name);
  return it == sprites_.end() ? nullptr : &it->second;
}

}  // namespace sevens
