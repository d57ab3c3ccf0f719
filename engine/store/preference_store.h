// Player preferences (settings, chosen team, unlocked items): a small typed key-value table that
// game code reads and writes in memory and commits to disk only on Save(). A settings screen can
// be abandoned without a trace, and a crash loses at most what was never saved.
//
// Used from the main thread only.
#pragma once

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>

struct sqlite3;

namespace sevens {

class PreferenceStore {
 public:
  // The store file inside the data directory.
  static constexpr std::string_view kFileName = "prefs.sqlite";

  // Loads <dataDir>/prefs.sqlite, creating the directory and the file when missing. A damaged
  // file (not a database, failing its integrity check, or not a store of ours) is moved aside to
  // prefs.sqlite.broken-<UTC time> (with its -wal, -shm and -journal) and the store starts empty. A
  // healthy file that cannot be written now (a full disk, a read-only file or folder, a lock held
  // by another process) is left untouched: the store keeps what it could read, says once why it
  // cannot save, and saves as soon as the file can be written again. A file that could not even
  // be read (another process holds it locked) is unseen: the store starts empty, and all through
  // the run saves only what the player sets (see SetBy). Never throws.
  static PreferenceStore Open(const std::filesystem::path& dataDir);

  // Copies the store file of `fromDir`, as it stands on disk, to a fresh file in `toDir` (made if
  // missing, an older copy there replaced): a snapshot with its log folded in, or, for a file
  // SQLite cannot read as it stands (a set-up cut short, damage), its bytes and those of its log
  // and journal. With no file in `fromDir` the copy is an empty folder. The reason on failure.
  static std::optional<std::string> CopyFile(const std::filesystem::path& fromDir,
                                             const std::filesystem::path& toDir);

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

  // Who chose a value: the game, working it out from what it read (a count, a drawn cup, a
  // schedule), or the player (a switch, a setting, an action taken). A run that started on an
  // unseen file worked its values out from an empty store and writes none of them over the file;
  // the player's choices it does write.
  enum class SetBy { Game, Player };

  // Setting a key replaces whatever it held, whatever its type.
  void SetInt(std::string_view key, int value, SetBy by = SetBy::Game);
  void SetFloat(std::string_view key, float value, SetBy by = SetBy::Game);
  void SetString(std::string_view key, std::string_view value, SetBy by = SetBy::Game);

  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // Commits the whole table in one transaction, unless nothing changed since the last save: then
  // the disk is not touched. On failure the error is logged once with the file's path, nothing on
  // disk changes, and the values stay in memory; later calls try again, at most once every
  // kRetryInterval, and merge this run's changes into what the file holds by then. A store that
  // started on an unseen file commits only the keys the player set since the last save, into the
  // file as it stands, and keeps its own values in memory.
  bool Save();

  // Why the file cannot be written at the moment; none while saving works (and for a store with
  // no file).
  const std::optional<std::string>& problem() const { return problem_; }
  // The run started without reading the file, which another process held.
  bool startedUnseen() const { return unseen_; }

  // The damaged file that Open moved aside, and what was wrong with it; none when Open found no
  // damage (or could not move it: then problem() says so).
  struct MovedAside {
    std::filesystem::path to;
    std::string why;
  };
  const std::optional<MovedAside>& movedAside() const { return movedAside_; }

  static constexpr std::chrono::milliseconds kRetryInterval{1000};

 private:
  using Value = std::variant<int, float, std::string>;
  using Table = std::map<std::string, Value, std::less<>>;
  using Connection = std::unique_ptr<sqlite3, int (*)(sqlite3*)>;

  PreferenceStore(std::filesystem::path file, Connection db, Table values);

  template <class T>
  const T* Find(std::string_view key) const;
  void Set(std::string_view key, Value value, SetBy by);
  void Touch(std::string_view key);
  // Opens the file for writing and merges this run's changes into what it holds.
  bool Connect(std::string& why);

  std::filesystem::path file_;  // empty for an in-memory store
  Connection db_;               // null when in memory or when no file could be used
  Table values_;
  bool dirty_ = false;  // values_ differs from what the file last committed
  // Keys set or deleted since the last commit, and whether everything was deleted.
  std::set<std::string, std::less<>> changed_;
  bool clearedAll_ = false;
  // Keys whose value since the last commit is the player's choice.
  std::set<std::string, std::less<>> chosen_;
  bool unseen_ = false;  // started without reading the file: saves only what the player chose
  std::optional<std::string> problem_;
  bool damaged_ = false;  // damaged and could not be moved aside: never written into
  std::optional<MovedAside> movedAside_;
  std::chrono::steady_clock::time_point nextTry_;
};

}  // namespace sevens
