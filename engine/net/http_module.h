// The HTTP client as an engine module: results are pumped at the start of every frame, so a
// routine waiting with WaitUntil([&] { return request.IsDone(); }) wakes in that frame. The
// worker thread starts with the first request, so runs that never download pay nothing.
#pragma once

#include <memory>

#include "engine/core/engine.h"
#include "engine/net/http_client.h"

namespace sevens {

class HttpModule : public EngineModule {
 public:
  explicit HttpModule(HttpSettings settings = {}) : settings_(settings) {}

  HttpClient& client() {
    if (!client_) client_ = std::make_unique<HttpClient>(settings_);
    return *client_;
  }

  void BeginFrame(Engine&) override {
    if (client_) client_->Pump();
  }

 private:
  HttpSettings settings_;
  std::unique_ptr<HttpClient> client_;
};

}  // namespace sevens
