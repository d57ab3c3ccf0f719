/*
 * Handles navigation from the cup's groups screen and closes the cup on its final screen. The
 * stored "message" preference decides the result: CupMessageIsLost reads it for both the text
 * colour and the look shown.
 */
#include "game/frontend/cup_screens.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/store/preferences.h"
#include "engine/ui/screen_texture.h"
#include "engine/ui/ui_components.h"
#include "game/match/game_manager.h"

namespace sevens {

GroupsSceneHandler* GroupsSceneHandler::Instance = nullptr;

void GroupsSceneHandler::Awake() { Instance = this; }

void GroupsSceneHandler::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void GroupsSceneHandler::NextBtnClick() {
  if (!GameManager::SharedObject()->isQuickMatch) engine().LoadScene("MatchesScene");
}

void GroupsSceneHandler::BackBtnClick() {
  if (!GameManager::SharedObject()->isQuickMatch) engine().LoadScene("1stTeamSelection");
}

void FinalMessageScript::Start() {
  PreferenceStore& store = Preferences::Current();
  // Saved at once, so that a restart does not offer the finished cup again.
  store.SetInt("HasPendingCup", 0);
  store.Save();
  const std::string message = store.GetString("message");
  const Color colour = CupMessageIsLost(message) ? kLost : kWon;
  if (auto* text = gameObject().GetComponent<UiText>()) {
    text->text = message;
    text->color = colour;
  }
  if (auto* text = gameObject().GetComponent<ScreenText>()) {
    text->text = message;
    text->color = colour;
  }
}

// The test is case-sensitive and looks only at the start; a message that does not begin with
// "Sorry" counts as won.
bool CupMessageIsLost(const std::string& message) { return message.starts_with("Sorry"); }

void FinalLookSwitch::Start() {
  const bool lost = CupMessageIsLost(Preferences::Current().GetString("message"));
  if (wonLook) wonLook->SetActive(!lost);
  if (lostLook) lostLook->SetActive(lost);
}

}  // namespace sevens
