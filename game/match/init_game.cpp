#include "game/match/init_game.h"

#include <string>

#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/services/push_module.h"
#include "engine/store/preferences.h"
#include "game/ads/ad_controller.h"
#include "game/ads/facade/ads_manager.h"
#include "game/control/player.h"
#include "game/match/audio_manager.h"
#include "game/match/game_manager.h"
#include "game/match/goal_triggers.h"
#include "game/match/sound_bank.h"

namespace sevens {

bool InitGame::halfComplete = false;
bool InitGame::matchcomplete = false;
InitGame* InitGame::Instance = nullptr;
void (*InitGame::cupResultStep)() = nullptr;

void InitGame::Awake() {
  DefineStep("brisaAds", [this] { brisaAds(); });
  Instance = this;
  halfComplete = false;
  matchcomplete = false;
  Player::noControls = false;
  AudioManager::PlayAudienceSound();
  if (halfTimeDialog) halfTimeDialog->SetActive(false);
  if (matchEndDialog) matchEndDialog->SetActive(false);
  matchTimeStep = quickHalf ? 0.0025 : 0.1;
  GameManager* record = GameManager::SharedObject();
  record->GameTime = 0;
  record->IsGameReady = false;
  // A set piece still waiting when the last half ended went with it. A user's corner waits at
  // the whistle like a user's throw-in: kept, it sent the user's side back to the corner flag in
  // the new scene, where the computer never kicked off and the user's kick-off pass found no one
  // by the ball.
  record->OpponentMadeFoul = false;
  record->PlayerMadeFoul = false;
  record->OpponentGotCornerKick = false;
  record->PlayerGotCornerKick = false;
  float yaw = 180;
  if (record->IsFirstHalf) {
    record->playerTeamGoals = 0;
    record->opponentTeamGoals = 0;
    yaw = 0;
  }
  transform().setPosition(kViewPosition);
  transform().setEulerAngles({kViewPitch, yaw, 0});
  startTime = lasTime = engine().time().time;
  record->GameTime = 0;
  AudioManager::StopBackgroundMusic();
}

void InitGame::Start() {
  if (AdController::instance) AdController::instance->bannerhide();
}

void InitGame::OnDestroy() {
  AudioManager::StopAudienceSound();
  // Another clock's Awake may already have claimed Instance, and clearing it then would lose the
  // live one.
  if (Instance == this) Instance = nullptr;
}

void InitGame::Update() {
  GameManager* record = GameManager::SharedObject();
  const double now = engine().time().time;
  // Frame times add up with rounding; a tick due on this frame must not slip to the next.
  if (now - lasTime + 1e-9 >= matchTimeStep && record->IsGameReady) {
    record->GameTime += 1;
    // Restarting from now drops any overshoot: with 0.04 s frames, a 0.1 s step ticks every 0.12
    // s. A long stoppage likewise yields one tick on resuming, not a burst.
    lasTime = now;
  }
  // With MatchTime 15 the half ends when GameTime reaches 901, as 900 is not yet past the limit.
  if (MatchTime * 60 < record->GameTime && !record->OneGoalMatch) EndOfHalf();
}

void InitGame::FreezePlay() {
  Player::noControls = true;
  GameManager::SharedObject()->IsGameReady = false;
}

void InitGame::RaiseDialog(GameObject& dialog) {
  // Tested before SetActive below, or the dialog would already be active and the sound would never
  // play.
  if (!dialog.activeSelf() && timeOverSound) {
    engine().Module<AudioSystem>()->PlayClipAtPoint(timeOverSound, transform().position(),
                                                    kWhistleVolume);
  }
  dialog.SetActive(true);
}

void InitGame::DropDialog(Handle<GameObject>& dialog, bool& flag, bool withBanner) {
  // The handle is empty after the first drop, so the flag, the interface and the banner are dealt
  // with once although EndOfHalf repeats.
  if (!dialog) return;
  dialog->SetActive(false);
  engine().Destroy(dialog.get());
  flag = true;
  if (GameObject* gui = engine().FindIncludingInactive("GameGUI")) engine().Destroy(gui);
  dialog.reset();
  if (withBanner) {
    if (AdController::instance) AdController::instance->bannershow();
    Invoke("brisaAds", 0.8);
  }
}

void InitGame::EndOfHalf() {
  GameManager* record = GameManager::SharedObject();
  FreezePlay();
  if (!whistled_) BlowWhistle();
  if (record->IsFirstHalf) {
    PreferenceStore& store = Preferences::Current();
    store.SetInt("lost", 0);
    store.Save();
    record->ShowHalfTimeDialog = true;
    DropDialog(matchEndDialog, matchcomplete, /*withBanner=*/true);
    if (halfTimeDialog) RaiseDialog(*halfTimeDialog);
    return;
  }
  record->ShowMatchEndDialog = true;
  AskToKeepInTouch();
  if (matchEndDialog) {
    RaiseDialog(*matchEndDialog);
    SilenceOnce();
  }
  DropDialog(halfTimeDialog, halfComplete, /*withBanner=*/true);
  if (!record->isQuickMatch && cupResultStep) cupResultStep();
}

void InitGame::AskToKeepInTouch() {
  if (askedToKeepInTouch_) return;
  askedToKeepInTouch_ = true;
  Preferences::Current().AskToKeep();
  if (auto* push = engine().Module<PushModule>()) push->presenter().AskPermission();
}

void InitGame::BlowWhistle() {
  // A ball that crossed the line before the whistle is a goal, even one still waiting out the
  // pause before it is counted: count it now, before the result goes to the dialog and the cup.
  // A one-goal match is whistled by its goal, which has decided it.
  if (!GameManager::SharedObject()->OneGoalMatch) {
    for (OGTController* goal : engine().FindObjectsOfType<OGTController>())
      goal->CountPendingGoal();
  }
  // Set after the loop, because the goal volumes count nothing once whistleBlown() is true.
  whistled_ = true;
  AudioManager::PlayPauseWhistle();
}

void InitGame::QuickMatchFinish() {
  GameManager* record = GameManager::SharedObject();
  Log::Info(std::string("QuckMatchFinish isfirsthalf=") + (record->IsFirstHalf ? "True" : "False"));
  FreezePlay();
  if (!whistled_) BlowWhistle();
  record->ShowMatchEndDialog = true;
  AskToKeepInTouch();
  if (matchEndDialog) {
    RaiseDialog(*matchEndDialog);
    SilenceOnce();
  }
  DropDialog(halfTimeDialog, halfComplete, /*withBanner=*/false);
}

void InitGame::SilenceOnce() {
  if (silenced_) return;
  silenced_ = true;
  if (AudioManager::isSFXOn) engine().Module<AudioSystem>()->setListenerVolume(0);
}

void InitGame::brisaAds() { AdsManager::SharedObject()->ShowBrisaADS(); }

}  // namespace sevens
