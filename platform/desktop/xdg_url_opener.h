// Opens addresses in the desktop's browser or store app through xdg-open (xdg-utils), with the
// address as its one argument and no shell. What opens is the engine's rule (WebAddressFor):
// a refused address starts nothing.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/services/url_opener.h"
#include "platform/desktop/spawn_detached.h"

namespace sevens::platform {

class XdgUrlOpener : public UrlOpener {
 public:
  using Spawner = std::function<bool(const std::vector<std::string>& argv)>;

  explicit XdgUrlOpener(UrlOpenerSettings settings = {}, Spawner spawner = &SpawnDetached);
  bool Open(std::string_view url) override;

 private:
  UrlOpenerSettings settings_;
  Spawner spawner_;
};

}  // namespace sevens::platform
