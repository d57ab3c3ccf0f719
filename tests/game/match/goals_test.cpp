#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/animation.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "game/content/clips.h"
#include "game/control/player_position.h"
#include "game/control/presentation.h"
#include "game/match/audio_manager.h"
#include "game/match/ball_script.h"
#include "game/match/game_manager.h"
#include "game/match/game_ui_handler.h"
#include "game/match/goal_celebration.h"
#include "game/match/goal_triggers.h"
#include "game/match/init_game.h"
#include "game/match/sound_bank.h"
#include "tests/game/game_fixture.h"

namespace sevens {
namespace {

// Names the goal the ball goes into, not the side that scores: a ball in the User end is a goal
// for the computer.
enum class End { User, Computer };

// Both goals with their controllers, the ball, the celebration with its camera and figures, the
// match camera, the controls panel, the clock and an audio manager with the goal roar.
class GoalsTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    // SetUp runs several times on one fixture object, and the pointers from an earlier run belong
    // to a world that is gone.
    figures.clear();
    record = GameManager::SharedObject();
    Engine::BuildScope build(*engine);
    GameObject* sounds = engine->CreateObject("Sounds");
    auto* audio = sounds->AddComponent<AudioManager>();
    roar = engine->CreateObject("onGoal", &sounds->transform())->AddComponent<AudioSource>();
    roar->setClip(GameSound("goal_roar"));
    audio->onGoal = roar;

    GameObject* b = engine->CreateObject("Ball");
    b->setTag("TheSoccerBall");
    b->transform().setPosition({0, 0.16f, 0});
    ballCollider = b->AddComponent<SphereCollider>(0.16f);
    ballBody = b->AddComponent<Rigidbody>();
    // There is no ground in this world, so with gravity the ball would fall away from where the
    // tests put it.
    ballBody->setUseGravity(false);
    ball = b->AddComponent<BallScript>();

    mainCamera = engine->CreateObject("Main Camera")->AddComponent<Camera>();
    GameObject* cam = engine->CreateObject("CelebrationCamera");
    celebrationCamera = cam->AddComponent<Camera>();
    celebration = cam->AddComponent<GoalCeleberationManager>();
    celebration->mCamera = mainCamera;
    // The order matters: index 0 is the figure shown for a goal by the user, index 1 the one for a
    // goal against the user.
    for (const char* name : {"PlayerCelebration", "OpponentCelebration"}) {
      GameObject* f = engine->CreateObject(name);
      f->transform().setPosition(kFigureStart);
      auto* animation = f->AddComponent<Animation>();
      // Gives the figure every celebration clip under its proper name and length, without real
      // animation data.
      for (const content::ClipSpec& c : content::CelebrationClips()) {
        animation->AddClip({std::string(c.name), c.length, WrapMode::Once});
      }
      f->AddComponent<CPlayerScript>();
      figures.push_back(f);
      celebration->players.emplace_back(f);
    }

    ui = engine->CreateObject("GameUIHandler")->AddComponent<GameUIHandler>();
    for (Handle<GameObject>* button :
         {&ui->PassBtnObj, &ui->SprintBtnObj, &ui->ShootBtnObj, &ui->TackleBtnObj}) {
      *button = engine->CreateObject("Button");
    }
    matchEnd = engine->CreateObject("MatchEndDialog");
    auto* clock = engine->CreateObject("MatchView")->AddComponent<InitGame>();
    clock->matchEndDialog = matchEnd;

    GameObject* taker = engine->CreateObject("Taker");
    takerSpots = taker->AddComponent<PlayerPosition>();
    // Starts disabled so that a goal against the user, which enables it, leaves a visible change.
    takerSpots->setEnabled(false);
    userGoal = engine->CreateObject("PlayerGoalTrigger")->AddComponent<PGTController>();
    userGoal->starterPlayer = taker;
    computerGoal = engine->CreateObject("OpponentGoalTrigger")->AddComponent<OGTController>();
  }

