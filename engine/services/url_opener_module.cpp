/*
 * Makes each new module the current one, keeping the module it displaces for the destructor to
 * restore.
 */
#include "engine/services/url_opener_module.h"

#include <utility>

namespace sevens {

UrlOpenerModule::UrlOpenerModule(std::unique_ptr<UrlOpener> opener)
    : opener_(opener ? std::move(opener) : std::make_unique<RecordingUrlOpener>()),
      previous_(std::exchange(current_, this)) {}

UrlOpenerModule::~UrlOpenerModule() {
  if (current_ == this) current_ = previous_;
}

void UrlOpenerModule::setOpener(std::unique_ptr<UrlOpener> opener) {
  // Null is ignored, because opener() dereferences without a check.
  if (opener) opener_ = std::move(opener);
}

}  // namespace sevens
