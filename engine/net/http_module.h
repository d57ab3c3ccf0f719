// The HTTP client as an engine module: results are pumped at the start of every frame, so a
// routine waiting with WaitUntil([&] { return request.IsDone(); }) wakes in that frame. The
// client is made with the first request, so runs that never download pay nothing.
#pragma once

#include <memory>

#include "engine/core/engine.h"
#include "engine/net/http_client.h"

namespace sevens {

class HttpModule : public EngineModule {
 public:
  // Without a transport every request fails with "HTTP is unavailable".
  explicit HttpModule(std::unique_ptr<HttpTransport> transport, HttpSettings settings = {})
      : settings_(std::move(settings)), transport_(std::move(transport)) {}

  HttpClient& client() {
    if (!client_) {
      client_ = std::make_unique<HttpClient>(std::move(transport_), settings_);
      if (latency_) client_->SetPacing(latency_);
      client_->Pump(now_);
    }
    return *client_;
  }

  // For the requests made from now on.
  void SetSettings(const HttpSettings& settings) {
    settings_ = settings;
    if (client_) client_->SetSettings(settings);
  }
  const HttpSettings& settings() const { return settings_; }

  // Headless runs deliver each response at a frame fixed by unscaled game time (see
  // HttpClient::SetPacing). Set it before the first request.
  void SetPacing(HttpLatency latency) {
    latency_ = std::move(latency);
    if (client_) client_->SetPacing(latency_);
  }

  void BeginFrame(Engine& engine) override {
    now_ = engine.time().unscaledTime;
    if (client_) client_->Pump(now_);
  }

 private:
  HttpSettings settings_;
  // The platform's, until the client takes it.
  std::unique_ptr<HttpTransport> transport_;
  HttpLatency latency_;
  double now_ = 0;
  std::unique_ptr<HttpClient> client_;
};

}  // namespace sevens