  // Lets the world start and moves the clock on past the start of the run.
  void Begin(bool oneGoalMatch) {
    Frames(1);
    // The audio manager would open the main menu of a whole game.
    AudioManager::au->CancelInvoke("OpenMainMenu");
    // Longer than the pause a goal needs between two scores: in the cases below an entry after 4 s
    // is ignored and one after 6 s counts.
    Seconds(8);
    record->OneGoalMatch = oneGoalMatch;
    record->IsGameReady = true;
    // Zero point for the times in the tables; Until and the checks are relative to it.
    t0 = engine->time().time;
  }

  // Plays up to a fixed moment rather than for a duration, so a chain of calls does not drift. It
  // does nothing if that moment has already passed.
  void Until(double at) {
    while (engine->time().time + 1e-9 < t0 + at) engine->Frame(1 / 60.0f);
  }

  // The ball goes into the net at that end; true if the crowd roared for it.
  bool Enter(End end) {
    // The user's goal is at negative x and the computer's at positive x.
    ballBody->Teleport({end == End::User ? -56.0f : 56.0f, 1, 0}, {});
    // Silences the roar of an earlier entry, so that isPlaying below answers for this entry alone.
    roar->Stop();
    if (end == End::User) {
      userGoal->OnTriggerEnter(*ballCollider);
    } else {
      computerGoal->OnTriggerEnter(*ballCollider);
    }
    return roar->isPlaying();
  }

  int Goals(End end) {
    // A ball in the user's goal is credited to the opponent, and the other way round.
    return end == End::User ? record->opponentTeamGoals : record->playerTeamGoals;
  }

  static constexpr Vec3 kFigureStart{-4, 0, -39.5f};

  GameManager* record = nullptr;
  AudioSource* roar = nullptr;
  SphereCollider* ballCollider = nullptr;
  Rigidbody* ballBody = nullptr;
  BallScript* ball = nullptr;
  Camera* mainCamera = nullptr;
  Camera* celebrationCamera = nullptr;
  GoalCeleberationManager* celebration = nullptr;
  std::vector<GameObject*> figures;
  GameUIHandler* ui = nullptr;
  GameObject* matchEnd = nullptr;
  PlayerPosition* takerSpots = nullptr;
  PGTController* userGoal = nullptr;
  OGTController* computerGoal = nullptr;
  double t0 = 0;
};

// What is expected at a moment after the first entry.
struct Check {
  // Seconds after t0.
  double at;
  int goals;
  // Expected IsGameReady, that is, whether play is running.
  bool live;
  bool celebrating;
};

