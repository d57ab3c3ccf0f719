// Scenario scripts: plain-text scripts that drive the real scenes headless at a fixed frame rate,
// put the world into a state and check what follows. The script language is documented in
// docs/scenarios.md; this header is the runner's API. Its parts are in app/sim/scenario/: the
// words of a script (script.h), what its names stand for (names.h), the table of its commands
// (commands.h) and the state a run's commands share (script_run.h).
#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/reflect.h"

namespace sevens::sim {

class LoopbackServer;

// What a script's names reach through the host that set up the game: the engine, rigid bodies,
// clips, and the services it holds. A page's test hook reads the game through the same names.
class NamedWorld {
 public:
  virtual ~NamedWorld() = default;
  virtual Engine& engine() = 0;
  virtual bool SetVelocity(GameObject& object, Vec3 velocity, std::string& error) = 0;
  virtual std::optional<Vec3> Velocity(GameObject& object) = 0;
  virtual std::optional<bool> IsClipPlaying(GameObject& object, std::string_view clip) = 0;
  // "Audio.listenerVolume", "Audio.playing.SOURCE", "Prefs.int.KEY", "Prefs.string.KEY",
  // "Server.url", "Server.requests", "Server.requests./PATH"; nullopt with `error` set when the
  // path names nothing.
  virtual std::optional<Value> ReadService(std::string_view path, std::string& error) = 0;
};

// What a scenario needs from the engine's modules; the host that sets up the game implements it.
class ScenarioWorld : public NamedWorld {
 public:
  // Reseeds every random generator of the game.
  virtual void Seed(uint64_t seed) = 0;
  // Starts the game as a launch does: loads the scene with build index 0.
  virtual void Boot() = 0;
  virtual bool InjectTouch(int finger, std::string_view phase, Vec2 position, int taps,
                           std::string& error) = 0;
  virtual bool InjectKey(std::string_view key, bool down, std::string& error) = 0;
  virtual void SetScreenSize(int width, int height) = 0;
  // Moves an object and its rigid body, keeping its velocity.
  virtual void Teleport(GameObject& object, Vec3 position) = 0;
  virtual bool PrefsSetInt(const std::string& key, int64_t value) = 0;
  virtual bool PrefsSetString(const std::string& key, const std::string& value) = 0;
  virtual bool PrefsClear() = 0;
  // The run's loopback server (`serve`, `{server}`, `Server.requests`), started on first use;
  // the game's requests to it arrive after the latency its paths are served with.
  virtual LoopbackServer& Server() = 0;
  // Makes the loopback server speak HTTPS, with a certificate made now that the game's requests
  // trust; false with `error` set once the server has started.
  virtual bool ServeHttps(std::string& error) = 0;
};

struct ScenarioOptions {
  std::string fileName;
  std::optional<std::string> tracePath;
  // A script that would run more frames than this stops there as a bad script (0: no limit).
  // Fuzzing sets one, so that a script that merely runs long is told from a runner that hangs.
  int64_t frameLimit = 0;
};

struct ScenarioResult {
  int passed = 0;
  int failed = 0;
  bool scriptError = false;
  // 0 when every expect held, 1 when one failed, 2 when the script is bad.
  int ExitCode() const { return scriptError ? 2 : (failed > 0 ? 1 : 0); }
};

// Plays one script against the world, printing failures and the closing summary to `out`.
ScenarioResult RunScenario(ScenarioWorld& world, const std::string& text,
                           const ScenarioOptions& options, std::ostream& out);

}  // namespace sevens::sim
