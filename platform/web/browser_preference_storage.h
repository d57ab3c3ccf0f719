// The preference store's table in the browser's localStorage, as one JSON document under one key:
// a commit is a single write, so it is kept whole or not at all, at once, without waiting for
// anything. A document that is not ours (damaged, or written by something else) is moved aside
// under "<key>.broken-<UTC time>" and a fresh table started, as the desktop moves a damaged file.
// Where the browser keeps nothing (storage switched off, a full quota) the store's own rules take
// over: it plays on, says so once, and tries again.
#pragma once

#include <string>
#include <string_view>

#include "engine/store/preference_storage.h"

namespace sevens::web {

class BrowserPreferenceStorage : public PreferenceStorage {
 public:
  static constexpr std::string_view kKey = "sevens.prefs";

  explicit BrowserPreferenceStorage(std::string key = std::string(kKey)) : key_(std::move(key)) {}

  std::string where() const override { return "the browser's local storage (" + key_ + ")"; }
  PreferenceOpening Open() override;
  std::optional<std::string> Reread(PreferenceTable& values) override;
  std::optional<std::string> Commit(const PreferenceTable& values, Extent extent) override;
  // The table is worth keeping now: the browser is asked not to clear it.
  void AskToKeep() override;

  // The document a table is kept as, and the table of a document; none for one that is not a
  // table of ours, with what is wrong in `why`.
  static std::string Document(const PreferenceTable& values);
  static std::optional<PreferenceTable> Table(std::string_view document, std::string& why);

 private:
  std::string key_;
};

}  // namespace sevens::web
