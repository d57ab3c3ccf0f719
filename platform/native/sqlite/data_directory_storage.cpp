/*
 * Sets the options' data directory and both stores from one path.
 */
#include "platform/native/sqlite/data_directory_storage.h"

#include "platform/native/sqlite/sqlite_preference_storage.h"
#include "platform/native/sqlite/sqlite_reminder_storage.h"

namespace sevens {

void UseDataDirectory(RuntimeOptions& options, const std::filesystem::path& dataDir) {
  options.dataDir = dataDir;
  // Constructing this only works out the file's path; its Open() creates the folder and the file.
  options.preferenceStorage = std::make_unique<SqlitePreferenceStorage>(dataDir);
  options.reminderStorage = std::make_unique<SqliteReminderStorage>(dataDir);
}

}  // namespace sevens
