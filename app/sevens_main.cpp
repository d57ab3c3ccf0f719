// sevens: the desktop game. The platform layer draws and plays any scene; this file tells it what
// belongs to the game: its scenes, the kits and flags it paints (by the names of
// game/frontend/team_textures.h), the buttons the keys press, and
// the headless runner's autopilot for screenshots and the render benchmark.
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "app/autopilot/autopilot.h"
#include "app/options/ad_config_url.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/text/fonts.h"
#include "engine/ui/toast.h"
#include "engine/ui/ui_components.h"
#include "game/ads/social/store_pages.h"
#include "game/content/flags.h"
#include "game/content/teams.h"
#include "game/diag/sa_logger.h"
#include "game/frontend/button_action.h"
#include "game/frontend/team_textures.h"
#include "game/game.h"
#include "game/match/game_manager.h"
#include "game/match/game_ui_handler.h"
#include "game/match/sound_bank.h"
#include "game/match/sound_switches.h"
#include "game/record/match_recorder.h"
#include "game/record/match_report_screen.h"
#include "game/record/report_image.h"
#include "platform/desktop/desktop_game.h"
#include "platform/native/data_directory.h"

namespace {

using namespace sevens;
using platform::ControlAction;
using platform::Pixels;

// When no team has been chosen (a scene opened straight from the command line) the kit
// materials' own first teams play.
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

// A scene opened straight from the command line finds no teams chosen; give it two.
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

}  // namespace

int main(int argc, char** argv) {
  const auto start = std::chrono::steady_clock::now();
  // Past a file size limit (ulimit -f) a save fails with EFBIG and the store says it cannot be
  // written, instead of the game dying without a word.
  std::signal(SIGXFSZ, SIG_IGN);
  std::vector<std::string> args(argv + 1, argv + argc);
  // --ad-log and --ad-config-url are the game's own: the ad log window over every scene, and
  // the address of the remote ad configuration, for developers and testers.
  const bool adLog = std::erase(args, "--ad-log") > 0;
  // --toast TEXT (any number of them) shows toasts from the first frame on, to look at them.
  std::vector<std::string> toasts;
  std::string error;
  for (auto it = args.begin(); it != args.end();) {
    if (*it != "--toast") {
      ++it;
    } else if (it + 1 == args.end()) {
      error = "--toast needs a value";
      break;
    } else {
      toasts.push_back(*(it + 1));
      it = args.erase(it, it + 2);
    }
  }
  // --autoplay-mode quick|single|cup: the kind of match the autopilot picks on the mode screen.
  sim::AutopilotPlan plan;
  if (const auto at = std::find(args.begin(), args.end(), "--autoplay-mode");
      error.empty() && at != args.end()) {
    const auto mode = at + 1 == args.end() ? std::nullopt : sim::PlayModeFromName(*(at + 1));
    if (mode) {
      plan.mode = *mode;
      args.erase(at, at + 2);
    } else {
      error = "--autoplay-mode is quick, single or cup";
    }
  }
  GameSettings settings;
  if (error.empty()) settings.adConfigUrl = app::TakeAdConfigUrl(args, error);
  const auto options = error.empty() ? platform::ParseDesktopOptions(args, error) : std::nullopt;
  if (!options) {
    std::fprintf(stderr,
                 "sevens: %s\n%s              [--ad-log] [--ad-config-url URL] [--toast TEXT]\n"
                 "              [--autoplay-mode quick|single|cup]\n",
                 error.c_str(), platform::kDesktopUsage);
    return 2;
  }
  if (options->help) {
    std::printf(
        "%s              [--ad-log] [--ad-config-url URL] [--toast TEXT]\n"
        "              [--autoplay-mode quick|single|cup]\n",
        platform::kDesktopUsage);
    return 0;
  }
  // The sounds are synthesized while the window opens, not when the first scene plays one.
  auto sounds = std::async(std::launch::async, [] { PrepareGameSounds(); });
  if (options->scene || options->benchSeconds) ChooseDefaultTeams();
  platform::GameHooks hooks;
  // The engine the hooks serve, for the report picture painted from its recorder.
  Engine* game = nullptr;
  const std::filesystem::path pictures = DataDirectory::Resolve(options->dataDir);
  hooks.install = [&game, pictures, adLog, settings, toasts](Engine& engine) {
    game = &engine;
    InstallGame(engine, settings);
    InstallMatchRecording(engine);
    // The report's PNG goes beside the screenshots.
    MatchReportScreen::Of(engine)->setPictureDirectory(pictures);
    if (adLog) SALogger::CreateLogger(engine);
    if (auto* shown = engine.Module<Toasts>()) {
      for (const std::string& toast : toasts) shown->Show(toast);
    }
  };
  hooks.textures = {[](std::string_view name) { return ResolveTexture(name); },
                    [&game](std::string_view name) -> std::optional<Pixels> {
                      if (!MatchReportScreen::IsReportPictureName(name)) return Paint(name);
                      const MatchRecorder* recorder = game ? MatchRecorder::Of(*game) : nullptr;
                      if (!recorder || !recorder->hasMatch()) return std::nullopt;
                      const Fonts& fonts = FontModule::Of(*game);
                      return FromContent(DrawMatchReport(recorder->summary(), fonts));
                    }};
  hooks.buttons = Button;
  hooks.pressable = Pressable;
  // The headless runner's player: it sees the screen and acts through fingers alone, so on the
  // desktop it plays exactly as it does headless (menus included when no scene is given).
  std::unique_ptr<sim::Autopilot> autopilot;
  // Outside the render benchmark it watches the goals again and reads the report at half time
  // and full time, as a person at the desktop would.
  plan.lookBack = !options->benchSeconds;
  hooks.autopilot = [&autopilot, plan](Engine& engine) {
    if (!autopilot) autopilot = std::make_unique<sim::Autopilot>(engine, plan, 1);
    autopilot->Act();
  };
  return platform::RunDesktop(*options, hooks, start);
}
