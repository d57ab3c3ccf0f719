#include "engine/services/url_opener_module.h"

#include <utility>

namespace sevens {
namespace {

UrlOpenerModule*& Active() {
  static UrlOpenerModule* active = nullptr;
  return active;
}

}  // namespace

UrlOpenerModule::UrlOpenerModule(std::unique_ptr<UrlOpener> opener)
    : opener_(opener ? std::move(opener) : std::make_unique<RecordingUrlOpener>()),
      previous_(Active()) {
  Active() = this;
}

UrlOpenerModule::~UrlOpenerModule() {
  if (Active() == this) Active() = previous_;
}

void UrlOpenerModule::setOpener(std::unique_ptr<UrlOpener> opener) {
  if (opener) opener_ = std::move(opener);
}

UrlOpenerModule* UrlOpenerModule::Current() { return Active(); }

}  // namespace sevens
