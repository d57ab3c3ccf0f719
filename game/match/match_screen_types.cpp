/*
 * Binds component members to string names in the registry. Field entries belong to one object,
 * Static entries to the whole class, and Method entries name member functions. The strings stand
 * apart from the C++ names, so renaming a member does not change the name it is looked up by.
 */
#include "game/match/match_screen_types.h"

#include "game/control/player_position.h"
#include "game/match/game_ui_handler.h"
#include "game/match/init_game.h"
#include "game/match/match_displays.h"
#include "game/match/other_dialogues_active.h"
#include "game/match/pause_controller.h"

namespace sevens {

void RegisterMatchScreenTypes(TypeRegistry& types) {
  // The lambda reads Instance on each call instead of fixing the pointer now, when the object need
  // not exist yet; the leading + makes it a plain function pointer.
  types.Register<GameUIHandler>()
      .Singleton(+[] { return GameUIHandler::Instance; })
      .Field("PassBtnObj", &GameUIHandler::PassBtnObj)
      .Field("SprintBtnObj", &GameUIHandler::SprintBtnObj)
      .Field("ShootBtnObj", &GameUIHandler::ShootBtnObj)
      .Field("TackleBtnObj", &GameUIHandler::TackleBtnObj)
      .Field("touchCancelled", &GameUIHandler::touchCancelled)
      .Field("SprintBtnPressed", &GameUIHandler::SprintBtnPressed)
      .Field("PassBtnPressed", &GameUIHandler::PassBtnPressed)
      .Field("ShootBtnPressed", &GameUIHandler::ShootBtnPressed)
      .Field("TackleBtnPressed", &GameUIHandler::TackleBtnPressed)
      .Field("JoystickX", &GameUIHandler::JoystickX)
      .Field("JoystickY", &GameUIHandler::JoystickY)
      .Field("oda", &GameUIHandler::oda)
      .Method("PassBtnClick", &GameUIHandler::PassBtnClick)
      .Method("SprintBtnClick", &GameUIHandler::SprintBtnClick)
      .Method("ShootBtnClick", &GameUIHandler::ShootBtnClick)
      .Method("TackleBtnClick", &GameUIHandler::TackleBtnClick)
      .Method("PauseBtnClick", &GameUIHandler::PauseBtnClick)
      .Method("PlaySecondHalfBtnClick", &GameUIHandler::PlaySecondHalfBtnClick)
      .Method("FinishMenuBtnClick", &GameUIHandler::FinishMenuBtnClick);

  // Start hides the panel's object, but Instance, set in Awake, still leads to it. Writing
  // isPaused or calling pause changes the flag alone; PauseClick also mutes the sound and
  // schedules the stop of time.
  types.Register<PauseController>()
      .Singleton(+[] { return PauseController::Instance; })
      .Static("isPaused", &PauseController::isPaused)
      .Field("oda", &PauseController::oda)
      .Method("pause", &PauseController::pause)
      .Method("PauseClick", &PauseController::PauseClick)
      .Method("ResumeClick", &PauseController::ResumeClick)
      .Method("MenuClick", &PauseController::MenuClick)
      .Method("brisaAds", &PauseController::brisaAds);

  // Update recomputes isOtherDialogueActive from the two handles, so a value written to it lasts
  // until the next Update.
  types.Register<OtherDialoguesActive>()
      .Field("matchCompleted", &OtherDialoguesActive::matchCompleted)
      .Field("halfCompleted", &OtherDialoguesActive::halfCompleted)
      .Field("isOtherDialogueActive", &OtherDialoguesActive::isOtherDialogueActive);

  // With both flags set, a 2 to 1 lead reads 2 - 1 in the first half and 1 - 2 in the second; with
  // neither, the text is left alone.
  types.Register<ScoreFieldController>()
      .Field("playerGoals", &ScoreFieldController::playerGoals)
      .Field("oppositeGoals", &ScoreFieldController::oppositeGoals);
  types.Register<ScoreTimeGuiController>().Field("yPosition", &ScoreTimeGuiController::yPosition);
  // With both flags set the second count is padded, so 3 and 1 give 3 - 01.
  types.Register<MatchResult>()
      .Field("ourTeamScore", &MatchResult::ourTeamScore)
      .Field("opponentTeamScore", &MatchResult::opponentTeamScore);
  // HalfInfoController's `manager` is the match record, reachable as GameManager.
  types.Register<HalfInfoController>();
  // These displays follow the match record and have no settings of their own.
  types.Register<TimeFieldController>();
  types.Register<flag1script>();
  types.Register<flag2script>();
  types.Register<scoreFieldFlagePosition>();
  types.Register<scorefieldFlagePosition2>();

  // The class-wide flags the match screen's buttons write.
  types.Register<InitGame>()
      .Static("halfComplete", &InitGame::halfComplete)
      .Static("matchcomplete", &InitGame::matchcomplete);
  types.Register<PlayerPosition>()
      .Static("PlayerTurn", &PlayerPosition::PlayerTurn)
      .Static("FirstPassClick", &PlayerPosition::FirstPassClick);
}

}  // namespace sevens
