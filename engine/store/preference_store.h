// Player preferences (settings, chosen team, unlocked items): a small typed key-value table that
// game code reads and writes in memory and commits to disk only on Save(). A settings screen can
// be abandoned without a trace, and a crash loses at most what was never saved.
//
// Used from the main thread only.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

struct sqlite3;

namespace sevens {

class PreferenceStore {
 public:
  // The store file inside the data directory.
  static constexpr std::string_view kFileName = "prefs.sqlite";

  // Loads <dataDir>/prefs.sqlite, creating the directory and the file when missing. A damaged or
  // unreadable file is moved aside to prefs.sqlite.broken-<UTC time> (with its -wal and -shm)
  // and the store starts empty. A file held by another process is left alone. Never throws: when
  // no file can be used, the error is logged, the store works in memory and Save() fails.
  static PreferenceStore Open(const std::filesystem::path& dataDir);

  // A store with no file, for tests and throwaway runs: Save() succeeds and keeps nothing.
  static PreferenceStore InMemory();

  PreferenceStore(PreferenceStore&&) noexcept = default;
  PreferenceStore& operator=(PreferenceStore&&) noexcept = default;
  // Unsaved changes are dropped: only Save() writes.
  ~PreferenceStore() = default;

  // A key holds one value of one type; reading it as another type gives the default.
  int GetInt(std::string_view key, int defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = "") const;

  // Setting a key replaces whatever it held, whatever its type.
  void SetInt(std::string_view key, int value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);

  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // Commits the whole table in one transaction. On failure the error is logged with the file's
  // path, nothing on disk changes, and the values stay in memory for the next try.
  bool Save();

 private:
  using Value = std::variant<int, float, std::string>;
  using Table = std::map<std::string, Value, std::less<>>;
  using Connection = std::unique_ptr<sqlite3, int (*)(sqlite3*)>;

  PreferenceStore(std::filesystem::path file, Connection db, Table values);

  template <class T>
  const T* Find(std::string_view key) const;
  void Set(std::string_view key, Value value);

  std::filesystem::path file_;  // empty for an in-memory store
  Connection db_;               // null when in memory or when no file could be used
  Table values_;
  bool dirty_ = false;  // values_ differs from what the file last committed
};

}  // namespace sevens
