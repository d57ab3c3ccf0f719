/*
 * Keeps the table in values_ and exchanges copies with its caller, so edits on one side reach the
 * other only through a call.
 */
#include "engine/store/memory_preference_storage.h"

namespace sevens {

PreferenceOpening MemoryPreferenceStorage::Open() {
  PreferenceOpening opening;
  opening.values = values_;
  return opening;
}

std::optional<std::string> MemoryPreferenceStorage::Reread(PreferenceTable& values) {
  values = values_;
  return std::nullopt;
}

std::optional<std::string> MemoryPreferenceStorage::Commit(const PreferenceTable& values,
                                                           Extent extent) {
  if (extent == Extent::WholeTable) {
    values_ = values;
  } else {
    // Only adds or overwrites: {b:3} over {a:1, b:2} leaves {a:1, b:3}.
    for (const auto& [key, value] : values) values_.insert_or_assign(key, value);
  }
  return std::nullopt;
}

}  // namespace sevens
