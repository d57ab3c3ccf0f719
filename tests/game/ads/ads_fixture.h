// The boot scene's three advertising objects on an engine with the simulated networks, online,
// with every load filling after a tenth of a second unless a test says otherwise, and the log
// captured. Each test sets the networks' profile before the first frame starts the controller.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/services/network_reachability.h"
#include "engine/services/simulated_ad_networks.h"
#include "engine/ui/toast.h"
#include "game/ads/ad_controller.h"
#include "game/ads/ad_manager.h"
#include "game/ads/callbacks_controller.h"
#include "game/ads/social/web_view_controller.h"
#include "tests/game/game_fixture.h"

namespace sevens {

class AdsFixture : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    NetworkReachability::SetOverride(true);
    outcomes.clear();
    networks = SimulatedAdNetworks::Of(*engine);
    for (auto& [name, network] : networks->profile().networks) {
      for (AdFormat f : {AdFormat::Banner, AdFormat::Interstitial, AdFormat::RewardedVideo}) {
        AdFormatProfile& p = network.format(f);
        p.fill = 1;
        p.minLatency = p.maxLatency = 0.1;
        p.length = 3;
        p.viewer = AdViewerAction::Watch;
        p.viewerDelay = 1;
      }
    }
    Engine::BuildScope build(*engine);
    manager = engine->CreateObject("AdManager")->AddComponent<AdManager>();
    // The boot's wait for the first scene is not what these tests look at: no scene opens.
    manager->IsMenuLoaded = true;
    controller = engine->CreateObject("AdController")->AddComponent<AdController>();
    engine->CreateObject("CallbacksController")->AddComponent<CallbacksController>();
    engine->CreateObject(WebViewController::kObjectName)->AddComponent<WebViewController>();
  }
  // Whether that toast has been put on the screen.
  bool Toasted(const std::string& text) {
    const auto& shown = engine->Module<Toasts>()->shown();
    return std::find(shown.begin(), shown.end(), text) != shown.end() ||
           engine->Module<Toasts>()->showing() == text;
  }
  void TearDown() override {
    GameFixture::TearDown();
    NetworkReachability::SetOverride(std::nullopt);
  }

  AdFormatProfile& Profile(std::string_view network, AdFormat f) {
    return networks->profile().network(network).format(f);
  }
  // Every rewarded-video outcome from now on, through the one-shot callback re-armed each time.
  void RecordOutcomes() {
    spy = [this](bool rewarded) {
      outcomes.push_back(rewarded);
      manager->RewardSuccessEvent = spy;
    };
    manager->RewardSuccessEvent = spy;
  }
  // Runs frames until that much game time has passed (a full-screen ad holds it meanwhile).
  void GameSeconds(double s) {
    const double end = engine->time().time + s - 1e-9;
    int guard = 0;
    while (engine->time().time < end && ++guard < 100000) engine->Frame(1.0f / 60);
  }
  // Runs a frame (an asked-for ad opens in it), then frames until no full-screen ad is up.
  void UntilNoAd() {
    engine->Frame(1.0f / 60);
    for (int i = 0; i < 6000 && networks->adOnScreen(); ++i) engine->Frame(1.0f / 60);
  }
  bool Logged(const std::string& text) { return log.Contains(text); }
  int Count(const std::string& text) {
    const auto records = log.sink().Records();
    return static_cast<int>(std::count_if(records.begin(), records.end(), [&](const auto& r) {
      return r.text.find(text) != std::string::npos;
    }));
  }

  ScopedLogCapture log;
  SimulatedAdNetworks* networks = nullptr;
  AdManager* manager = nullptr;
  AdController* controller = nullptr;
  RewardVideoCallback spy;
  std::vector<bool> outcomes;
};

}  // namespace sevens
