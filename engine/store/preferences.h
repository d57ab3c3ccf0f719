// The preference store as an engine module. Game code that has no engine at hand (the static
// operations of the audio manager, the cup's queries) reaches the store of the running engine
// through Preferences::Current(); there is one running engine per game process.
#pragma once

#include "engine/core/engine.h"
#include "engine/store/preference_store.h"

namespace sevens {

class Preferences : public EngineModule {
 public:
  explicit Preferences(PreferenceStore store);
  ~Preferences() override;
  Preferences(const Preferences&) = delete;
  Preferences& operator=(const Preferences&) = delete;

  PreferenceStore& store() { return store_; }

  // The store of the most recently made engine that has one; an empty in-memory store (and a
  // warning) when there is none, so a stray call never crashes.
  static PreferenceStore& Current();

 private:
  PreferenceStore store_;
  Preferences* previous_;
};

}  // namespace sevens
