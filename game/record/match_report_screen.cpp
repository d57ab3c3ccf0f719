/*
 * Puts a full-screen canvas with the current match's report over the dialogs, takes it down again,
 * and writes the same report to disk on request. The canvas handle doubles as the open state: Open
 * stores it and Close clears it. Showing and saving take separate paths, since Open only names a
 * picture while Save draws one itself from the recorder's summary. The recorder is looked up
 * afresh on each call, so nothing here holds a pointer to it between frames.
 */
#include "game/record/match_report_screen.h"

#include <ctime>

#include "engine/core/log.h"
#include "engine/text/fonts.h"
#include "engine/ui/ui_components.h"
#include "game/layout/canvas_layout.h"
#include "game/record/goal_replay.h"
#include "game/record/match_recorder.h"
#include "game/record/report_image.h"

namespace sevens {
namespace {

using layout::AddButton;
using layout::AddCanvas;
using layout::AddFullRect;
using layout::AddImage;
using layout::AddRect;
using layout::AddText;

// Over the match dialogs, under the replay's mark.
constexpr int kScreenOrder = 40;
// Open builds picture names from this and IsReportPictureName recognises them by it, so both must
// keep using the one constant.
constexpr const char* kPicturePrefix = "report/";

// Local time, ordered from year down to second, so file names sort by when they were saved.
std::string Stamp() {
  const std::time_t now = std::time(nullptr);
  char buffer[32];
  std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", std::localtime(&now));
  return buffer;
}

}  // namespace

bool MatchReportScreen::IsReportPictureName(std::string_view name) {
  return name.starts_with(kPicturePrefix);
}

void MatchReportScreen::Open() {
  const MatchRecorder* recorder = MatchRecorder::Of(engine_);
  // A second Open while the screen is up would overwrite screen_ and leave the first canvas with
  // no handle for Close to destroy.
  if (open() || !recorder || !recorder->hasMatch()) return;
  GameObject* canvas = AddCanvas(engine_, "MatchReportScreen", kScreenOrder);
  AddImage(*AddFullRect(engine_, "MatchReportBackdrop", *canvas), "ui/dialog_backdrop",
           {0.05f, 0.07f, 0.09f, 0.96f}, /*catchesTouches=*/true);
  // 1280x800 fitted above the buttons.
  GameObject* picture = AddRect(engine_, "MatchReportPicture", *canvas, {{0, 52}, {960, 600}});
  // The frame count makes the name change as recording goes on: match 2 after 5400 frames is
  // "report/2-5400", and a later opening with more frames gets another name.
  AddImage(*picture, kPicturePrefix + std::to_string(recorder->matches()) + "-" +
                         std::to_string(recorder->summary().frames));
  // BACK moves 130 left only when SAVE PNG shares the row; alone it stays at x 0.
  UiButton* back = AddButton(engine_, "MatchReportBackBtn", *canvas,
                             {{dir_ ? -130.0f : 0.0f, 38}, {240, 60}, layout::kBottom},
                             "ui/button_menu", "BACK", 24);
  back->onClick.AddListener([this] { Close(); });
  if (dir_) {
    UiButton* save =
        AddButton(engine_, "MatchReportSaveBtn", *canvas, {{130, 38}, {220, 56}, layout::kBottom},
                  "ui/button_menu", "SAVE PNG", 22);
    save->onClick.AddListener([this] { Save(); });
  }
  status_ = AddText(engine_, "MatchReportStatus", *canvas, {{0, 8}, {1100, 24}, layout::kBottom},
                    "", 16, {1, 1, 1, 0.8f})
                ->GetComponent<UiText>();
  screen_ = canvas;
}

void MatchReportScreen::Close() {
  // The handle may be empty, so closing a screen that isn't open does nothing.
  if (GameObject* o = screen_.get()) engine_.Destroy(o);
  screen_.reset();
}

std::optional<std::filesystem::path> MatchReportScreen::Save() {
  const MatchRecorder* recorder = MatchRecorder::Of(engine_);
  if (!dir_ || !recorder || !recorder->hasMatch()) return std::nullopt;
  std::error_code ec;
  // The error code keeps a failure from throwing; if the directory can't be made, the write below
  // fails and reports it.
  std::filesystem::create_directories(*dir_, ec);
  const auto path = *dir_ / ("report-" + Stamp() + ".png");
  std::string error;
  // Open only ever stores a UiText here, which makes the cast valid; with no screen built yet it
  // is null and the outcome goes to the log alone.
  auto* status = static_cast<UiText*>(status_.get());
  if (!WritePng(DrawMatchReport(recorder->summary(), FontModule::Of(engine_)), path, error)) {
    Log::Error("cannot write the match report: " + error);
    if (status) status->text = "Cannot write the report: " + error;
    return std::nullopt;
  }
  Log::Info("match report saved: " + path.string());
  if (status) status->text = "Saved: " + path.string();
  return path;
}

void MatchStoryButtons::Update() {
  const MatchRecorder* recorder = MatchRecorder::Of(engine());
  // A missing recorder counts as no goals, so the buttons are disabled rather than left as they
  // were.
  const bool goals = recorder && !recorder->goalClips().empty();
  for (const Handle<UiButton>& button : watchButtons) {
    UiButton* b = button.get();
    if (!b || !b->gameObject().activeInHierarchy()) continue;
    b->interactable = goals;
    if (UiText* label = b->gameObject().GetComponentInChildren<UiText>()) {
      label->text = goals ? "WATCH THE GOALS" : "NO GOALS TO WATCH";
    }
  }
}

void MatchStoryButtons::WatchTheGoalsClick() {
  if (GoalReplay* replay = GoalReplay::Of(engine())) replay->Start();
}

void MatchStoryButtons::MatchReportClick() {
  if (MatchReportScreen* screen = MatchReportScreen::Of(engine())) screen->Open();
}

void InstallMatchRecording(Engine& engine) {
  engine.AddModule<MatchRecorder>(engine);
  engine.AddModule<GoalReplay>(engine);
  engine.AddModule<MatchReportScreen>(engine);
}

}  // namespace sevens
