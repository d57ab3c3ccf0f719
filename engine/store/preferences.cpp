/*
 * Keeps the running Preferences modules linked through one static pointer, so Current() reaches
 * the newest one's store and destroying that one reinstates its predecessor.
 */
#include "engine/store/preferences.h"

#include "engine/core/log.h"

namespace sevens {
namespace {

Preferences*& Active() {
  static Preferences* active = nullptr;
  return active;
}

}  // namespace

Preferences::Preferences(PreferenceStore store) : store_(std::move(store)), previous_(Active()) {
  Active() = this;
}

Preferences::~Preferences() {
  if (Active() == this) Active() = previous_;
}

PreferenceStore& Preferences::Current() {
  if (Preferences* p = Active()) return p->store();
  // Static, so the returned reference stays valid after the call.
  static PreferenceStore fallback = PreferenceStore::InMemory();
  Log::Warning("the preference store was used with no engine running; nothing is kept");
  return fallback;
}

}  // namespace sevens
