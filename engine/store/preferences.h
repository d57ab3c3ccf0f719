// The preference store as an engine module, so every component of a run reaches the same store:
// engine().Module<Preferences>()->store().
#pragma once

#include "engine/core/engine.h"
#include "engine/store/preference_store.h"

namespace sevens {

class Preferences : public EngineModule {
 public:
  explicit Preferences(PreferenceStore store) : store_(std::move(store)) {}
  PreferenceStore& store() { return store_; }

 private:
  PreferenceStore store_;
};

}  // namespace sevens
