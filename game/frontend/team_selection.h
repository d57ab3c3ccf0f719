// Team selection. A team is an index 0-31 into parallel lists set in the scenes (flag textures,
// flag sprites, kit and high-detail kit textures, names). "1stTeamSelection" picks the user's
// team and "2ndTeamSelection" the computer's for a single match; each writes the team on screen
// into the match record at every step, so what the user leaves the screen with is what the
// match uses. The two indices live for the whole run.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "game/frontend/team_textures.h"
#include "game/match/game_manager.h"

namespace sevens {

// Into 0-31: 32 or more is 0, below 0 is 31.
int WrapTeamIndex(int index);
// Entry `index` of a team list; empty for an index the list does not reach.
const std::string& TeamListEntry(const std::vector<std::string>& list, int index);

// On the flag picture of "1stTeamSelection": the user's team.
class TeamSelectionController : public Component {
  SEVENS_COMPONENT(TeamSelectionController)

  static int teamIndex;
  static TeamSelectionController* Instance;
  std::vector<TextureRef> teams;
  std::vector<TextureRef> textures;
  std::vector<TextureRef> HDTextures;
  std::vector<SpriteRef> teamImgs;

  void Awake() override;
  void OnDestroy() override;

  // Wraps the index, shows its flag and writes the user's team into the record.
  void SetPlayerFlagNTeam();
};

// On the flag picture of "2ndTeamSelection" and of "MatchesScene": the computer's team.
class TeamSelectionController2 : public Component {
  SEVENS_COMPONENT(TeamSelectionController2)

  static int teamIndex;
  static TeamSelectionController2* Instance;
  std::vector<TextureRef> teams;
  std::vector<TextureRef> textures;
  std::vector<TextureRef> HDTextures;
  std::vector<SpriteRef> teamImgs;

  void Awake() override;
  void OnDestroy() override;

  // Wraps the index, shows its flag and writes the computer's team into the record.
  void SetPlayerFlagNTeam();
};

// On a team name of the selection screens and of "MatchesScene": shows the name of the team the
// screen is about and writes the names into the record every frame.
class TeamNameController : public Component {
  SEVENS_COMPONENT(TeamNameController)

  std::vector<std::string> TeamNames;

  void Start() override;
  void Update() override;
};

// The buttons of "1stTeamSelection".
class FirstTeamSelectionHandler : public Component {
  SEVENS_COMPONENT(FirstTeamSelectionHandler)

  static FirstTeamSelectionHandler* Instance;
  Material* Team1Material = nullptr;
  Material* Team1HDMaterial = nullptr;
  Material* Team2Material = nullptr;
  Material* Team2HDMaterial = nullptr;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void NextTeamClick();
  void PrevTeamClick();
  // On to the kick-off of a one-goal match against a drawn team, to the opponent's selection
  // of a single match, or to the cup's groups.
  void NextClick();
  void BackClick();

 private:
  void ShowTeam();
};

// The buttons of "2ndTeamSelection".
class SecondTeamSelectionHandler : public Component {
  SEVENS_COMPONENT(SecondTeamSelectionHandler)

  static SecondTeamSelectionHandler* Instance;
  Material* Team2Material = nullptr;
  Material* Team2HDMaterial = nullptr;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void NextTeamClick();
  void PrevTeamClick();
  void NextClick();
  void BackClick();
  // Puts the computer's kits on its materials.
  void SetPlayerTexture();

 private:
  void ShowTeam();
};

}  // namespace sevens
