// Goal replays at the half-time and full-time dialogs: they show the recorded frames on the
// scene's own figures, and the match carries on exactly as if nobody had watched.
#include "game/record/goal_replay.h"

#include <stb/stb_image.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <memory>
#include <optional>

#include "engine/audio/audio_system.h"
#include "engine/input/input.h"
#include "engine/physics/rigidbody.h"
#include "engine/services/network_reachability.h"
#include "engine/services/simulated_ad_networks.h"
#include "engine/ui/ui_components.h"
#include "game/match/ball_script.h"
#include "game/record/match_recorder.h"
#include "game/record/match_report_screen.h"
#include "game/record/report_image.h"
#include "tests/app/sim/sim_fixture.h"

namespace sevens::sim {
namespace {

class GoalReplayTest : public SimTest {
 protected:
  // A match of seed 5 with 8-minute halves and three goals. A change to how matches go moves the
  // goals: then pick another seed with three (sevens-sim --mode single --half-minutes 8 --seed S).
  static PlayOptions ThreeGoals() { return Single(5, 2, 8); }

  // Plays until the full-time dialog shows.
  void UntilFullTime() {
    while (runner->Step()) {
    }
    ASSERT_NE(game->engine().Find("MatchEndDialog"), nullptr);
  }

  // Plays until the half-time dialog shows.
  void UntilHalfTime() {
    while (!game->engine().Find("HalfTimeDialog")) ASSERT_TRUE(runner->Step());
  }

  // Every recorded body's place and rotation as the scene has them.
  std::array<Transform::LocalPose, kRecordedBodies> Poses() const {
    std::array<Transform::LocalPose, kRecordedBodies> out{};
    const MatchRecorder& recorder = *MatchRecorder::Of(game->engine());
    for (int i = 0; i < kRecordedBodies; ++i) {
      if (GameObject* o = recorder.bodies()[i].get()) out[i] = o->transform().localPose();
    }
    return out;
  }

