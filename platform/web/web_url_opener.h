// Opens store pages and links in a new tab of the browser. What opens is the engine's rule
// (WebAddressFor), the desktop's too: market:// addresses go to the store's web page, and a
// refused address opens nothing.
#pragma once

#include <string_view>

#include "engine/services/url_opener.h"

namespace sevens::web {

class WebUrlOpener : public UrlOpener {
 public:
  explicit WebUrlOpener(UrlOpenerSettings settings = {}) : settings_(std::move(settings)) {}
  bool Open(std::string_view url) override;

 private:
  UrlOpenerSettings settings_;
};

}  // namespace sevens::web
