#include "engine/store/preference_store.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "tests/engine/store/fake_preference_storage.h"

namespace sevens {
namespace {

using By = PreferenceStore::SetBy;
using Extent = PreferenceStorage::Extent;
using State = PreferenceOpening::State;
using std::string_literals::operator""s;

PreferenceStore OpenOn(const std::shared_ptr<FakeShelf>& shelf) {
  return PreferenceStore::Open(std::make_unique<FakePreferenceStorage>(shelf));
}

// What the log said, one "[level] text" a line.
std::vector<std::string> Lines(ScopedLogCapture& log) {
  std::vector<std::string> lines;
  for (const LogRecord& record : log.sink().Records())
    lines.push_back("[" + std::string(LogLevelName(record.level)) + "] " + record.text);
  return lines;
}

// Sleeps 50 ms past the store's retry interval. Tests call this between removing an obstacle and
// the Save they expect to succeed, as a save inside the interval may not try the file again.
void WaitForRetry() {
  std::this_thread::sleep_for(PreferenceStore::kRetryInterval + std::chrono::milliseconds(50));
}

TEST(PreferenceStore, ATypedTableThatReachesItsStorageOnlyWhenSaved) {
  auto shelf = std::make_shared<FakeShelf>();
  {
    PreferenceStore store = OpenOn(shelf);
    store.SetInt("volume", 8);
    store.SetFloat("sensitivity", 1.5f);
    store.SetString("team", "Porto");
    store.SetInt("doomed", 1);
    // One value of one type: read as another type, a key gives the default.
    EXPECT_EQ(store.GetFloat("volume", -1.0f), -1.0f);
    EXPECT_EQ(store.GetString("sensitivity", "none"), "none");
    EXPECT_EQ(store.GetInt("team", -1), -1);
    EXPECT_TRUE(shelf->table.empty()) << "written before the save";
    ASSERT_TRUE(store.Save());

    store.SetString("volume", "loud");
    store.DeleteKey("doomed");
    ASSERT_TRUE(store.Save());
    // Gone with the store: never saved.
    store.SetString("team", "Lyon");
    store.SetInt("unsaved", 9);
  }
  EXPECT_EQ(shelf->commits, (std::vector{Extent::WholeTable, Extent::WholeTable}));
  EXPECT_EQ(shelf->table,
            (PreferenceTable{{"sensitivity", 1.5f}, {"team", "Porto"s}, {"volume", "loud"s}}));

  PreferenceStore store = OpenOn(shelf);
  EXPECT_EQ(store.GetString("volume"), "loud");
  EXPECT_EQ(store.GetFloat("sensitivity"), 1.5f);
  EXPECT_FALSE(store.HasKey("doomed"));
  store.DeleteAll();
  ASSERT_TRUE(store.Save());
  EXPECT_TRUE(shelf->table.empty());
}

TEST(PreferenceStore, ASaveWithNothingChangedLeavesTheStorageAlone) {
  auto shelf = std::make_shared<FakeShelf>();
  PreferenceStore store = OpenOn(shelf);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const auto showDialog = [&] {
    store.SetInt("lost", 0);
    store.SetFloat("volume", nan);
    store.SetFloat("zero", 0.0f);
    store.SetString("message", "Sorry!");
  };
  showDialog();
  ASSERT_TRUE(store.Save());
  // A dialog up for a second: every frame writes what the store holds and saves.
  for (int frame = 0; frame < 60; ++frame) {
    showDialog();
    ASSERT_TRUE(store.Save());
  }
  EXPECT_EQ(shelf->calls, 1);

  // Each of these is a change, and one commit.
  for (const auto& change : std::initializer_list<std::function<void()>>{
           [&] { store.SetFloat("zero", -0.0f); },
           [&] { store.SetInt("message", 0); },
           [&] { store.DeleteKey("lost"); },
       }) {
    const int was = shelf->calls;
    change();
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(shelf->calls, was + 1);
  }
}

// Another copy of the game saved while ours could not: once the storage takes commits again,
// ours goes over what it holds by then instead of over what it held at the start.
TEST(PreferenceStore, AFailingSaveIsSaidOnceTriedCalmlyAndMergedWhenItWorks) {
  auto shelf = std::make_shared<FakeShelf>();
  shelf->table = {{"goals", 7}, {"doomed", 1}};
  PreferenceStore store = OpenOn(shelf);
  store.SetInt("goals", 8);
  store.SetString("keeper", "Rui");
  store.DeleteKey("doomed");
  shelf->trouble = "database is locked";
  {
    ScopedLogCapture log;
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(store.problem(), "database is locked");
    // A screen saving on every frame neither fills the log nor asks the storage every time.
    store.SetInt("goals", 9);
    for (int frame = 0; frame < 5; ++frame) EXPECT_FALSE(store.Save());
    EXPECT_EQ(Lines(log), std::vector<std::string>{
                              "[error] cannot save preferences to the shelf: database is locked; "
                              "they will not be saved until it can be written"});
    EXPECT_EQ(shelf->calls, 1);
  }
  EXPECT_EQ(store.GetInt("goals"), 9);
  EXPECT_EQ(store.GetString("keeper"), "Rui");

  shelf->table["cup"] = "group A"s;
  shelf->table["goals"] = 1;
  shelf->trouble.reset();
  WaitForRetry();
  ScopedLogCapture log;
  ASSERT_TRUE(store.Save());
  EXPECT_EQ(Lines(log),
            std::vector<std::string>{"[info] preferences are saved to the shelf again"});
  EXPECT_FALSE(store.problem());
  const PreferenceTable merged = {{"cup", "group A"s}, {"goals", 9}, {"keeper", "Rui"s}};
  EXPECT_EQ(shelf->table, merged);
  EXPECT_EQ(store.GetString("cup"), "group A");
}

// A run that could not read its table at the start worked its values out from nothing: none of
// them may go over what the table holds. What the player chooses does, all through the run.
TEST(PreferenceStore, AStoreThatStartedUnseenCommitsOnlyThePlayersChoices) {
  auto shelf = std::make_shared<FakeShelf>();
  shelf->table = {{"goals", 7}, {"cup", "group A"s}, {"doomed", 1}, {"music", 1}};
  shelf->opening.state = State::InUse;
  shelf->opening.why = "database is locked";
  PreferenceStore store = OpenOn(shelf);
  ASSERT_TRUE(store.startedUnseen());
  EXPECT_FALSE(store.HasKey("goals"));
  // What the run does to each key, and what the table holds for it once saved.
  const struct {
    const char* key;
    std::function<void()> change;
    std::optional<PreferenceValue> stored;
  } keys[] = {
      {"goals", [&] { store.SetInt("goals", 1); }, 7},
      {"cup", [] {}, "group A"s},
      {"doomed",
       [&] {
         store.SetInt("doomed", 2, By::Player);
         store.DeleteKey("doomed");
       },
       1},
      {"music", [&] { store.SetInt("music", 0, By::Player); }, 0},
      {"followed", [&] { store.SetString("followed", "true", By::Player); }, "true"s},
      // The game's value last: the player's choice is gone.
      {"sound",
       [&] {
         store.SetInt("sound", 0, By::Player);
         store.SetInt("sound", 1);
       },
       std::nullopt},
  };
  const auto stored = [&](const char* key) {
    const auto it = shelf->table.find(key);
    return it == shelf->table.end() ? std::nullopt : std::optional(it->second);
  };
  for (const auto& k : keys) k.change();
  ASSERT_TRUE(store.Save());
  EXPECT_EQ(shelf->commits, std::vector{Extent::TheseKeys});
  for (const auto& k : keys) EXPECT_EQ(stored(k.key), k.stored) << k.key;
  EXPECT_EQ(store.GetInt("goals"), 1);
  EXPECT_FALSE(store.HasKey("cup")) << "the run keeps its own view";

  // The game's values alone are no commit at all; the player's, later in the run, are.
  store.SetInt("goals", 2);
  ASSERT_TRUE(store.Save());
  EXPECT_EQ(shelf->commits.size(), 1u);
  store.SetInt("music", 1, By::Player);
  ASSERT_TRUE(store.Save());
  EXPECT_EQ(stored("music"), PreferenceValue(1));
  EXPECT_EQ(stored("goals"), PreferenceValue(7));
}

// What the storage found as the store opened is one line of the log, and the run plays on from it:
// with what could be read, or from nothing; saving at once, later, or never.
TEST(PreferenceStore, EachOpeningIsSaidInALineOfItsOwnAndPlayedOn) {
  const auto moved = [](State state, std::string why = {}) {
    PreferenceOpening opening;
    opening.state = state;
    opening.why = std::move(why);
    opening.movedAside = PreferenceOpening::MovedAside{"the shelf.broken", "not a store"};
    return opening;
  };
  const auto found = [](State state, std::string why = {}, std::string detail = {}) {
    PreferenceOpening opening;
    opening.state = state;
    opening.why = std::move(why);
    opening.detail = std::move(detail);
    return opening;
  };
  const struct {
    PreferenceOpening opening;
    std::vector<std::string> lines;
    bool read;
    std::optional<std::string> problem;
    bool unseen;
    bool saves;
  } cases[] = {
      {found(State::Ready), {"[info] loaded 1 preferences from the shelf"}, true, {}, false, true},
      {found(State::NoFolder, "cannot create the data directory /d: Not a directory"),
       {"[error] cannot create the data directory /d: Not a directory; preferences will not be "
        "saved"},
       false,
       "cannot create the data directory /d: Not a directory",
       false,
       true},
      {found(State::NotCreated, "unable to open database file"),
       {"[error] cannot create preference store the shelf: unable to open database file; "
        "preferences will not be saved until it can be created"},
       false,
       "unable to open database file",
       false,
       true},
      {found(State::ReadOnly, "the file is not writable"),
       {"[error] preference store the shelf cannot be written (the file is not writable); playing "
        "with the 1 preferences read from it, and changes will not be saved until it can be"},
       true,
       "the file is not writable",
       false,
       true},
      {found(State::InUse, "database is locked"),
       {"[error] preference store the shelf is in use by another process (database is locked); "
        "starting with default preferences, which will not be saved: once it is free, only the "
        "settings the player changes are"},
       false,
       "in use by another process (database is locked)",
       true,
       true},
      {found(State::Unreadable, "disk I/O error", "unable to open database file"),
       {"[error] preference store the shelf can be neither written (disk I/O error) nor read "
        "(unable to open database file); starting with default preferences, which will not be "
        "saved: once it can be, only the settings the player changes are"},
       false,
       "disk I/O error",
       true,
       true},
      {found(State::DamagedInPlace, "file is not a database", "Permission denied"),
       {"[error] preference store the shelf: the file is damaged (file is not a database) and "
        "cannot be moved aside (Permission denied); preferences will not be saved"},
       false,
       "the file is damaged (file is not a database) and cannot be moved aside (Permission "
       "denied)",
       false,
       false},
      {moved(State::Ready),
       {"[error] preference store the shelf is damaged (not a store); moved it to the "
        "shelf.broken and starting with default preferences"},
       false,
       {},
       false,
       true},
      {moved(State::NotCreated, "unable to open database file"),
       {"[error] preference store the shelf is damaged (not a store); moved it to the "
        "shelf.broken and starting with default preferences",
        "[error] cannot create preference store the shelf: unable to open database file; "
        "preferences will not be saved until it can be created"},
       false,
       "unable to open database file",
       false,
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lines.back());
    auto shelf = std::make_shared<FakeShelf>();
    shelf->table = {{"goals", 7}};
    shelf->opening = c.opening;
    ScopedLogCapture log;
    PreferenceStore store = OpenOn(shelf);
    EXPECT_EQ(Lines(log), c.lines);
    EXPECT_EQ(store.GetInt("goals"), c.read ? 7 : 0);
    EXPECT_EQ(store.problem(), c.problem);
    EXPECT_EQ(store.startedUnseen(), c.unseen);
    EXPECT_EQ(store.movedAside().has_value(), c.opening.movedAside.has_value());
    if (store.movedAside()) {
      EXPECT_EQ(store.movedAside()->to, "the shelf.broken");
    }

    store.SetInt("after", 1, By::Player);
    EXPECT_EQ(store.Save(), c.saves);
    EXPECT_EQ(shelf->table.contains("after"), c.saves);
    // A damaged table that stayed where it was is never read or written again.
    if (!c.saves) {
      EXPECT_EQ(shelf->calls, 0);
    }
    EXPECT_EQ(Lines(log).size(), c.lines.size() + (c.problem && c.saves ? 1 : 0));
  }
}

TEST(PreferenceStore, AStoreInMemorySavesWithoutAWord) {
  ScopedLogCapture log;
  PreferenceStore store = PreferenceStore::InMemory();
  store.SetInt("SessionCount", 3);
  EXPECT_TRUE(store.Save());
  EXPECT_EQ(store.GetInt("SessionCount"), 3);
  EXPECT_FALSE(store.problem());
  EXPECT_TRUE(log.sink().Records().empty());
}

}  // namespace
}  // namespace sevens