  static void Press(Engine& engine, bool down) {
    engine.Module<Input>()->InjectKey(KeyCode::Space, down);
  }
};

TEST_F(GoalReplayTest, AReplayShowsTheRecordedPlacesOfEveryGoal) {
  Start(ThreeGoals());
  UntilFullTime();
  Engine& engine = game->engine();
  const MatchRecorder& recorder = *MatchRecorder::Of(engine);
  ASSERT_EQ(recorder.goalClips().size(), 3u);
  for (const GoalClip& clip : recorder.goalClips()) {
    ASSERT_GT(clip.frames.size(), 200u);
    // The clip runs up to the ball crossing the line, and the ball is over it there.
    EXPECT_GT(std::abs(clip.frames[clip.crossing].bodies[kRecordedBall].position.x), 55);
    EXPECT_LE(std::abs(clip.frames[clip.crossing - 1].bodies[kRecordedBall].position.x), 55);
    EXPECT_GT(std::abs(clip.frames.back().bodies[kRecordedBall].position.x), 55);
    EXPECT_EQ(clip.goal.type, MatchEventType::Goal);
  }

  // Full time shows the ad banner (here one of its own, the run being offline); the replay steps
  // the match's screens aside, not the banner.
  NetworkReachability::SetOverride(true);
  std::unique_ptr<AdUnit> shownBanner =
      SimulatedAdNetworks::Of(engine)->Find("AdMob")->CreateUnit(AdFormat::Banner, "b");
  shownBanner->Load();
  shownBanner->Show();
  for (int i = 0; i < 120 && !engine.Find("AdBanner"); ++i) game->Frame();
  NetworkReachability::SetOverride(std::nullopt);
  const GameObject* banner = engine.Find("AdBanner");
  ASSERT_NE(banner, nullptr);
  GoalReplay& replay = *GoalReplay::Of(engine);
  ASSERT_TRUE(replay.Start());
  EXPECT_FALSE(replay.Start());
  EXPECT_FALSE(engine.Find("MatchDialogs")->GetComponent<Canvas>()->enabled());
  EXPECT_TRUE(banner->GetComponent<Canvas>()->enabled());
  size_t shown = 0;
  std::array<bool, 3> goalsSeen{};
  while (replay.playing()) {
    ASSERT_LT(shown, 2000u) << "the replay never ended";
    game->Frame();
    if (!replay.playing()) break;
    ++shown;
    goalsSeen[replay.goalIndex()] = true;
    ASSERT_NE(engine.Find("ReplayMark"), nullptr);
    const RecordedFrame& frame = *replay.shownFrame();
    for (int i = 0; i < kRecordedBodies; ++i) {
      const GameObject* o = recorder.bodies()[i].get();
      ASSERT_NE(o, nullptr);
      EXPECT_EQ(o->transform().position(), frame.bodies[i].position) << "body " << i;
    }
  }
  EXPECT_TRUE(goalsSeen[0] && goalsSeen[1] && goalsSeen[2]);
  EXPECT_GT(shown, 600u);
  game->Frame();
  EXPECT_EQ(engine.Find("ReplayOverlay"), nullptr);
  EXPECT_EQ(engine.Find("ReplayCamera"), nullptr);
}

// Two goals into the user's goal: the first ball is seen over the line before the goal puts it
// back on the spot, the second is fast enough to be over and back on the spot within one frame.
// Each clip crosses at that goal, and the second never shows the first one's crossing.
TEST_F(GoalReplayTest, EveryClipCrossesTheLineOfItsOwnGoal) {
  Start(Single(3, 2, 2));
  ASSERT_TRUE(UntilLive());
  Engine& engine = game->engine();
  GameObject& ball = *engine.FindWithTag("TheSoccerBall");
  const GameManager& record = *GameManager::SharedObject();
  // The ball is seen lying at `from` for a frame, then goes towards the goal at `speed`.
  auto shoot = [&](Vec3 from, float speed) {
    ball.GetComponent<BallScript>()->SetFree();
    ball.transform().setPosition(from);
    ball.GetComponent<Rigidbody>()->setVelocity({});
    game->Frame();
    ball.GetComponent<Rigidbody>()->setVelocity({-speed, 0, 0});
    const int before = record.opponentTeamGoals;
    for (int f = 0; f < 30 && record.opponentTeamGoals == before; ++f) game->Frame();
    ASSERT_EQ(record.opponentTeamGoals, before + 1);
  };
  shoot({-54.9f, 0.16f, 2.5f}, 8);
  // The next goal against the user counts only 5 s after this one.
  for (int f = 0; f < 6 * 60; ++f) game->Frame();
  // At the ball's top speed from a hair short of the line: in the goal within one step.
  shoot({-54.95f, 0.16f, -2.5f}, BallScript::kMaxSpeed);

  const std::vector<GoalClip>& clips = MatchRecorder::Of(engine)->goalClips();
  ASSERT_EQ(clips.size(), 2u);
  for (const GoalClip& clip : clips) {
    ASSERT_GT(clip.crossing, 0u);
    const Vec3 over = clip.frames[clip.crossing].bodies[kRecordedBall].position;
    EXPECT_LT(over.x, -55);
    EXPECT_GE(clip.frames[clip.crossing - 1].bodies[kRecordedBall].position.x, -55);
    EXPECT_EQ(clip.goal.at.y, over.z);
  }
  EXPECT_GT(clips[1].frames[clips[1].crossing].time, clips[0].goal.time);
  EXPECT_LT(clips[1].frames[clips[1].crossing].bodies[kRecordedBall].position.z, 0);
}

// Two launches of the same match: one watches the goals at half time and skips with a key, the
// other only presses the key. The scene is the same the moment the replay is skipped, the
// half-time dialog leads on as before and the second half plays out to the same full time.
TEST_F(GoalReplayTest, SkippingAReplayLeavesTheMatchToItsOwnRules) {
  struct Seen {
    uint64_t atSkip = 0;
    std::array<Transform::LocalPose, kRecordedBodies> poses;
    MatchOutcome end;
    float volume = 0;
  };
  auto play = [&](bool watch) {
    Seen seen;
    Start(ThreeGoals());
    UntilHalfTime();
    Engine& engine = game->engine();
    if (watch) {
      EXPECT_TRUE(GoalReplay::Of(engine)->Start());
    }
    // Under a second: the autopilot's press of the second half's button comes later.
    for (int f = 0; f < 40; ++f) {
      EXPECT_TRUE(runner->Step());
      if (watch) {
        EXPECT_EQ(engine.Module<AudioSystem>()->listenerVolume(), 1);
      }
    }
    Press(engine, true);
    EXPECT_TRUE(runner->Step());
    Press(engine, false);
    EXPECT_FALSE(GoalReplay::Of(engine)->playing());
    EXPECT_TRUE(runner->Step());
    EXPECT_EQ(engine.Find("ReplayOverlay"), nullptr);
    seen.atSkip = StateHash(engine);
    seen.poses = Poses();
    seen.volume = engine.Module<AudioSystem>()->listenerVolume();
    while (runner->Step()) {
    }
    seen.end = runner->End(true);
    return seen;
  };
  const Seen watched = play(true);
  const Seen not_watched = play(false);
  EXPECT_EQ(watched.atSkip, not_watched.atSkip);
  for (int i = 0; i < kRecordedBodies; ++i) {
    EXPECT_EQ(watched.poses[i].position, not_watched.poses[i].position) << "body " << i;
  }
  EXPECT_EQ(watched.volume, not_watched.volume);
  ASSERT_TRUE(watched.end.report.finished);
  EXPECT_EQ(ReportJson(watched.end.report), ReportJson(not_watched.end.report));
}

// The full-time dialog's report: the button opens the report screen over the dialog, SAVE PNG
// writes the picture into the directory beside the screenshots, BACK leaves the dialog as it was.
// A match without goals says so on its watch button.
TEST_F(GoalReplayTest, TheReportScreenOpensSavesAndGoesBack) {
  Start(Single(7, 2, 1));
  while (runner->Step()) {
  }
  Engine& engine = game->engine();
  ASSERT_NE(engine.Find("MatchEndDialog"), nullptr);
  ASSERT_TRUE(MatchRecorder::Of(engine)->goalClips().empty());
  game->Frame();
  const UiButton* watch = engine.Find("MatchEndDialogWatchGoalsBtn")->GetComponent<UiButton>();
  EXPECT_FALSE(watch->interactable);
  EXPECT_EQ(watch->gameObject().GetComponentInChildren<UiText>()->text, "NO GOALS TO WATCH");
  EXPECT_FALSE(GoalReplay::Of(engine)->Start());

  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("sevens-report-screen-" + std::to_string(getpid()));
  MatchReportScreen& screen = *MatchReportScreen::Of(engine);
  screen.setPictureDirectory(dir);
  engine.Find("MatchEndDialogReportBtn")->GetComponent<UiButton>()->onClick.Invoke();
  game->Frame();
  ASSERT_TRUE(screen.open());
  const GameObject* picture = engine.Find("MatchReportPicture");
  ASSERT_NE(picture, nullptr);
  EXPECT_TRUE(MatchReportScreen::IsReportPictureName(picture->GetComponent<UiImage>()->sprite));
  const auto saved = screen.Save();
  ASSERT_TRUE(saved);
  int w = 0, h = 0, channels = 0;
  EXPECT_TRUE(stbi_info(saved->c_str(), &w, &h, &channels));
  EXPECT_EQ(w, kReportWidth);
  EXPECT_EQ(h, kReportHeight);
  engine.Find("MatchReportBackBtn")->GetComponent<UiButton>()->onClick.Invoke();
  game->Frame();
  EXPECT_FALSE(screen.open());
  EXPECT_EQ(engine.Find("MatchReportScreen"), nullptr);
  EXPECT_NE(engine.Find("MatchEndDialog"), nullptr);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace sevens::sim
