// The match record: one plain object for the whole run. The front end writes the teams and the
// mode into it before a match; the match components read and write the score, the half, the
// play-is-live flag and the set-piece flags. It is never reset as a whole; each field is reset
// by the step that starts using it.
#pragma once

#include <string>

#include "engine/math/vec.h"

namespace sevens {

// Textures and sprites are named assets; the renderer and the UI look them up by name.
using TextureRef = std::string;
using SpriteRef = std::string;

class GameManager {
 public:
  static GameManager* SharedObject();

  bool ShowHalfTimeDialog = false;
  bool ShowMatchEndDialog = false;
  int GameTime = 0;
  std::string playerTeamName = "PlayerTeam";
  std::string playerTeamShortName = "PTM";
  std::string opponentTeamName = "OpponentTeam";
  std::string opponentTeamShortName = "OTM";
  TextureRef playerTeamFlag;
  TextureRef opponentTeamFlag;
  SpriteRef PlayerTeamFlagSprite;
  SpriteRef OpponentTeamFlagSprite;
  TextureRef playerTeamTexture;
  TextureRef opponentTeamTexture;
  TextureRef playerTeamHDTexture;
  TextureRef opponentTeamHDTexture;
  int playerTeamGoals = 0;
  int opponentTeamGoals = 0;
  bool IsGameReady = true;
  bool IsFirstHalf = true;
  bool OpponentMadeFoul = false;
  bool PlayerMadeFoul = false;
  bool OpponentGotCornerKick = false;
  bool PlayerGotCornerKick = false;
  bool PlayerMissedGoal = false;
  bool OpponentMissedGoal = false;
  Vec3 foulPosition;
  bool isQuickMatch = false;
  bool OneGoalMatch = false;
  int CurrentMatch = 0;

  // Puts every field back to its first value. Tests only: the game never resets the record.
  static void ResetForTesting();

 private:
  GameManager() = default;
};

}  // namespace sevens
