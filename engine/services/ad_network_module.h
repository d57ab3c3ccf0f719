// The engine's ad networks as a module: the set given at start, found by name, and delivering its
// events right after input, so an ad that opens covers the screen before the UI routes the
// frame's touches.
#pragma once

#include <memory>
#include <string_view>

#include "engine/core/engine.h"
#include "engine/services/ad_networks.h"

namespace sevens {

class AdNetworkModule : public EngineModule {
 public:
  explicit AdNetworkModule(std::unique_ptr<AdNetworkSet> set) : set_(std::move(set)) {}

  AdNetwork* Find(std::string_view name) { return set_->Find(name); }
  AdNetworkSet& set() { return *set_; }

  void BeginFrame(Engine& engine) override { set_->BeginFrame(engine); }

 private:
  std::unique_ptr<AdNetworkSet> set_;
};

}  // namespace sevens
