// A preference storage whose table and troubles the test holds: like a file, it outlives the
// stores opened on it, and it counts what the store asked of it.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/store/preference_storage.h"

namespace sevens {

struct FakeShelf {
  PreferenceTable table;
  // What the next opening reports besides the table, which it reads as it stands when Ready or
  // ReadOnly (and nothing moved aside).
  PreferenceOpening opening;
  // While set, every reread and commit fails with it.
  std::optional<std::string> trouble;
  // How often the store asked for either, whatever came of it.
  int calls = 0;
  std::vector<PreferenceStorage::Extent> commits;  // the extent of each commit that went through
};

class FakePreferenceStorage : public PreferenceStorage {
 public:
  explicit FakePreferenceStorage(std::shared_ptr<FakeShelf> shelf) : shelf_(std::move(shelf)) {}

  std::string where() const override { return "the shelf"; }

  PreferenceOpening Open() override {
    PreferenceOpening opening = shelf_->opening;
    using State = PreferenceOpening::State;
    if ((opening.state == State::Ready || opening.state == State::ReadOnly) &&
        !opening.movedAside) {
      opening.values = shelf_->table;
    }
    return opening;
  }

  std::optional<std::string> Reread(PreferenceTable& values) override {
    ++shelf_->calls;
    if (shelf_->trouble) return shelf_->trouble;
    values = shelf_->table;
    return std::nullopt;
  }

  std::optional<std::string> Commit(const PreferenceTable& values, Extent extent) override {
    ++shelf_->calls;
    if (shelf_->trouble) return shelf_->trouble;
    if (extent == Extent::WholeTable) shelf_->table.clear();
    for (const auto& [key, value] : values) shelf_->table.insert_or_assign(key, value);
    shelf_->commits.push_back(extent);
    return std::nullopt;
  }

 private:
  std::shared_ptr<FakeShelf> shelf_;
};

}  // namespace sevens
