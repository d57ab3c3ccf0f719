// Player preferences (settings, chosen team, unlocked items): a small typed key-value table that
// game code reads and writes in memory and commits to its storage only on Save(). A settings
// screen can be abandoned without a trace, and a crash loses at most what was never saved.
//
// Used from the main thread only.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "engine/store/preference_storage.h"

namespace sevens {

class PreferenceStore {
 public:
  // Reads what `storage` holds. A damaged table the storage moved aside leaves the store empty. A
  // table that cannot be written now (a full disk, a read-only file or folder, a lock held by
  // another process) is left untouched: the store keeps what it could read, says once why it
  // cannot save, and saves as soon as the table can be written again. A table that could not
  // even be read (another process holds it locked) is unseen: the store starts empty, and all
  // through the run saves only what the player sets (see SetBy). Never throws.
  static PreferenceStore Open(std::unique_ptr<PreferenceStorage> storage);

  // A store kept in memory, for tests and throwaway runs: Save() succeeds and keeps nothing
  // beyond the store's life.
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

  // Commits the whole table at once, unless nothing changed since the last save: then the
  // storage is not touched. On failure the error is logged once with the table's place, nothing
  // stored changes, and the values stay in memory; later calls try again, at most once every
  // kRetryInterval, and merge this run's changes into what the storage holds by then. A store
  // that started on an unseen table commits only the keys the player set since the last save,
  // into the table as it stands, and keeps its own values in memory.
  bool Save();

  // Asks the storage to keep the table where the platform might otherwise clear it.
  void AskToKeep();

  // Why the table cannot be written at the moment; none while saving works.
  const std::optional<std::string>& problem() const { return problem_; }
  // The run started without reading the table, which another process held.
  bool startedUnseen() const { return unseen_; }

  // The damaged table that the storage moved aside as the store opened, and what was wrong with
  // it; none when it found no damage (or could not move it: then problem() says so).
  using MovedAside = PreferenceOpening::MovedAside;
  const std::optional<MovedAside>& movedAside() const { return movedAside_; }

  static constexpr std::chrono::milliseconds kRetryInterval{1000};

 private:
  using Value = PreferenceValue;
  using Table = PreferenceTable;

  explicit PreferenceStore(std::unique_ptr<PreferenceStorage> storage);

  template <class T>
  const T* Find(std::string_view key) const;
  void Set(std::string_view key, Value value, SetBy by);
  void Touch(std::string_view key);
  // Takes what the storage's opening found, saying in the log what went wrong.
  void Take(PreferenceOpening opening);
  // Readies the storage for commits and merges this run's changes into what it holds.
  bool Connect(std::string& why);
  // This save's commit: the whole table, or the player's keys for a run that started unseen.
  std::optional<std::string> Commit();

  std::unique_ptr<PreferenceStorage> storage_;
  bool connected_ = false;  // the storage takes commits
  Table values_;
  bool dirty_ = false;  // values_ differs from what the storage last committed
  // Keys set or deleted since the last commit, and whether everything was deleted.
  std::set<std::string, std::less<>> changed_;
  bool clearedAll_ = false;
  // Keys whose value since the last commit is the player's choice.
  std::set<std::string, std::less<>> chosen_;
  bool unseen_ = false;  // started without reading the table: saves only what the player chose
  std::optional<std::string> problem_;
  bool damaged_ = false;  // damaged and could not be moved aside: never written into
  std::optional<MovedAside> movedAside_;
  std::chrono::steady_clock::time_point nextTry_;
};

}  // namespace sevens
