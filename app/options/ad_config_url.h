// --ad-config-url URL, an option of both executables: the address the game fetches its remote ad
// configuration from, in place of the one it was built with, so that a tester can point a build
// at a document of their own and a script at its loopback server ("{server}/..." in sevens-sim).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/engine.h"

namespace sevens::sim {

// Takes "--ad-config-url URL" out of `args` (the last one wins). Nothing when it is absent; an
// empty optional with `error` set when its value is missing or not an http(s) address (or, with
// `loopbackServer`, "{server}/PATH", which the caller expands).
std::optional<std::string> TakeAdConfigUrl(std::vector<std::string>& args, std::string& error,
                                           bool loopbackServer = false);

// Keeps the advertising manager's AllCommonUrl at `url`: set at the start of every frame in which
// it differs, which is before anything created in the previous frame has started.
class AdConfigUrlOverride : public EngineModule {
 public:
  explicit AdConfigUrlOverride(std::string url) : url_(std::move(url)) {}
  void BeginFrame(Engine& engine) override;

 private:
  std::string url_;
  bool warned_ = false;
};

}  // namespace sevens::sim
