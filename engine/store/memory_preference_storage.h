// The preference store's table kept in memory for as long as the store lives: for tests, and for
// runs that must leave nothing behind.
#pragma once

#include "engine/store/preference_storage.h"

namespace sevens {

class MemoryPreferenceStorage : public PreferenceStorage {
 public:
  explicit MemoryPreferenceStorage(PreferenceTable values = {}) : values_(std::move(values)) {}

  std::string where() const override { return "memory"; }
  PreferenceOpening Open() override;
  std::optional<std::string> Reread(PreferenceTable& values) override;
  std::optional<std::string> Commit(const PreferenceTable& values, Extent extent) override;

  // What the last commit left.
  const PreferenceTable& values() const { return values_; }

 private:
  PreferenceTable values_;
};

}  // namespace sevens
