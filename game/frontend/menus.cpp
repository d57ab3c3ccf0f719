/*
 * Runs the main menu, the choice of game mode and two quit dialogs opened by the back key. Menu
 * clicks flip the static audio switches, save them and then redraw the pictures from them. The
 * mode buttons write the kind of match into the shared record before they load the next scene,
 * which depends on it. Optional parts such as ads, input, audio and tweens are checked for null
 * before use, so the screens also work without them.
 */
#include "game/frontend/menus.h"

#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/services/application.h"
#include "engine/tween/tweener.h"
#include "engine/ui/ui_components.h"
#include "game/ads/ad_controller.h"
#include "game/ads/ad_manager.h"
#include "game/ads/social/store_pages.h"
#include "game/control/player_position.h"
#include "game/frontend/matches_scene_controller.h"
#include "game/match/audio_manager.h"
#include "game/match/game_manager.h"

namespace sevens {

MenuPageHandler* MenuPageHandler::Instance = nullptr;
GameSelectionHandler* GameSelectionHandler::Instance = nullptr;
ExitPopUp* ExitPopUp::instance = nullptr;

namespace {

constexpr const char* kShowAd = "ShowAd";

// Handles left empty in the scene are skipped, so callers need no check of their own.
void SetShown(const Handle<GameObject>& o, bool shown) {
  if (o) o->SetActive(shown);
}

bool BackKeyDown(Engine& engine) {
  auto* input = engine.Module<Input>();
  return input && input->GetKeyDown(KeyCode::Escape);
}

void SetListenerVolume(Engine& engine, float volume) {
  if (auto* audio = engine.Module<AudioSystem>()) audio->setListenerVolume(volume);
}

// Single matches also set isQuickMatch, which here means "not the cup"; oneGoal tells the two
// apart. Half and turn are reset because the record outlives the previous match.
void StartNewMatch(bool quickMatch, bool oneGoal) {
  GameManager* record = GameManager::SharedObject();
  record->isQuickMatch = quickMatch;
  record->OneGoalMatch = oneGoal;
  record->IsFirstHalf = true;
  PlayerPosition::PlayerTurn = true;
}

}  // namespace

MenuPageHandler::MenuPageHandler() {
  // The step is defined in the constructor so that it exists when Awake schedules it by the same
  // name. The ad manager is looked up when the step runs, not when it is defined.
  DefineStep(kShowAd, [] {
    if (AdManager::instance) AdManager::instance->ShowAd();
  });
}

void MenuPageHandler::Awake() {
  Instance = this;
  for (const Handle<GameObject>* picture : {&MusicOn, &MusicOff, &SFXOn, &SFXOff}) {
    SetShown(*picture, false);
  }
  ShowMusicSwitch();
  ShowSFXSwitch();
  if (AdManager::instance) AdManager::instance->RunActions(AdManager::PageType::Menu, 1, 0);
  Invoke(kShowAd, 0.5);
}

void MenuPageHandler::OnDestroy() {
  // A newer menu may already have taken the pointer; the comparison keeps the old one from
  // clearing it.
  if (Instance == this) Instance = nullptr;
}

void MenuPageHandler::ShowMusicSwitch() {
  SetShown(MusicOn, false);
  SetShown(MusicOff, false);
  // Besides the picture, this starts or stops the music itself, so opening the menu also applies
  // the saved choice.
  if (AudioManager::isMusicOn) {
    AudioManager::PlayBackgroundMusic();
    SetShown(MusicOn, true);
  } else {
    AudioManager::StopBackgroundMusic();
    SetShown(MusicOff, true);
  }
}

void MenuPageHandler::ShowSFXSwitch() {
  SetShown(SFXOn, AudioManager::isSFXOn);
  SetShown(SFXOff, !AudioManager::isSFXOn);
}

void MenuPageHandler::PlayBtnClick() { engine().LoadScene("GameSelectionScene"); }

void MenuPageHandler::MoreGamesBtnClick() { OpenMoreGamesPage(); }

void MenuPageHandler::RateClick() { OpenRatePage(); }

void MenuPageHandler::MusicCick() {
  // The switch is flipped first, because both the save and the redraw work from its new value.
  AudioManager::isMusicOn = !AudioManager::isMusicOn;
  AudioManager::Save();
  ShowMusicSwitch();
}

void MenuPageHandler::SFXClick() {
  AudioManager::isSFXOn = !AudioManager::isSFXOn;
  AudioManager::Save();
  ShowSFXSwitch();
}

void GameSelectionHandler::Awake() { Instance = this; }

void GameSelectionHandler::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void GameSelectionHandler::QuickMatchBtnClick() {
  Log::Info("QuickMatchBtnclick");
  StartNewMatch(/*quickMatch=*/true, /*oneGoal=*/true);
  engine().LoadScene("1stTeamSelection");
}

void GameSelectionHandler::SingleMatchBtnClick() {
  StartNewMatch(/*quickMatch=*/true, /*oneGoal=*/false);
  engine().LoadScene("1stTeamSelection");
}

void GameSelectionHandler::InternationCupBtnClick() {
  StartNewMatch(/*quickMatch=*/false, /*oneGoal=*/false);
  // A pending cup already has its team, so the selection is skipped; otherwise a team must be
  // chosen before the fixture screen can draw.
  engine().LoadScene(MatchesSceneController::HasPendingCup() ? "MatchesScene" : "1stTeamSelection");
}

void GameSelectionHandler::BackClick() {
  engine().LoadScene("MainMenu");
  if (AdController::instance) AdController::instance->bannershow();
}

void GUI_MainMenu::Start() { AudioManager::PlayBackgroundMusic(); }

void GUI_MainMenu::Update() {
  if (!quitDialog || !BackKeyDown(engine())) return;
  // Read before the switch, so this is the state the dialog is about to take.
  const bool shown = !quitDialog->activeSelf();
  quitDialog->SetActive(shown);
  if (shown) {
    SetListenerVolume(engine(), 0);
  } else if (AudioManager::isMusicOn) {
    SetListenerVolume(engine(), 1);
  }
}

void ExitPopUp::Awake() {
  instance = this;
  SetShown(ExitInNoNet, false);
}

void ExitPopUp::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void ExitPopUp::Update() {
  if (!BackKeyDown(engine())) return;
  if (isNativeExtiOpened) {
    Close();
  } else {
    Open();
  }
}

void ExitPopUp::LateUpdate() {
  // The dialog's image-based No hides the panel by name, behind the pop-up's back: the pop-up
  // must count as closed then, or the next back key would only close what is already hidden.
  if (isNativeExtiOpened && ExitInNoNet && !ExitInNoNet->activeSelf()) isNativeExtiOpened = false;
}

void ExitPopUp::Open() {
  SetShown(ExitInNoNet, true);
  // Set before the tweener is looked for: without one the pop-up still counts as open and simply
  // appears without motion.
  isNativeExtiOpened = true;
  auto* tweens = engine().Module<Tweener>();
  if (!tweens) return;
  // Put in place, then dropped in from above it.
  if (UiRect* box = PopUp ? PopUp->GetComponent<UiRect>() : nullptr) {
    // A slide left over from a quick close and reopen would go on moving the box, so it is stopped
    // before the start position is set.
    tweens->Stop(PopUp.get());
    box->anchoredPosition = {0, kSlideFrom};
    tweens->MoveTo(PopUp.get(), {}, kSlideTime, {.easing = "spring"});
  }
  for (auto [button, delay] : {std::pair{YesBtn, kYesDelay}, std::pair{NoBtn, kNoDelay}}) {
    if (!button) continue;
    tweens->Stop(button.get());
    // Shrunk at once and not when its delay is over, so a button stays unseen while it waits for
    // its turn to grow.
    button->transform().setLocalScale({0, 0, 1});
    tweens->ScaleTo(button.get(), Vec3::One(), kButtonTime, {.delay = delay, .easing = "spring"});
  }
}

void ExitPopUp::Close() {
  SetShown(ExitInNoNet, false);
  isNativeExtiOpened = false;
}

void ExitPopUp::YesClick() { Application::Quit(); }

// Hides the panel and clears the flag together, so LateUpdate has nothing to correct after this
// path.
void ExitPopUp::NoClick() { Close(); }

}  // namespace sevens
