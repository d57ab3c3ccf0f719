#include "app/setup/game_setup.h"

#include <memory>
#include <utility>

#include "app/autopilot/autopilot.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/text/fonts.h"
#include "engine/ui/toast.h"
#include "engine/ui/ui_components.h"
#include "game/content/flags.h"
#include "game/content/teams.h"
#include "game/diag/sa_logger.h"
#include "game/frontend/button_action.h"
#include "game/frontend/team_textures.h"
#include "game/match/game_manager.h"
#include "game/match/game_ui_handler.h"
#include "game/match/pause_controller.h"
#include "game/match/sound_switches.h"
#include "game/record/match_recorder.h"
#include "game/record/match_report_screen.h"
#include "game/record/report_image.h"

namespace sevens::app {
namespace {

using platform::ControlAction;
using platform::Pixels;

constexpr int kDefaultUserTeam = 0;
constexpr int kDefaultComputerTeam = 1;

Pixels FromContent(const content::RgbaImage& image) {
  Pixels p;
  p.width = image.width;
  p.height = image.height;
  p.rgba = image.rgba;
  return p;
}

std::optional<Pixels> Paint(std::string_view name) {
  // Flags are painted at twice the size the game names, so a large flag on a screen stays crisp.
  for (int i = 0; i < content::TeamCount(); ++i) {
    if (name == team_textures::Flag(i)) return FromContent(content::DrawFlag(i, 256, 160));
  }
  if (auto image = TeamTextureImage(name)) return FromContent(*image);
  return std::nullopt;
}

UiButton* Button(Engine& engine, ControlAction action) {
  auto of = [](const Handle<GameObject>& o) { return o ? o->GetComponent<UiButton>() : nullptr; };
  GameUIHandler* ui = GameUIHandler::Instance;
  switch (action) {
    case ControlAction::Pass: return ui ? of(ui->PassBtnObj) : nullptr;
    case ControlAction::Shoot: return ui ? of(ui->ShootBtnObj) : nullptr;
    case ControlAction::Sprint: return ui ? of(ui->SprintBtnObj) : nullptr;
    case ControlAction::Tackle: return ui ? of(ui->TackleBtnObj) : nullptr;
    case ControlAction::Pause: {
      GameObject* o = engine.Find("PauseBtn");
      return o ? o->GetComponent<UiButton>() : nullptr;
    }
    case ControlAction::Resume: {
      GameObject* o = engine.Find("ResumeBtn");
      return o ? o->GetComponent<UiButton>() : nullptr;
    }
  }
  return nullptr;
}

// The older pictures that act when tapped: the image buttons with an action, the sound switches.
bool Pressable(const ScreenTexture& picture) {
  const GameObject& o = picture.gameObject();
  if (const ButtonAction* action = o.GetComponent<ButtonAction>()) {
    return action->buttonType != ButtonAction::Buttons::None;
  }
  return o.GetComponent<MusicButton>() || o.GetComponent<SFXButton>();
}

// What the hooks share for as long as any of them is kept: the engine they serve, for the report
// picture painted from its recorder, and the autopilot, made on its first frame.
struct Shared {
  GameSetup setup;
  Engine* engine = nullptr;
  std::unique_ptr<sim::Autopilot> autopilot;
};

}  // namespace

platform::GameHooks MakeGameHooks(GameSetup setup) {
  auto shared = std::make_shared<Shared>();
  shared->setup = std::move(setup);
  platform::GameHooks hooks;
  hooks.install = [shared](Engine& engine) {
    const GameSetup& setup = shared->setup;
    shared->engine = &engine;
    InstallGame(engine, setup.settings);
    InstallMatchRecording(engine);
    MatchReportScreen::Of(engine)->setPictureDirectory(setup.pictureDirectory);
    if (setup.adLog) SALogger::CreateLogger(engine);
    if (auto* shown = engine.Module<Toasts>()) {
      for (const std::string& toast : setup.toasts) shown->Show(toast);
    }
  };
  hooks.textures = {[](std::string_view name) { return ResolveTexture(name); },
                    [shared](std::string_view name) -> std::optional<Pixels> {
                      if (!MatchReportScreen::IsReportPictureName(name)) return Paint(name);
                      Engine* game = shared->engine;
                      const MatchRecorder* recorder = game ? MatchRecorder::Of(*game) : nullptr;
                      if (!recorder || !recorder->hasMatch()) return std::nullopt;
                      const Fonts& fonts = FontModule::Of(*game);
                      return FromContent(DrawMatchReport(recorder->summary(), fonts));
                    }};
  hooks.buttons = Button;
  hooks.pressable = Pressable;
  hooks.pauseMatch = PauseMatchAtOnce;
  // The headless runner's player: it sees the screen and acts through fingers alone, so it plays
  // on a platform exactly as it does headless (menus included when no scene is given).
  hooks.autopilot = [shared](Engine& engine) {
    if (!shared->autopilot) {
      shared->autopilot = std::make_unique<sim::Autopilot>(engine, shared->setup.autopilotPlan, 1);
    }
    shared->autopilot->Act();
  };
  return hooks;
}

void ChooseDefaultTeams() {
  GameManager& record = *GameManager::SharedObject();
  if (!record.playerTeamTexture.empty()) return;
  auto fill = [](int index, std::string& name, std::string& shortName, std::string& texture,
                 std::string& hdTexture, std::string& flag, std::string& sprite) {
    const content::TeamInfo& team = content::Team(index);
    name = team.name;
    shortName = team.shortName;
    texture = team_textures::Kit(index);
    hdTexture = team_textures::KitHD(index);
    flag = sprite = team_textures::Flag(index);
  };
  fill(kDefaultUserTeam, record.playerTeamName, record.playerTeamShortName,
       record.playerTeamTexture, record.playerTeamHDTexture, record.playerTeamFlag,
       record.PlayerTeamFlagSprite);
  fill(kDefaultComputerTeam, record.opponentTeamName, record.opponentTeamShortName,
       record.opponentTeamTexture, record.opponentTeamHDTexture, record.opponentTeamFlag,
       record.OpponentTeamFlagSprite);
}

}  // namespace sevens::app
