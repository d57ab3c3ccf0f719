#include "game/scenes/match_screen.h"

#include <string>

#include "engine/ui/ui_components.h"
#include "game/match/game_manager.h"
#include "game/match/game_ui_handler.h"
#include "game/match/match_displays.h"
#include "game/match/other_dialogues_active.h"
#include "game/match/pause_controller.h"
#include "game/record/match_report_screen.h"
#include "game/scenes/frontend_scenes.h"
#include "game/scenes/menu_layout.h"

namespace sevens {
namespace {

// Laid out like the menus, for 1280×720 and scaled by the screen's height, so wider phones get
// more room at the sides and the thumb controls keep their size against the screen; the menus'
// layout pieces serve here too. Rects placed from a corner or an edge by their centre say so.
using menu_layout::AddButton;
using menu_layout::AddCanvas;
using menu_layout::AddFullRect;
using menu_layout::AddImage;
using menu_layout::AddRect;
using menu_layout::AddText;
using menu_layout::Bind;
using menu_layout::kBackdrop;
using menu_layout::kBottom;
using menu_layout::kBottomRight;
using menu_layout::kCentre;
using menu_layout::kTop;
using menu_layout::kTopRight;
constexpr Color kFaint{1, 1, 1, 0.6f};

// A button held like a trigger: down on press, up on release.
void BindHold(UiButton& button, Handle<GameUIHandler> ui, void (GameUIHandler::*click)(bool)) {
  button.onPress.AddListener([ui, click] {
    if (ui) (ui.get()->*click)(true);
  });
  button.onRelease.AddListener([ui, click] {
    if (ui) (ui.get()->*click)(false);
  });
}

// Four round action buttons in an arc around the shoot button, in the bottom-right corner where
// the right thumb rests; the joystick has the bottom-left.
void BuildControls(Engine& engine, GameObject& gui, GameUIHandler& handler) {
  GameObject& controls = *AddFullRect(engine, "Controls", gui);
  const Handle<GameUIHandler> ui(&handler);
  // A round button held like a trigger, `diameter` across, placed from the bottom-right corner.
  auto action = [&](const char* name, const char* sprite, const char* caption, Vec2 position,
                    float diameter, void (GameUIHandler::*click)(bool)) {
    UiButton* button =
        AddButton(engine, name, controls, {position, {diameter, diameter}, kBottomRight, kCentre},
                  sprite, caption, 20);
    BindHold(*button, ui, click);
    return &button->gameObject();
  };
  // The shoot button is the largest and nearest the corner; the others sit 200 units from it.
  handler.ShootBtnObj = action("ShootBtn", "ui/button_shoot", "SHOOT", {-130, 130}, 150,
                               &GameUIHandler::ShootBtnClick);
  handler.PassBtnObj =
      action("PassBtn", "ui/button_pass", "PASS", {-330, 130}, 110, &GameUIHandler::PassBtnClick);
  handler.TackleBtnObj = action("TackleBtn", "ui/button_tackle", "TACKLE", {-271, 271}, 110,
                                &GameUIHandler::TackleBtnClick);
  handler.SprintBtnObj = action("SprintBtn", "ui/button_sprint", "SPRINT", {-130, 330}, 110,
                                &GameUIHandler::SprintBtnClick);
  // Hidden until play is live (the kick-off shows the pass button to a taker at the ball): a
  // shot or pass pressed during a stoppage would kick the ball off the centre spot for good.
  for (const Handle<GameObject>* button :
       {&handler.ShootBtnObj, &handler.PassBtnObj, &handler.TackleBtnObj, &handler.SprintBtnObj}) {
    (*button)->SetActive(false);
  }

  UiButton* pause =
      AddButton(engine, "PauseBtn", controls, {{-60, -60}, {80, 80}, kTopRight, kCentre},
                "ui/button_pause", "II", 36);
  Bind(*pause, handler, &GameUIHandler::PauseBtnClick);

  // Diagnostic read-outs at the bottom centre, between the two thumbs, for developers only.
  GameObject& readOuts =
      *AddRect(engine, "JoystickReadOuts", controls, {{0, 14}, {240, 20}, kBottom, kCentre});
  readOuts.AddComponent<UiDiagnostic>();
  handler.JoystickX = AddText(engine, "JoystickX", readOuts, {{-60, 0}, {110, 20}}, "", 12, kFaint)
                          ->GetComponent<UiText>();
  handler.JoystickY = AddText(engine, "JoystickY", readOuts, {{60, 0}, {110, 20}}, "", 12, kFaint)
                          ->GetComponent<UiText>();
}

// The score line, centred at the top: each side's flag beside its count, the clock and the half
// between the counts. The displays move their x to swap the sides in the second half.
void BuildScoreLine(Engine& engine, GameObject& gui) {
  GameObject& holder = *AddRect(engine, "ScoreTime", gui, {{0, -12}, {740, 90}, kTop});
  // Below the banner that a pause shows and the resume leaves up.
  menu_layout::KeepClearOfBanner(holder);
  AddImage(holder, "ui/score_panel");
  holder.AddComponent<ScoreTimeGuiController>();

  GameObject& playerFlag =
      *AddRect(engine, "PlayerFlag", holder, {{scoreFieldFlagePosition::kRightX, 0}, {84, 56}});
  AddImage(playerFlag, "");
  playerFlag.AddComponent<flag1script>();
  playerFlag.AddComponent<scorefieldFlagePosition2>();

  GameObject& opponentFlag =
      *AddRect(engine, "OpponentFlag", holder, {{scoreFieldFlagePosition::kLeftX, 0}, {84, 56}});
  AddImage(opponentFlag, "");
  opponentFlag.AddComponent<flag2script>();
  opponentFlag.AddComponent<scoreFieldFlagePosition>();

  const Vec2 goalsSize{70, 60};
  AddText(engine, "PlayerGoals", holder, {{ScoreFieldController::kRightX, 0}, goalsSize}, "0", 40)
      ->AddComponent<ScoreFieldController>()
      ->playerGoals = true;
  AddText(engine, "OpponentGoals", holder, {{ScoreFieldController::kLeftX, 0}, goalsSize}, "0", 40)
      ->AddComponent<ScoreFieldController>()
      ->oppositeGoals = true;

  // A first-goal-wins match has no halves: its clock stands alone, without the half display.
  const bool halves = !GameManager::SharedObject()->OneGoalMatch;
  const float between = (ScoreFieldController::kLeftX + ScoreFieldController::kRightX) / 2;
  AddText(engine, "MatchTime", holder, {{between, halves ? 12.0f : 0.0f}, {150, 40}}, "00:00", 30)
      ->AddComponent<TimeFieldController>();
  if (halves) {
    AddText(engine, "HalfInfo", holder, {{between, -24}, {80, 24}}, "1st", 16)
        ->AddComponent<HalfInfoController>();
  }
}

// Over the whole screen, so nothing under it takes a touch while the game is paused. It is built
// shown: its controller registers itself on creation and hides the panel before the first frame.
void BuildPausePanel(Engine& engine, GameObject& gui) {
  GameObject& panel = *AddFullRect(engine, "PausePanel", gui);
  AddImage(panel, "ui/pause_backdrop", kBackdrop, /*catchesTouches=*/true);
  PauseController& pause = *panel.AddComponent<PauseController>();

  GameObject& box = *AddRect(engine, "PauseBox", panel, {{}, {520, 360}});
  AddImage(box, "ui/panel");
  AddText(engine, "PausedTitle", box, {{0, 110}, {400, 60}}, "PAUSED", 40);
  UiButton* resume =
      AddButton(engine, "ResumeBtn", box, {{0, 10}, {320, 84}}, "ui/button_resume", "RESUME", 28);
  Bind(*resume, pause, &PauseController::ResumeClick);
  resume->gameObject().AddComponent<UiDefaultFocus>();
  Bind(
      *AddButton(engine, "PauseMenuBtn", box, {{0, -100}, {320, 84}}, "ui/button_menu", "MENU", 28),
      pause, &PauseController::MenuClick);
}

struct Dialog {
  GameObject* root;
  // The panel in the middle that holds the text and the buttons.
  GameObject* box;
};

// A dialog over the whole screen: title, the two teams either side of the result, buttons below.
Dialog BuildDialog(Engine& engine, GameObject& canvas, const std::string& name, std::string title) {
  GameObject* dialog = AddFullRect(engine, name, canvas);
  AddImage(*dialog, "ui/dialog_backdrop", kBackdrop, /*catchesTouches=*/true);
  GameObject* box = AddRect(engine, name + "Box", *dialog, {{}, {720, 400}});
  AddImage(*box, "ui/panel");
  AddText(engine, name + "Title", *box, {{0, 140}, {600, 60}}, std::move(title), 44);
  // The record holds the teams chosen for this match by the time the match scene is built.
  const GameManager& record = *GameManager::SharedObject();
  AddText(engine, name + "PlayerTeam", *box, {{-230, 40}, {230, 50}}, record.playerTeamName, 26);
  AddText(engine, name + "OpponentTeam", *box, {{230, 40}, {230, 50}}, record.opponentTeamName, 26);
  AddText(engine, name + "Result", *box, {{0, 40}, {170, 60}}, "", 40)->AddComponent<MatchResult>();
  return {dialog, box};
}

}  // namespace

MatchScreen BuildMatchScreen(Engine& engine, GameObject& mainCamera) {
  Engine::BuildScope build(engine);

  GameObject& gui = *AddCanvas(engine, "GameGUI", 0);
  // Not under "GameGUI": the clock destroys that at the end of a half, and the dialogs' buttons
  // still need their handler then.
  auto* handler = engine.CreateObject("GameUIHandler")->AddComponent<GameUIHandler>();
  BuildControls(engine, gui, *handler);
  BuildScoreLine(engine, gui);
  BuildPausePanel(engine, gui);

  // Over the ad banner that the end of a half shows.
  GameObject& dialogs = *AddCanvas(engine, "MatchDialogs", kDialogSortOrder);

  const Dialog halfTime = BuildDialog(engine, dialogs, "HalfTimeDialog", "HALF TIME");
  Bind(*AddButton(engine, "HalfTimeMenuBtn", *halfTime.box, {{-150, -120}, {260, 84}},
                  "ui/button_menu", "MENU", 28),
       *handler, &GameUIHandler::FinishMenuBtnClick);
  UiButton* secondHalf = AddButton(engine, "SecondHalfBtn", *halfTime.box, {{150, -120}, {260, 84}},
                                   "ui/button_second_half", "SECOND HALF", 28);
  Bind(*secondHalf, *handler, &GameUIHandler::PlaySecondHalfBtnClick);
  secondHalf->gameObject().AddComponent<UiDefaultFocus>();

  const Dialog fullTime = BuildDialog(engine, dialogs, "MatchEndDialog", "FULL TIME");
  // Its one button goes on: to the next match of a cup, or back to the menus.
  UiButton* fullTimeMenu = AddButton(engine, "FullTimeMenuBtn", *fullTime.box,
                                     {{0, -120}, {320, 84}}, "ui/button_menu", "MENU", 28);
  Bind(*fullTimeMenu, *handler, &GameUIHandler::FinishMenuBtnClick);
  fullTimeMenu->gameObject().AddComponent<UiDefaultFocus>();

  // Beside each dialog's way on, smaller so that the keys' focus still starts there: the goals
  // again and the report of the match so far.
  auto* story = handler->gameObject().AddComponent<MatchStoryButtons>();
  for (const Dialog& dialog : {halfTime, fullTime}) {
    const std::string name = dialog.root->name();
    UiButton* watch = AddButton(engine, name + "WatchGoalsBtn", *dialog.box,
                                {{-150, -40}, {250, 52}}, "ui/button_menu", "WATCH THE GOALS", 20);
    Bind(*watch, *story, &MatchStoryButtons::WatchTheGoalsClick);
    story->watchButtons.emplace_back(watch);
    Bind(*AddButton(engine, name + "ReportBtn", *dialog.box, {{150, -40}, {250, 52}},
                    "ui/button_menu", "MATCH REPORT", 20),
         *story, &MatchStoryButtons::MatchReportClick);
  }

  // Hidden until the clock brings one up at the end of a half.
  halfTime.root->SetActive(false);
  fullTime.root->SetActive(false);
  const MatchScreen screen{halfTime.root, fullTime.root};

  auto* watcher = mainCamera.AddComponent<OtherDialoguesActive>();
  watcher->matchCompleted = screen.matchEndDialog;
  watcher->halfCompleted = screen.halfTimeDialog;
  return screen;
}

}  // namespace sevens
