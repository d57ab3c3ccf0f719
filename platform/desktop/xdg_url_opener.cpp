/*
 * Puts an address through the engine's rule and hands the result to xdg-open by way of the
 * spawner, logging when the rule has changed it.
 */
#include "platform/desktop/xdg_url_opener.h"

#include <optional>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/outside_text.h"

namespace sevens::platform {

XdgUrlOpener::XdgUrlOpener(UrlOpenerSettings settings, Spawner spawner)
    : settings_(std::move(settings)), spawner_(std::move(spawner)) {}

bool XdgUrlOpener::Open(std::string_view url) {
  const std::optional<std::string> address = WebAddressFor(url, settings_);
  if (!address) return false;
  if (*address != url) Log::Info("opening " + OutsideText(url) + " as " + OutsideText(*address));
  return spawner_({"xdg-open", *address});
}

}  // namespace sevens::platform
