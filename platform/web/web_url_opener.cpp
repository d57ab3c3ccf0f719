/*
 * Asks WebAddressFor what may be opened, and only with an address in hand logs it and passes it to
 * the page's script.
 */
#include "platform/web/web_url_opener.h"

#include <optional>
#include <string>

#include "engine/core/log.h"
#include "engine/core/outside_text.h"

// The page's script (web_share.js).
extern "C" void sevens_open_tab(const char* address, int addressSize);

namespace sevens::web {

bool WebUrlOpener::Open(std::string_view url) {
  const std::optional<std::string> address = WebAddressFor(url, settings_);
  if (!address) return false;
  // The requested url is added to the log only when it differs from the address opened.
  Log::Info("opening " + OutsideText(*address) + " in a new tab" +
            (*address != url ? " for " + OutsideText(url) : ""));
  sevens_open_tab(address->data(), static_cast<int>(address->size()));
  return true;
}

}  // namespace sevens::web
