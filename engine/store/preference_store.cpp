#include "engine/store/preference_store.h"

#include <cstring>
#include <utility>

#include "engine/core/log.h"
#include "engine/store/memory_preference_storage.h"

namespace sevens {
namespace {

bool SameValue(const PreferenceValue& a, const PreferenceValue& b) {
  if (a.index() != b.index()) return false;
  // Bit for bit, so -0.0 replaces 0.0 and a NaN is the NaN it was.
  if (const float* f = std::get_if<float>(&a))
    return std::memcmp(f, &std::get<float>(b), sizeof *f) == 0;
  return a == b;
}

}  // namespace

PreferenceStore::PreferenceStore(std::unique_ptr<PreferenceStorage> storage)
    : storage_(std::move(storage)) {}

PreferenceStore PreferenceStore::InMemory() {
  PreferenceStore store(std::make_unique<MemoryPreferenceStorage>());
  store.connected_ = true;
  return store;
}

PreferenceStore PreferenceStore::Open(std::unique_ptr<PreferenceStorage> storage) {
  PreferenceStore store(std::move(storage));
  store.Take(store.storage_->Open());
  return store;
}

void PreferenceStore::Take(PreferenceOpening opening) {
  using State = PreferenceOpening::State;
  const std::string where = storage_->where();
  const std::string& why = opening.why;
  movedAside_ = std::move(opening.movedAside);
  if (movedAside_) {
    Log::Error("preference store " + where + " is damaged (" + movedAside_->why +
               "); moved it to " + movedAside_->to + " and starting with default preferences");
  }
  switch (opening.state) {
    case State::Ready:
      if (!movedAside_) {
        Log::Info("loaded " + std::to_string(opening.values.size()) + " preferences from " + where);
      }
      values_ = std::move(opening.values);
      connected_ = true;
      return;
    case State::NoFolder:
      Log::Error(why + "; preferences will not be saved");
      problem_ = why;
      return;
    case State::NotCreated:
      Log::Error("cannot create preference store " + where + ": " + why +
                 "; preferences will not be saved until it can be created");
      problem_ = why;
      return;
    case State::ReadOnly:
      // The table is left as it is; the store plays on with what it could read and saves once
      // the table can be written again.
      Log::Error("preference store " + where + " cannot be written (" + why +
                 "); playing with the " + std::to_string(opening.values.size()) +
                 " preferences read from it, and changes will not be saved until it can be");
      values_ = std::move(opening.values);
      problem_ = why;
      return;
    // Started without seeing what the table holds: the values the game works out from the empty
    // store (a cup drawn afresh, a first launch's schedule) are no match for the table's own.
    case State::InUse:
      problem_ = "in use by another process (" + why + ")";
      Log::Error("preference store " + where + " is " + *problem_ +
                 "; starting with default preferences, which will not be saved: once it is free, "
                 "only the settings the player changes are");
      unseen_ = true;
      return;
    case State::Unreadable:
      Log::Error("preference store " + where + " can be neither written (" + why + ") nor read (" +
                 opening.detail +
                 "); starting with default preferences, which will not be saved: once it can be, "
                 "only the settings the player changes are");
      problem_ = why;
      unseen_ = true;
      return;
    case State::DamagedInPlace:
      problem_ =
          "the file is damaged (" + why + ") and cannot be moved aside (" + opening.detail + ")";
      Log::Error("preference store " + where + ": " + *problem_ +
                 "; preferences will not be saved");
      damaged_ = true;
      return;
  }
}

template <class T>
const T* PreferenceStore::Find(std::string_view key) const {
  const auto it = values_.find(key);
  return it == values_.end() ? nullptr : std::get_if<T>(&it->second);
}

int PreferenceStore::GetInt(std::string_view key, int defaultValue) const {
  const int* value = Find<int>(key);
  return value ? *value : defaultValue;
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
  const float* value = Find<float>(key);
  return value ? *value : defaultValue;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
  const std::string* value = Find<std::string>(key);
  return value ? *value : std::string(defaultValue);
}

void PreferenceStore::Set(std::string_view key, Value value, SetBy by) {
  const auto it = values_.find(key);
  if (it == values_.end()) {
    values_.emplace(std::string(key), std::move(value));
  } else if (SameValue(it->second, value)) {
    // Screens write what they show on every frame; only a real change is worth a save.
    return;
  } else {
    it->second = std::move(value);
  }
  Touch(key);
  if (by == SetBy::Player) {
    chosen_.emplace(key);
  } else if (const auto mine = chosen_.find(key); mine != chosen_.end()) {
    chosen_.erase(mine);
  }
}

void PreferenceStore::Touch(std::string_view key) {
  changed_.emplace(key);
  dirty_ = true;
}

void PreferenceStore::SetInt(std::string_view key, int value, SetBy by) { Set(key, value, by); }
void PreferenceStore::SetFloat(std::string_view key, float value, SetBy by) { Set(key, value, by); }
void PreferenceStore::SetString(std::string_view key, std::string_view value, SetBy by) {
  Set(key, std::string(value), by);
}

bool PreferenceStore::HasKey(std::string_view key) const {
  return values_.find(key) != values_.end();
}

void PreferenceStore::DeleteKey(std::string_view key) {
  const auto it = values_.find(key);
  if (it == values_.end()) return;
  values_.erase(it);
  Touch(key);
  if (const auto mine = chosen_.find(key); mine != chosen_.end()) chosen_.erase(mine);
}

void PreferenceStore::DeleteAll() {
  if (values_.empty()) return;
  values_.clear();
  changed_.clear();
  chosen_.clear();
  clearedAll_ = true;
  dirty_ = true;
}

bool PreferenceStore::Connect(std::string& why) {
  if (damaged_) {
    why = *problem_;
    return false;
  }
  Table stored;
  if (std::optional<std::string> failure = storage_->Reread(stored)) {
    why = *failure;
    return false;
  }
  connected_ = true;
  // What the storage holds now, with this run's own changes on top: it may hold saves this run
  // could not read when it started (another copy of the game held it, or the disk failed). A run
  // that never saw the table keeps its own view and writes only the player's choices.
  if (!unseen_ && !clearedAll_) {
    for (const std::string& key : changed_) {
      const auto mine = values_.find(key);
      if (mine == values_.end()) {
        stored.erase(key);
      } else {
        stored.insert_or_assign(key, mine->second);
      }
    }
    values_ = std::move(stored);
  }
  return true;
}

std::optional<std::string> PreferenceStore::Commit() {
  if (!unseen_) return storage_->Commit(values_, PreferenceStorage::Extent::WholeTable);
  Table chosen;
  for (const std::string& key : chosen_) {
    if (const auto value = values_.find(key); value != values_.end()) chosen.insert(*value);
  }
  if (chosen.empty()) return std::nullopt;
  return storage_->Commit(chosen, PreferenceStorage::Extent::TheseKeys);
}

void PreferenceStore::AskToKeep() {
  if (storage_) storage_->AskToKeep();
}

bool PreferenceStore::Save() {
  if (!dirty_) return true;
  const auto now = std::chrono::steady_clock::now();
  // Failing saves are retried at a calm pace: screens save on every frame, and each try may wait
  // out another process's lock.
  if (problem_ && now < nextTry_) return false;
  std::string why;
  bool saved = connected_ || Connect(why);
  if (saved) {
    if (std::optional<std::string> failure = Commit()) {
      why = *failure;
      saved = false;
    }
  }
  if (!saved) {
    // The next try readies the storage afresh: after a failed write (a full disk, a file made
    // read-only) that is the surest way to see it as it is.
    connected_ = false;
    nextTry_ = now + kRetryInterval;
    if (!problem_) {
      Log::Error("cannot save preferences to " + storage_->where() + ": " + why +
                 "; they will not be saved until it can be written");
    }
    problem_ = why;
    return false;
  }
  if (problem_) Log::Info("preferences are saved to " + storage_->where() + " again");
  problem_.reset();
  changed_.clear();
  chosen_.clear();
  clearedAll_ = false;
  dirty_ = false;
  return true;
}

}  // namespace sevens
