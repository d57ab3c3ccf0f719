// The preference store on its SQLite file in a data directory, as both executables open it.
#pragma once

#include <filesystem>
#include <memory>

#include "engine/store/preference_store.h"
#include "platform/native/sqlite/sqlite_preference_storage.h"

namespace sevens {

inline PreferenceStore OpenStore(const std::filesystem::path& dataDir) {
  return PreferenceStore::Open(std::make_unique<SqlitePreferenceStorage>(dataDir));
}

}  // namespace sevens
