// The URL opener the platform gave the engine at start (RuntimeOptions::urlOpener): the desktop's
// starts its browser, a headless run's only records. Code without an engine at hand (a button's
// handler, a link in an ad) reaches the running engine's through UrlOpenerModule::Current().
#pragma once

#include <memory>

#include "engine/core/engine.h"
#include "engine/services/url_opener.h"

namespace sevens {

class UrlOpenerModule : public EngineModule {
 public:
  // None: a RecordingUrlOpener, as headless runs want.
  explicit UrlOpenerModule(std::unique_ptr<UrlOpener> opener = nullptr);
  ~UrlOpenerModule() override;
  UrlOpenerModule(const UrlOpenerModule&) = delete;
  UrlOpenerModule& operator=(const UrlOpenerModule&) = delete;

  UrlOpener& opener() { return *opener_; }
  // Another opener for the rest of the engine's life (tests: one that cannot open anything).
  void setOpener(std::unique_ptr<UrlOpener> opener);

  // The module of the most recently made engine that has one; null when there is none.
  static UrlOpenerModule* Current() { return current_; }

 private:
  static inline UrlOpenerModule* current_ = nullptr;
  std::unique_ptr<UrlOpener> opener_;
  // The one that was current before this, and is again when this goes.
  UrlOpenerModule* previous_;
};

}  // namespace sevens
