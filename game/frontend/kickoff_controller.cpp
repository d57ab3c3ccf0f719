/*
 * Copies the two teams held in the shared GameManager record onto the screen's widgets and kit
 * materials once, in Start, then routes the two buttons to other scenes. It only reads the record,
 * so the screens before it must have filled in both sides. Each widget and material is optional,
 * which lets a scene wire up either pair of UI widgets.
 */
#include "game/frontend/kickoff_controller.h"

#include "engine/core/engine.h"
#include "engine/store/preferences.h"
#include "game/ads/ad_controller.h"
#include "game/ads/ad_manager.h"
#include "game/frontend/matches_scene_controller.h"
#include "game/match/game_manager.h"

namespace sevens {
namespace {

constexpr const char* kShowInterstitial = "ShowAdmobInterstitial";

void PutOn(Material* material, const TextureRef& texture) {
  if (material) material->mainTexture = texture;
}

}  // namespace

KickOffController::KickOffController() {
  // Binds the code to the name that Start passes to Invoke. AdController::instance is looked up
  // when the step runs, half a second later, not when the step is defined.
  DefineStep(kShowInterstitial, [] {
    if (AdController::instance) AdController::instance->ShowAdmobInterstitial();
  });
}

void KickOffController::Start() {
  const GameManager& record = *GameManager::SharedObject();
  if (Team1Flag) Team1Flag->texture = record.playerTeamFlag;
  if (Team2Flag) Team2Flag->texture = record.opponentTeamFlag;
  if (Team1FlagImg) Team1FlagImg->sprite = record.PlayerTeamFlagSprite;
  if (Team2FlagImg) Team2FlagImg->sprite = record.OpponentTeamFlagSprite;
  if (Team1Name) Team1Name->text = record.playerTeamName;
  if (Team2Name) Team2Name->text = record.opponentTeamName;
  if (Team1NameTxt) Team1NameTxt->text = record.playerTeamName;
  if (Team2NameTxt) Team2NameTxt->text = record.opponentTeamName;

  PutOn(Team1Material, record.playerTeamTexture);
  PutOn(Team2Material, record.opponentTeamTexture);
  PutOn(Team1HDMaterial, record.playerTeamHDTexture);
  PutOn(Team2HDMaterial, record.opponentTeamHDTexture);

  if (AdManager::instance) {
    AdManager::instance->RunActions(AdManager::PageType::LvlSelection, 1, 0);
    AdManager::instance->RequestAd();
    Invoke(kShowInterstitial, kInterstitialDelay);
  }
}

void KickOffController::KickOffClick() {
  Preferences::Current().Save();
  engine().LoadScene("MatchScene");
}

void KickOffController::BackClick() {
  const GameManager& record = *GameManager::SharedObject();
  // Goes back to where the opponent was settled: a one-goal match draws it on the first selection
  // screen, a single match has it picked on the second.
  if (!record.isQuickMatch) {
    engine().LoadScene(MatchesSceneController::HasPendingCup() ? "MatchesScene"
                                                               : "1stTeamSelection");
  } else {
    engine().LoadScene(record.OneGoalMatch ? "1stTeamSelection" : "2ndTeamSelection");
  }
}

}  // namespace sevens
