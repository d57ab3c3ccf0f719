/*
 * Turns presses on picture buttons and the back key into scene changes and edits of the shared
 * match state. Two pure lookups map the active scene and match mode to a destination, with an
 * empty name meaning stay. ButtonAction polls its picture each frame and runs one switch on
 * release, while ButtonController swaps the picture's texture on the same object. Much of the
 * state lives in statics and the match record, so it must be set before the next scene reads it.
 */
#include "game/frontend/button_action.h"

#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/services/application.h"
#include "engine/store/preferences.h"
#include "engine/ui/screen_texture.h"
#include "game/ads/social/store_pages.h"
#include "game/control/player_position.h"
#include "game/frontend/matches_scene_controller.h"
#include "game/frontend/team_selection.h"
#include "game/match/audio_manager.h"
#include "game/match/game_manager.h"
#include "game/match/init_game.h"
#include "game/match/pause_controller.h"

namespace sevens {
namespace {

// Does nothing when the engine has no audio module.
void SetListenerVolume(Engine& engine, float volume) {
  if (auto* audio = engine.Module<AudioSystem>()) audio->setListenerVolume(volume);
}

// The route functions answer with an empty name for "nowhere", which must not reach LoadScene.
void Load(Engine& engine, std::string_view scene) {
  if (!scene.empty()) engine.LoadScene(scene);
}

// A new match of either kind starts with the first half and the user's kick-off.
void StartNewMatch(bool quickMatch) {
  GameManager* record = GameManager::SharedObject();
  record->isQuickMatch = quickMatch;
  record->IsFirstHalf = true;
  PlayerPosition::PlayerTurn = true;
}

// The screen's handler does the stepping when one is live; otherwise the shared index is changed
// directly, with no wrapping or range check here. In other scenes the step is ignored.
void StepTeam(std::string_view scene, int step) {
  if (scene == "1stTeamSelection") {
    if (FirstTeamSelectionHandler* screen = FirstTeamSelectionHandler::Instance) {
      step > 0 ? screen->NextTeamClick() : screen->PrevTeamClick();
    } else {
      TeamSelectionController::teamIndex += step;
    }
  } else if (scene == "2ndTeamSelection") {
    if (SecondTeamSelectionHandler* screen = SecondTeamSelectionHandler::Instance) {
      step > 0 ? screen->NextTeamClick() : screen->PrevTeamClick();
    } else {
      TeamSelectionController2::teamIndex += step;
    }
  }
}

}  // namespace

std::string_view BackKeyRoute(std::string_view scene) {
  const GameManager& record = *GameManager::SharedObject();
  // There are only two modes, so a match that isn't quick is a cup match.
  const bool cup = !record.isQuickMatch;
  if (scene == "GameSelectionScene") return "MainMenu";
  if (scene == "1stTeamSelection") return "GameSelectionScene";
  if (scene == "2ndTeamSelection") return "1stTeamSelection";
  if (scene == "MatchesScene")
    return MatchesSceneController::HasPendingCup() ? "GameSelectionScene" : "";
  if (scene == "KickOffScene") {
    if (cup) return MatchesSceneController::HasPendingCup() ? "MatchesScene" : "1stTeamSelection";
    // Every quick match, the one-goal kind included, goes back to the opponent's screen; only the
    // kick-off screen's own back button takes a one-goal match, which never showed it, further.
    return "2ndTeamSelection";
  }
  if (scene == "GroupsScene" && cup) return "1stTeamSelection";
  // Scenes not named above, such as "MainMenu" and "MatchScene", end here, so the back key loads
  // nothing there.
  return "";
}

std::string_view NextButtonRoute(std::string_view scene) {
  const bool cup = !GameManager::SharedObject()->isQuickMatch;
  // This screen is shared by both modes: a cup goes on to its groups, a quick match to the choice
  // of opponent.
  if (scene == "1stTeamSelection") return cup ? "GroupsScene" : "2ndTeamSelection";
  if (scene == "GroupsScene" && cup) return "MatchesScene";
  if ((scene == "MatchesScene" && cup) || scene == "2ndTeamSelection") return "KickOffScene";
  return "";
}

// The watcher is looked up once here; Pause copes with there being none.
void ButtonAction::Start() { oda = FindDialogueWatcher(engine()); }

void ButtonAction::Update() {
  auto* input = engine().Module<Input>();
  if (!input) return;
  // The back key is read before the picture check so that a button without a picture still answers
  // it.
  if (input->GetKeyDown(KeyCode::Escape)) Load(engine(), BackKeyRoute(engine().activeScene().name));
  auto* picture = gameObject().GetComponent<ScreenTexture>();
  if (!picture) return;
  const ScreenPress::Events events = press_.Update(*input, *picture);
  if (events.pressed) ButtonDown();
  if (events.clicked) ButtonUp();
}

void ButtonAction::ButtonDown() {
  auto* picture = gameObject().GetComponent<ScreenTexture>();
  auto* look = gameObject().GetComponent<ButtonController>();
  // An empty hover texture means the button has no pressed look, and the picture is left alone.
  if (picture && look && !look->hoverTexture.empty()) picture->texture = look->hoverTexture;
}

void ButtonAction::ButtonUp() {
  auto* picture = gameObject().GetComponent<ScreenTexture>();
  auto* look = gameObject().GetComponent<ButtonController>();
  // The normal texture is the one ButtonController::Start captured, so this relies on that
  // component having started. It is restored before Perform, whose action may leave the scene.
  if (picture && look && !look->hoverTexture.empty()) picture->texture = look->normalTexture;
  Perform();
}

void ButtonAction::Perform() {
  Engine& e = engine();
  const std::string& scene = e.activeScene().name;
  GameManager* record = GameManager::SharedObject();
  switch (buttonType) {
    case Buttons::Play: e.LoadScene("GameSelectionScene"); break;
    case Buttons::MoreGames: OpenMoreGamesPage(); break;
    case Buttons::RateUs: OpenRatePage(); break;
    case Buttons::QuickMatch:
      // Keeps OneGoalMatch as it was: only the mode screen's buttons choose it.
      StartNewMatch(/*quickMatch=*/true);
      e.LoadScene("1stTeamSelection");
      break;
    case Buttons::InternationalCup:
      StartNewMatch(/*quickMatch=*/false);
      // A pending cup resumes at its matches screen and skips team selection.
      e.LoadScene(MatchesSceneController::HasPendingCup() ? "MatchesScene" : "1stTeamSelection");
      break;
    case Buttons::Back: Load(e, BackKeyRoute(scene)); break;
    case Buttons::Next: Load(e, NextButtonRoute(scene)); break;
    case Buttons::PrevTeam: StepTeam(scene, -1); break;
    case Buttons::NextTeam: StepTeam(scene, +1); break;
    case Buttons::KickOff:
      // Preferences are saved before the match scene is requested.
      Preferences::Current().Save();
      e.LoadScene("MatchScene");
      break;
    // PrepareToLeaveMatch has to run first, because its result decides which scene is loaded.
    case Buttons::MainMenu: e.LoadScene(MatchExitScene(PrepareToLeaveMatch(e))); break;
    case Buttons::PlaySecondHalf:
      // The second half restarts the clock and gives the kick-off to the computer, but leaves the
      // goals alone so the first-half score carries over. A quick match goes straight to the
      // pitch, while a cup match passes through the kick-off screen.
      InitGame::halfComplete = false;
      PlayerPosition::PlayerTurn = false;
      record->GameTime = 0;
      record->IsFirstHalf = false;
      e.LoadScene(record->isQuickMatch ? "MatchScene" : "KickOffScene");
      break;
    case Buttons::Replay:
      // Replay clears both scores and both end-of-half dialogs, since the record outlives the
      // scene. The mode isn't touched, so a cup match is replayed as a cup match.
      record->IsFirstHalf = true;
      record->IsGameReady = true;
      record->ShowHalfTimeDialog = false;
      record->ShowMatchEndDialog = false;
      record->playerTeamGoals = 0;
      record->opponentTeamGoals = 0;
      e.LoadScene("MatchScene");
      // The volume is raised only when sound effects are on, so a player who muted them isn't
      // overridden.
      if (AudioManager::isSFXOn) SetListenerVolume(e, 1);
      break;
    case Buttons::YES_QUIT: Application::Quit(); break;
    case Buttons::NO_QUIT:
      if (AudioManager::isMusicOn) SetListenerVolume(e, 1);
      if (GameObject* dialog = e.Find("QuitDialog")) dialog->SetActive(false);
      break;
    case Buttons::Resume: PauseController::isPaused = false; break;
    case Buttons::Pause:
      // Pausing is refused while another dialogue is active; with no watcher found, it always goes
      // through.
      if (!(oda && oda->isOtherDialogueActive)) PauseController::isPaused = true;
      break;
    case Buttons::None: break;
  }
}

void ButtonController::Start() {
  // Whatever the picture shows at this moment becomes the texture restored after each press.
  if (auto* picture = gameObject().GetComponent<ScreenTexture>()) normalTexture = picture->texture;
}

void ButtonController::Update() {
  auto* input = engine().Module<Input>();
  auto* picture = gameObject().GetComponent<ScreenTexture>();
  if (!input || !picture) return;
  const ScreenPress::Events events = press_.Update(*input, *picture);
  if (events.pressed) Show(hoverTexture);
  // Leaving counts as well as releasing, so a finger that slides off doesn't leave the button
  // looking pressed.
  if (events.released || events.left) Show(normalTexture);
}

void ButtonController::Show(const std::string& texture) {
  // Without a hover texture nothing was swapped, so the normal texture isn't written back either;
  // a picture changed by other code is then kept.
  if (hoverTexture.empty()) return;
  if (auto* picture = gameObject().GetComponent<ScreenTexture>()) picture->texture = texture;
}

}  // namespace sevens
