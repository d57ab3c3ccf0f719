/*
 * Lets the user step through the teams and writes the choice into the shared match record that
 * later screens read. The handlers change a static index and call the matching selector, which
 * wraps the index, shows the flag and fills its side of the record; the handler then puts the
 * record's kits on the materials. TeamNameController follows the same indices every frame and
 * fills in the names. For a one-goal match the first screen also draws the opponent and fills its
 * side, as the second screen is skipped.
 */
#include "game/frontend/team_selection.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/ui/screen_texture.h"
#include "engine/ui/ui_components.h"
#include "game/content/teams.h"

namespace sevens {

// The two indices are static, so a choice outlives its scene's objects. The buttons may leave an
// index one step out of range until a selector wraps it, so other readers pass it through
// WrapTeamIndex first.
int TeamSelectionController::teamIndex = 0;
TeamSelectionController* TeamSelectionController::Instance = nullptr;
int TeamSelectionController2::teamIndex = 0;
TeamSelectionController2* TeamSelectionController2::Instance = nullptr;
FirstTeamSelectionHandler* FirstTeamSelectionHandler::Instance = nullptr;
SecondTeamSelectionHandler* SecondTeamSelectionHandler::Instance = nullptr;

namespace {

constexpr int kTeams = 32;

const std::string& At(const std::vector<std::string>& list, int index) {
  return TeamListEntry(list, index);
}

// Puts the flag on whichever picture the object has: the image-based texture or the sprite.
void ShowFlag(GameObject& o, const std::string& texture, const std::string& sprite) {
  if (auto* picture = o.GetComponent<ScreenTexture>()) picture->texture = texture;
  if (auto* image = o.GetComponent<UiImage>()) image->sprite = sprite;
}

void PutOn(Material* material, const TextureRef& texture) {
  if (material) material->mainTexture = texture;
}

}  // namespace

// Returns a reference into the list, or to a static empty string when the index is out of range,
// so the result is valid only as long as the list is.
const std::string& TeamListEntry(const std::vector<std::string>& list, int index) {
  // The lists hold 32 entries; a shorter one gives nothing rather than reading past its end.
  static const std::string kNothing;
  return index >= 0 && index < static_cast<int>(list.size()) ? list[index] : kNothing;
}

// Wraps a single step past either end: 32 becomes 0 and -1 becomes 31. It is no modulo, so 40 also
// gives 0 and -5 gives 31.
int WrapTeamIndex(int index) {
  if (index >= kTeams) return 0;
  if (index < 0) return kTeams - 1;
  return index;
}

void TeamSelectionController::Awake() { Instance = this; }

void TeamSelectionController::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void TeamSelectionController::SetPlayerFlagNTeam() {
  // The wrapped value is stored back, so the next click counts on from a valid index: from 31,
  // Next gives 32, which becomes 0 here.
  teamIndex = WrapTeamIndex(teamIndex);
  ShowFlag(gameObject(), At(teams, teamIndex), At(teamImgs, teamIndex));
  GameManager* record = GameManager::SharedObject();
  record->playerTeamFlag = At(teams, teamIndex);
  record->PlayerTeamFlagSprite = At(teamImgs, teamIndex);
  record->playerTeamTexture = At(textures, teamIndex);
  record->playerTeamHDTexture = At(HDTextures, teamIndex);
}

void TeamSelectionController2::Awake() { Instance = this; }

void TeamSelectionController2::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

// The counterpart for the opponent's side of the record. The cup's fixture screen uses it as well,
// after setting teamIndex to the next opponent.
void TeamSelectionController2::SetPlayerFlagNTeam() {
  teamIndex = WrapTeamIndex(teamIndex);
  ShowFlag(gameObject(), At(teams, teamIndex), At(teamImgs, teamIndex));
  GameManager* record = GameManager::SharedObject();
  record->opponentTeamFlag = At(teams, teamIndex);
  record->OpponentTeamFlagSprite = At(teamImgs, teamIndex);
  record->opponentTeamTexture = At(textures, teamIndex);
  record->opponentTeamHDTexture = At(HDTextures, teamIndex);
}

void TeamNameController::Start() {
  auto* text = gameObject().GetComponent<ScreenText>();
  auto* input = engine().Module<Input>();
  // One sixteenth of the screen height, for example 50 on an 800-pixel-high screen.
  if (text && input) text->fontSize = input->screenHeight() / 16;
}

void TeamNameController::Update() {
  const std::string& scene = engine().activeScene().name;
  GameManager* record = GameManager::SharedObject();
  const int user = WrapTeamIndex(TeamSelectionController::teamIndex);
  // In a scene not named below, the label shows the first team's name and the record is left
  // alone.
  int n = 0;
  if (scene == "1stTeamSelection") {
    n = user;
    record->playerTeamName = At(TeamNames, n);
    record->playerTeamShortName = content::ShortName(record->playerTeamName);
  } else if (scene == "2ndTeamSelection" || scene == "MatchesScene") {
    n = WrapTeamIndex(TeamSelectionController2::teamIndex);
    record->opponentTeamName = At(TeamNames, n);
    record->opponentTeamShortName = content::ShortName(record->opponentTeamName);
    // The user's name is written here too, because in a resumed cup the first selection screen may
    // never have been visited.
    record->playerTeamName = At(TeamNames, user);
    record->playerTeamShortName = content::ShortName(record->playerTeamName);
  }
  if (auto* text = gameObject().GetComponent<ScreenText>()) text->text = At(TeamNames, n);
  if (auto* text = gameObject().GetComponent<UiText>()) text->text = At(TeamNames, n);
}

void FirstTeamSelectionHandler::Awake() { Instance = this; }

void FirstTeamSelectionHandler::Start() { ShowTeam(); }

void FirstTeamSelectionHandler::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void FirstTeamSelectionHandler::ShowTeam() {
  // The selector must run first, since the materials below are taken from the record it fills.
  if (TeamSelectionController::Instance) TeamSelectionController::Instance->SetPlayerFlagNTeam();
  const GameManager& record = *GameManager::SharedObject();
  PutOn(Team1Material, record.playerTeamTexture);
  PutOn(Team1HDMaterial, record.playerTeamHDTexture);
}

void FirstTeamSelectionHandler::NextTeamClick() {
  TeamSelectionController::teamIndex += 1;
  ShowTeam();
}

void FirstTeamSelectionHandler::PrevTeamClick() {
  TeamSelectionController::teamIndex -= 1;
  ShowTeam();
}

void FirstTeamSelectionHandler::NextClick() {
  GameManager* record = GameManager::SharedObject();
  // Three ways on: a cup goes to its groups, a single match to the choice of an opponent, and a
  // one-goal match draws its opponent below.
  if (!record->isQuickMatch) {
    engine().LoadScene("GroupsScene");
    return;
  }
  if (!record->OneGoalMatch) {
    engine().LoadScene("2ndTeamSelection");
    return;
  }
  Log::Info("------ is single match");
  const int user = WrapTeamIndex(TeamSelectionController::teamIndex);
  // A reference to the static index, so the draw itself sets the opponent's selection. It repeats
  // until the team differs from the user's.
  int& opponent = TeamSelectionController2::teamIndex;
  do {
    opponent = engine().random().Int(0, kTeams - 1);
  } while (opponent == user);
  Log::Info("opponent team index=" + std::to_string(opponent));
  // The second selector belongs to a screen this route skips, so the opponent's images come from
  // the first selector's lists, at the drawn index.
  if (const TeamSelectionController* lists = TeamSelectionController::Instance) {
    record->opponentTeamFlag = At(lists->teams, opponent);
    record->OpponentTeamFlagSprite = At(lists->teamImgs, opponent);
    record->opponentTeamTexture = At(lists->textures, opponent);
    record->opponentTeamHDTexture = At(lists->HDTextures, opponent);
  }
  // No second screen names the drawn team, and the kick-off screen shows the record's name.
  if (const auto* names = engine().FindObjectOfType<TeamNameController>()) {
    record->opponentTeamName = At(names->TeamNames, opponent);
    record->opponentTeamShortName = content::ShortName(record->opponentTeamName);
  }
  // Done after the record is filled, because the kits are read back from it.
  PutOn(Team2Material, record->opponentTeamTexture);
  PutOn(Team2HDMaterial, record->opponentTeamHDTexture);
  engine().LoadScene("KickOffScene");
}

void FirstTeamSelectionHandler::BackClick() { engine().LoadScene("GameSelectionScene"); }

void SecondTeamSelectionHandler::Awake() { Instance = this; }

void SecondTeamSelectionHandler::Start() { ShowTeam(); }

void SecondTeamSelectionHandler::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

// Same order as on the first screen: the selector wraps the index and fills the opponent's side,
// then the kits go from the record onto the Team 2 materials.
void SecondTeamSelectionHandler::ShowTeam() {
  if (TeamSelectionController2::Instance) TeamSelectionController2::Instance->SetPlayerFlagNTeam();
  SetPlayerTexture();
}

void SecondTeamSelectionHandler::SetPlayerTexture() {
  const GameManager& record = *GameManager::SharedObject();
  PutOn(Team2Material, record.opponentTeamTexture);
  PutOn(Team2HDMaterial, record.opponentTeamHDTexture);
}

void SecondTeamSelectionHandler::NextTeamClick() {
  TeamSelectionController2::teamIndex += 1;
  ShowTeam();
}

void SecondTeamSelectionHandler::PrevTeamClick() {
  TeamSelectionController2::teamIndex -= 1;
  ShowTeam();
}

void SecondTeamSelectionHandler::NextClick() { engine().LoadScene("KickOffScene"); }

void SecondTeamSelectionHandler::BackClick() { engine().LoadScene("GameSelectionScene"); }

}  // namespace sevens
