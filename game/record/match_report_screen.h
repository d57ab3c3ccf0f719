// The full-time report on the desktop: the report picture over the whole screen, reached from the
// half-time and full-time dialogs, with a button back to the dialog and one that writes the
// picture as a PNG beside the screenshots. The picture itself is painted by the platform from the
// recorder's summary under the name ReportPictureName() gives.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/ui/ui_components.h"

namespace sevens {

class MatchReportScreen : public EngineModule {
 public:
  explicit MatchReportScreen(Engine& engine) : engine_(engine) {}

  static MatchReportScreen* Of(const Engine& engine) { return engine.Module<MatchReportScreen>(); }

  // Where "SAVE PNG" writes; none leaves the button out.
  void setPictureDirectory(std::optional<std::filesystem::path> dir) { dir_ = std::move(dir); }

  void Open();
  void Close();
  // Writes the report of the match as it stands now; the path written, or none.
  std::optional<std::filesystem::path> Save();
  bool open() const { return static_cast<bool>(screen_); }

  // "report/N-F": the N-th match's report as of frame F of its recording.
  static bool IsReportPictureName(std::string_view name);

 private:
  Engine& engine_;
  std::optional<std::filesystem::path> dir_;
  Handle<GameObject> screen_;
  Handle<Component> status_;
};

// The dialogs' buttons that lead to the goal replays and the report. A watch button says so when
// the match has no goal to watch yet.
class MatchStoryButtons : public Component {
  SEVENS_COMPONENT(MatchStoryButtons)

  std::vector<Handle<UiButton>> watchButtons;

  void Update() override;
  void WatchTheGoalsClick();
  void MatchReportClick();
};

// The recorder, the goal replays and the report screen, on an engine that has the game.
void InstallMatchRecording(Engine& engine);

}  // namespace sevens