// The checks sit just before and just after each expected change. A goal against the user counts
// at 0 s and its celebration ends at 2.5 s, with play waiting for the user. A goal by the user
// counts at 1.5 s, its celebration ends at 4 s, which is again 2.5 s later, and play resumes at
// 6.5 s.
TEST_F(GoalsTest, EachEndCountsGuardsAndRestartsInItsOwnTime) {
  const struct {
    const char* what;
    End end;
    std::vector<double> entries;
    // Entries that made the crowd roar. This can be more than the goals, since a second ball in
    // the computer's net roars without counting.
    int roars;
    std::vector<Check> checks;
    bool userKicksOffNext;
  } cases[] = {
      {"a goal against the user counts at once and waits for the user's kick-off",
       End::User,
       {0},
       1,
       {{0.01, 1, false, true},
        {2.45, 1, false, true},
        {2.55, 1, false, false},
        {9, 1, false, false}},
       true},
      {"a second entry 4 s after a goal against the user is ignored, one 6 s after counts",
       End::User,
       {0, 4, 6},
       2,
       {{4.01, 1, false, false}, {6.01, 2, false, true}},
       true},
      {"a goal by the user counts 1.5 s after the ball went in and restarts by 6.5 s",
       End::Computer,
       {0},
       1,
       {{1.45, 0, true, false},
        {1.55, 1, false, true},
        {3.95, 1, false, true},
        {4.05, 1, false, false},
        {6.45, 1, false, false},
        {6.55, 1, true, false}},
       false},
      {"two entries 0.5 s apart into the computer's goal: two roars, one goal",
       End::Computer,
       {0, 0.5},
       2,
       {{1.55, 1, false, true}, {2.05, 1, false, true}, {6.55, 1, true, false}},
       false},
      {"the ball entering again 1.1 s later, in the hands of a keeper who caught it in the net: "
       "one goal",
       End::Computer,
       {0, 1.1},
       2,
       {{1.55, 1, false, true}, {2.7, 1, false, true}, {6.55, 1, true, false}},
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Gives the case a world of its own. This comes on top of the SetUp the test framework has
    // already run, and the TearDown at the end of the loop body matches it.
    SetUp();
    // The opposite of what the goal will decide, so the change shows.
    PlayerPosition::PlayerTurn = !c.userKicksOffNext;
    ScopedLogCapture log;
    Begin(/*oneGoalMatch=*/false);
    size_t next = 0;
    int roars = 0;
    for (const Check& check : c.checks) {
      // Plays the entries that are due by this check, in order, before the check itself. With
      // entries at 0 and 0.5 and a first check at 1.55, both balls go in before anything is
      // compared.
      while (next < c.entries.size() && c.entries[next] <= check.at) {
        Until(c.entries[next++]);
        // Enter returns a bool, so this adds 1 for an entry that roared and 0 for one that was
        // ignored.
        roars += Enter(c.end);
      }
      Until(check.at);
      SCOPED_TRACE("at " + std::to_string(check.at) + " s");
      EXPECT_EQ(Goals(c.end), check.goals);
      // The goal must never be credited to the other side as well.
      EXPECT_EQ(Goals(c.end == End::User ? End::Computer : End::User), 0);
      EXPECT_EQ(record->IsGameReady, check.live);
      EXPECT_EQ(celebrationCamera->enabled(), check.celebrating);
      // Exactly one of the two cameras is on at a time.
      EXPECT_EQ(mainCamera->enabled(), !check.celebrating);
      GameObject* figure = figures[c.end == End::User ? 1 : 0];
      EXPECT_EQ(figure->activeSelf(), check.celebrating);
      if (!check.celebrating) {
        // The figure has to be back where it began, or the next celebration would start from
        // wherever the last one ended.
        EXPECT_EQ(figure->transform().position(), kFigureStart);
      }
      // Before the goal counts, the turn still has the opposite value set above, so these checks
      // wait for it.
      if (check.goals > 0) {
        EXPECT_EQ(PlayerPosition::PlayerTurn, c.userKicksOffNext);
        EXPECT_FALSE(ui->ShootBtnObj->activeSelf());
      }
    }
    EXPECT_EQ(roars, c.roars);
    // The taker is prepared only when the user is to kick off, which is after a goal in the user's
    // own net.
    EXPECT_EQ(takerSpots->enabled(), c.end == End::User);
    EXPECT_TRUE(log.Contains(c.end == End::User ? "PGT Controller Finish is OneGoalMatch=False"
                                                : "OGT Controller Finish is OneGoalMatch=False"));
    EXPECT_TRUE(log.Contains("---- Goal CelebrationManager Reset"));
    EXPECT_EQ(log.Contains("OGT startPlay"), c.end == End::Computer);
    EXPECT_FALSE(log.Contains("quickmatch finish call from PGT Controller"));
    TearDown();
  }
}

TEST_F(GoalsTest, TheBallGoesBackToTheSpotUnlessTheUserScoredTheOneGoal) {
  const struct {
    const char* what;
    End end;
    bool oneGoalMatch;
    // Seconds from the entry until the score changes: at once for a goal against the user, 1.5 s
    // for one by the user.
    double countedAt;
    bool ballBackOnTheSpot;
    // The full-time dialog comes 2 s after the goal has counted, hence 2 at the user's end and 1.5
    // + 2 = 3.5 at the computer's.
    double finishedAt;  // 0: the match goes on
  } cases[] = {
      {"against the user", End::User, false, 0, true, 0},
      {"by the user", End::Computer, false, 1.5, true, 0},
      {"against the user, one-goal match", End::User, true, 0, true, 2},
      {"by the user, one-goal match", End::Computer, true, 1.5, false, 3.5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    ScopedLogCapture log;
    Begin(c.oneGoalMatch);
    Enter(c.end);
    // 0.05 s is three frames, enough for the goal to have been counted but well short of the next
    // event.
    Until(c.countedAt + 0.05);
    EXPECT_EQ(Goals(c.end), 1);
    // An exact comparison is fine here, because the reset is expected to copy the stored spot.
    EXPECT_EQ(ball->transform().position() == ball->initialPosition, c.ballBackOnTheSpot);
    if (c.finishedAt > 0) {
      Until(c.finishedAt - 0.05);
      EXPECT_FALSE(record->ShowMatchEndDialog);
      Until(c.finishedAt + 0.05);
      EXPECT_TRUE(record->ShowMatchEndDialog);
      EXPECT_TRUE(matchEnd->activeSelf());
      // The match is over: the ball going in again, at either end, is no goal.
      Until(c.finishedAt + 0.5);
      EXPECT_FALSE(Enter(End::Computer));
      Until(c.finishedAt + 1);
      EXPECT_FALSE(Enter(End::User));
    }
    // Long enough for a late goal to show up: one wrongly accepted at 4 s would be added by 5.5 s.
    Until(10);
    EXPECT_EQ(Goals(c.end), 1);
    if (c.finishedAt > 0) {
      EXPECT_EQ(Goals(c.end == End::User ? End::Computer : End::User), 0);
    }
    // The message is expected after a one-goal match at either end, although it names only one of
    // the controllers.
    EXPECT_EQ(log.Contains("quickmatch finish call from PGT Controller"), c.finishedAt > 0);
    EXPECT_EQ(record->ShowMatchEndDialog, c.finishedAt > 0);
    // A one-goal match keeps the celebration up behind the full-time dialog.
    EXPECT_EQ(celebrationCamera->enabled(), c.oneGoalMatch);
    EXPECT_EQ(log.Contains("---- Goal CelebrationManager Reset"), !c.oneGoalMatch);
    TearDown();
  }
}

// A one-goal match is decided by its first goal: from its count on, a ball entering either goal
// is no goal, even in the seconds before the full-time dialog, and the match finishes once. The
// second entries come just after the count, and just before the finish: the ball carried back
// into the computer's net by the keeper who took it there is the likeliest of them.
TEST_F(GoalsTest, TheFirstGoalOfAOneGoalMatchIsTheOnlyOne) {
  const struct {
    const char* what;
    End first;
    // The user's goal counts 1.5 s after the ball went in and finishes the match 2 s later, the
    // computer's counts at once and finishes 2 s later.
    End second;
    double secondAt;
  } cases[] = {
      {"by the user, then in the computer's net again", End::Computer, End::Computer, 1.55},
      {"by the user, then in the computer's net again late", End::Computer, End::Computer, 1.95},
      {"by the user, then in the user's net", End::Computer, End::User, 3.4},
      {"against the user, then in the user's net again", End::User, End::User, 1.9},
      {"against the user, then in the computer's net", End::User, End::Computer, 0.4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    ScopedLogCapture log;
    Begin(/*oneGoalMatch=*/true);
    Enter(c.first);
    Until(c.secondAt);
    ASSERT_EQ(Goals(c.first), 1);
    EXPECT_FALSE(Enter(c.second));
    Until(10);
    EXPECT_EQ(Goals(c.first), 1);
    EXPECT_EQ(Goals(c.first == End::User ? End::Computer : End::User), 0);
    EXPECT_TRUE(record->ShowMatchEndDialog);
    int counts = 0;
    int finishes = 0;
    for (const LogRecord& r : log.sink().Records()) {
      counts += r.text.find("Controller Finish is OneGoalMatch=True") != std::string::npos;
      finishes += r.text.find("QuckMatchFinish") != std::string::npos;
    }
    EXPECT_EQ(counts, 1);
    EXPECT_EQ(finishes, 1);
    TearDown();
  }
}

// The full-time whistle settles the score: a ball in the net before it is a goal (the user's,
// still waiting out its 1.5 s, is counted at the whistle), one in the net after it is none, and
// the result handed to the cup is the same on every frame after.
TEST_F(GoalsTest, TheFullTimeWhistleSettlesTheScoreAtBothEnds) {
  // Static so that the lambda below can reach it without a capture. It is cleared for each case
  // because it outlives them.
  static std::vector<std::pair<int, int>> recorded;
  const struct {
    const char* what;
    End end;
    double enteredAt;  // the whistle blows at 1 s
    int goals;
  } cases[] = {
      {"against the user just before the whistle", End::User, 0.95, 1},
      {"against the user just after the whistle", End::User, 1.05, 0},
      {"by the user just before the whistle, counted at it", End::Computer, 0.95, 1},
      {"by the user 1 s before the whistle, counted at it", End::Computer, 0, 1},
      {"by the user just after the whistle", End::Computer, 1.05, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    // Ending a second half is what ends the match and hands its result to the cup.
    record->IsFirstHalf = false;
    recorded.clear();
    InitGame::cupResultStep = [] {
      const GameManager* r = GameManager::SharedObject();
      recorded.emplace_back(r->playerTeamGoals, r->opponentTeamGoals);
    };
    Begin(/*oneGoalMatch=*/false);
    // Set after Begin, so that nothing in the start-up can zero them. Starting from 2 rather than
    // 0 also shows up a score that is wiped instead of added to.
    record->playerTeamGoals = 2;
    record->opponentTeamGoals = 2;
    bool entered = false;
    // Called before each frame, it sends the ball in on the first one at or after the due time and
    // does nothing from then on. Both loops use it, since the entry may fall on either side of the
    // whistle.
    auto enterWhenDue = [&] {
      if (entered || engine->time().time + 1e-9 < t0 + c.enteredAt) return;
      entered = true;
      const bool roared = Enter(c.end);
      // A ball that will count must be cheered and one after the whistle must stay silent, so the
      // roar and the score agree.
      EXPECT_EQ(roared, c.goals == 1);
    };
    while (engine->time().time + 1e-9 < t0 + 1) {
      enterWhenDue();
      engine->Frame(1 / 60.0f);
    }
    // Puts the clock one second past the limit, so that the next frame blows the whistle. A match
    // time of 15 minutes would give 15 * 60 + 1 = 901.
    record->GameTime = InitGame::Instance->MatchTime * 60 + 1;
    engine->Frame(1 / 60.0f);
    ASSERT_TRUE(record->ShowMatchEndDialog);
    // Runs far beyond the 1.5 s delay. An entry at 0.95 was due to count at 2.45, and having been
    // counted at the whistle it must not be counted again then.
    while (engine->time().time < t0 + 12) {
      enterWhenDue();
      engine->Frame(1 / 60.0f);
    }
    ASSERT_TRUE(entered);
    // Starting from 2 - 2, a goal at the user's end makes it 2 - 3 and one at the computer's end 3
    // - 2.
    const std::pair<int, int> expected =
        c.end == End::User ? std::pair{2, 2 + c.goals} : std::pair{2 + c.goals, 2};
    EXPECT_EQ(Goals(c.end), 2 + c.goals);
    // Without this, the loop below would pass even if no result had been recorded.
    ASSERT_FALSE(recorded.empty());
    for (const auto& result : recorded) EXPECT_EQ(result, expected);
    EXPECT_FALSE(record->IsGameReady);
    TearDown();
  }
}

}  // namespace
}  // namespace sevens
