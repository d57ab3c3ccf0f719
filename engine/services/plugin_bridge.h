// The bridge to the phone's own plug-in classes: the game calls a named static method of a named
// class with a few arguments, and the plug-in sends messages back to the game by object name and
// method name with one text. On the desktop and headless the classes are stand-ins of ours (see
// web_view_activity.h); nothing here knows the game.
//
//   PluginCallResult r = CallPluginStatic(host.bridge(), "com.example.Plugin", "shareIt", {2});
//   if (!r) Log::Error(r.error);
//
// A message sent back waits in the host's queue and reaches the game at the start of a later
// frame, never inside the call that caused it: the named object's components that registered an
// operation of that name taking one text (or nothing) get it, as a script's `call` would.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/engine.h"

namespace sevens {

using PluginArgument = std::variant<int32_t, std::string>;

// What a call came to: `ok`, or the reason it failed.
struct PluginCallResult {
  bool ok = true;
  std::string error;

  static PluginCallResult Failure(std::string why) { return {false, std::move(why)}; }
  explicit operator bool() const { return ok; }
};

// An open handle on one plug-in class; destroying it releases the handle.
class PluginClass {
 public:
  virtual ~PluginClass() = default;
  virtual PluginCallResult CallStatic(std::string_view method,
                                      const std::vector<PluginArgument>& arguments) = 0;
};

class PluginBridge {
 public:
  virtual ~PluginBridge() = default;
  // A handle on the class, or null with the reason in `error`.
  virtual std::unique_ptr<PluginClass> Open(std::string_view className, std::string& error) = 0;
};

// Opens the class, calls the method and releases the handle, whether or not the call worked;
// a failure of either step comes back to the caller and is logged as a warning.
PluginCallResult CallPluginStatic(PluginBridge& bridge, std::string_view className,
                                  std::string_view method,
                                  const std::vector<PluginArgument>& arguments = {});

// A message from a plug-in to the game: the object's name, the method's name and its one text.
struct PluginMessage {
  std::string objectName;
  std::string methodName;
  std::string text;
};

// The engine's end of the bridge: the plug-in classes of the run and the messages they sent.
class PluginHost : public EngineModule {
 public:
  PluginHost(Engine& engine, std::unique_ptr<PluginBridge> bridge);
  ~PluginHost() override;
  PluginHost(const PluginHost&) = delete;
  PluginHost& operator=(const PluginHost&) = delete;

  PluginBridge& bridge() { return *bridge_; }
  void setBridge(std::unique_ptr<PluginBridge> bridge);

  // Queues a message, as a plug-in does; it is delivered at the start of the next frame.
  void SendMessage(PluginMessage message);
  size_t pendingCount() const { return pending_.size(); }

  // Delivers the messages that were waiting when the frame began.
  void BeginFrame(Engine& engine) override;

  // The host of the most recently made engine that has one, or null.
  static PluginHost* Current();

 private:
  void Deliver(const PluginMessage& message);

  Engine& engine_;
  std::unique_ptr<PluginBridge> bridge_;
  std::deque<PluginMessage> pending_;
  PluginHost* previous_;
};

}  // namespace sevens
