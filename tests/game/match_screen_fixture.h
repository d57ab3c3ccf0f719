// The match screen as the match scene holds it, for the tests of its components (game/match) and
// of how the scene builds it (game/scenes).
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/runtime/runtime.h"
#include "engine/ui/ui_system.h"
#include "game/ads/ad_controller.h"
#include "game/ads/ad_manager.h"
#include "game/control/player.h"
#include "game/control/player_position.h"
#include "game/match/audio_manager.h"
#include "game/match/game_manager.h"
#include "game/match/game_ui_handler.h"
#include "game/match/init_game.h"
#include "game/match/match_displays.h"
#include "game/match/match_screen_types.h"
#include "game/match/pause_controller.h"
#include "game/scenes/match_screen.h"

namespace sevens {

// An engine whose scenes are the match screen ("MatchScene", and "FinalCeleberation" to try the
// menu buttons there) and empty stand-ins for the screens a match leads to.
class MatchScreenTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1 / 60.f;

  void SetUp() override {
    GameManager::ResetForTesting();
    InitGame::halfComplete = false;
    InitGame::matchcomplete = false;
    InitGame::Instance = nullptr;
    Player::noControls = false;
    PauseController::isPaused = false;
    PauseController::Instance = nullptr;
    GameUIHandler::Instance = nullptr;
    PlayerPosition::PlayerTurn = true;
    PlayerPosition::FirstPassClick = false;
    AudioManager::au = nullptr;
    AudioManager::isSFXOn = true;
    AdManager::instance = nullptr;
    AdController::instance = nullptr;

    InstallEngineModules(e, RuntimeOptions{});
    RegisterMatchScreenTypes(e.types());
    for (const char* name : {"MatchScene", "FinalCeleberation"}) {
      e.RegisterScene(name, [this](Engine& engine) {
        screen = BuildMatchScreen(engine, *engine.CreateObject("Main Camera"));
      });
    }
    for (const char* name : {"MainMenu", "MatchesScene", "KickOffScene"}) {
      e.RegisterScene(name, [](Engine&) {});
    }
    // The boot scene's banner controller, which outlives every scene.
    GameObject* ads = e.CreateObject("Ads");
    ads->AddComponent<AdController>();
    e.DontDestroyOnLoad(ads);
    record = GameManager::SharedObject();
  }

  void Open(const char* scene = "MatchScene") {
    e.LoadSceneImmediately(scene);
    e.Frame(kFrame);
  }
  // Unscaled seconds, as a person waits.
  void Play(double seconds) {
    const double end = e.time().unscaledTime + seconds - 1e-9;
    while (e.time().unscaledTime < end) e.Frame(kFrame);
  }

  GameObject& Object(const char* name) { return *e.FindIncludingInactive(name); }
  UiButton& Button(const char* name) { return *Object(name).GetComponent<UiButton>(); }
  const std::string& Text(const char* name) { return Object(name).GetComponent<UiText>()->text; }
  float LocalX(const char* name) { return Object(name).GetComponent<UiRect>()->anchoredPosition.x; }
  Rect OnScreen(const char* name) {
    return e.Module<UiSystem>()->ScreenRect(Object(name).GetComponent<UiRect>());
  }
  // A finger tap on the middle of what is drawn there.
  void Tap(const char* name) {
    const Rect r = OnScreen(name);
    const Vec2 at{r.x + r.width / 2, r.y + r.height / 2};
    e.Module<Input>()->InjectTouch(0, TouchPhase::Began, at);
    e.Frame(kFrame);
    e.Module<Input>()->InjectTouch(0, TouchPhase::Ended, at);
    e.Frame(kFrame);
  }
  bool PanelUp() { return Object("PausePanel").activeSelf(); }
  // A full-time result text of its own, on the record's current goals.
  UiText& AddResult(bool ours, bool theirs) {
    Engine::BuildScope build(e);
    GameObject* o = e.CreateObject("Result");
    auto* text = o->AddComponent<UiText>();
    auto* result = o->AddComponent<MatchResult>();
    result->ourTeamScore = ours;
    result->opponentTeamScore = theirs;
    return *text;
  }
  float Volume() { return e.Module<AudioSystem>()->listenerVolume(); }

  Engine e;
  MatchScreen screen;
  GameManager* record = nullptr;
};

}  // namespace sevens
