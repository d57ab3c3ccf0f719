// Where the preference store keeps its table between runs: a file on the desktop, the browser's
// own storage in a page, memory in a throwaway run. The store above it holds the rules (what is
// saved when, what a run that could not read its table may write, how often a failing save is
// tried again, what the log says); a storage only reads and commits, and says why it cannot.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <variant>

namespace sevens {

// A key holds one value of one type.
using PreferenceValue = std::variant<int, float, std::string>;
using PreferenceTable = std::map<std::string, PreferenceValue, std::less<>>;

// What a storage found as the store opened it.
struct PreferenceOpening {
  enum class State {
    // Read whole (no values for a table never saved), and it can be committed to.
    Ready,
    // The folder that would hold the table cannot be made: `why`.
    NoFolder,
    // There is no table, and none can be made now: `why`.
    NotCreated,
    // Read whole, but it cannot be committed to now: `why`.
    ReadOnly,
    // Another process holds it, so nothing could be read: `why`.
    InUse,
    // It can be neither committed to (`why`) nor read (`detail`).
    Unreadable,
    // Damaged (`why`), and it could not be moved aside (`detail`): never to be written into.
    DamagedInPlace,
  };
  // A damaged table the storage moved out of the way, and what was wrong with it. `state` then
  // says how the fresh table it started in its place fared: Ready or NotCreated.
  struct MovedAside {
    std::string to;
    std::string why;
  };

  State state = State::Ready;
  PreferenceTable values;
  std::string why;
  std::string detail;
  std::optional<MovedAside> movedAside;
};

class PreferenceStorage {
 public:
  // Which keys a commit holds.
  enum class Extent {
    // Every key of the table: what the storage held before is replaced.
    WholeTable,
    // Some keys, written over what the storage holds: the others stay as they are.
    TheseKeys,
  };

  virtual ~PreferenceStorage() = default;

  // The table's place as log lines name it, such as the file's path.
  virtual std::string where() const = 0;

  // Reads the table once, as the store opens. Never throws.
  virtual PreferenceOpening Open() = 0;

  // Readies the table for commits again (after a failed one, or when Open could not) and gives
  // what it holds by now; why not, on failure.
  virtual std::optional<std::string> Reread(PreferenceTable& values) = 0;

  // Commits `values` at once, all of them or none; why not, on failure, after which the storage
  // takes commits again only once it has been reread.
  virtual std::optional<std::string> Commit(const PreferenceTable& values, Extent extent) = 0;

  // Asks, where the platform may clear stored data to make room (a browser), that this table be
  // kept. The game asks once the player has something worth keeping.
  virtual void AskToKeep() {}
};

}  // namespace sevens
