// The preference store's table in an SQLite file, prefs.sqlite in the data directory: one
// transaction per commit in WAL mode with full syncs, so a kill or a power loss keeps every
// completed save; an integrity check at every start; a damaged file moved aside to
// prefs.sqlite.broken-<UTC time> (with its -wal, -shm and -journal) and a fresh one made.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/store/preference_storage.h"

struct sqlite3;

namespace sevens {

class SqlitePreferenceStorage : public PreferenceStorage {
 public:
  // The store file inside the data directory.
  static constexpr std::string_view kFileName = "prefs.sqlite";

  // The file is opened only by Open, which makes the directory and the file when missing.
  explicit SqlitePreferenceStorage(const std::filesystem::path& dataDir);

  // Copies the store file of `fromDir`, as it stands on disk, to a fresh file in `toDir` (made if
  // missing, an older copy there replaced): a snapshot with its log folded in, or, for a file
  // SQLite cannot read as it stands (a set-up cut short, damage), its bytes and those of its log
  // and journal. With no file in `fromDir` the copy is an empty folder. The reason on failure.
  static std::optional<std::string> CopyFile(const std::filesystem::path& fromDir,
                                             const std::filesystem::path& toDir);

  std::string where() const override { return file_.string(); }
  PreferenceOpening Open() override;
  std::optional<std::string> Reread(PreferenceTable& values) override;
  std::optional<std::string> Commit(const PreferenceTable& values, Extent extent) override;

 private:
  std::filesystem::path dir_;
  std::filesystem::path file_;
  // Open while the file takes commits.
  std::unique_ptr<sqlite3, int (*)(sqlite3*)> db_;
};

}  // namespace sevens
