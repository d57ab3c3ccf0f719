/*
 * Checks how clips on an Animation component advance, end, follow one another from the queue and
 * come back from a snapshot. Each test builds its own Engine, puts the component on an object
 * named P, and steps fixed-length frames through Frames, so an expected time is a frame count
 * divided by the frame rate. Steps within a test build on each other: the clip times left by one
 * block are the starting point of the next. One test drives the clip from a script component
 * instead, to pin down what a script sees within a frame.
 */
#include "engine/anim/animation.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace sevens {
namespace {

void Frames(Engine& e, int n, float fps = 60) {
  for (int i = 0; i < n; ++i) e.Frame(1 / fps);
}

// One row of the table: a clip's settings, how many frames to run, and what must hold afterwards.
// Until a Once clip ends, normalizedTime is frames / fps * timeScale * speed / length; at speed 2,
// 14 frames give 14 / 60 * 2 / 0.5 = 28 / 30.
struct AdvanceCase {
  const char* what;
  WrapMode wrap;
  float length;
  float speed;
  float timeScale;
  float fps;
  int frames;
  bool playing;
  // Counts whole cycles too, so it passes 1 for the wrap modes that go on, while poseTime stays
  // within 0 to 1. Ping-pong at 1.5 is halfway back, hence pose 0.5.
  double normalizedTime;
  float poseTime;
};

const AdvanceCase kAdvanceCases[] = {
    {"once, last frame before its end", WrapMode::Once, 0.5f, 1, 1, 60, 29, true, 29 / 30.0,
     29 / 30.0f},
    {"once, ends after length seconds", WrapMode::Once, 0.5f, 1, 1, 60, 30, false, 1, 1},
    {"once at 24 fps, before its end", WrapMode::Once, 0.5f, 1, 1, 24, 11, true, 11 / 12.0,
     11 / 12.0f},
    {"once at 24 fps, ends", WrapMode::Once, 0.5f, 1, 1, 24, 12, false, 1, 1},
    {"frame times that sum a hair short of the length", WrapMode::Once, 0.5f, 1, 1, 50, 25, false,
     1, 1},
    {"speed 2, before its end", WrapMode::Once, 0.5f, 2, 1, 60, 14, true, 28 / 30.0, 28 / 30.0f},
    {"speed 2, ends after length / speed", WrapMode::Once, 0.5f, 2, 1, 60, 15, false, 1, 1},
    {"time scale 0.5, before its end", WrapMode::Once, 0.5f, 1, 0.5f, 60, 59, true, 59 / 60.0,
     59 / 60.0f},
    {"time scale 0.5, ends after length seconds of game time", WrapMode::Once, 0.5f, 1, 0.5f, 60,
     60, false, 1, 1},
    {"time scale 0 freezes", WrapMode::Once, 0.5f, 1, 0, 60, 100, true, 0, 0},
    {"speed 0 holds the first frame", WrapMode::Once, 0.5f, 0, 1, 60, 100, true, 0, 0},
    {"loop wraps and counts cycles", WrapMode::Loop, 1, 1, 1, 60, 150, true, 2.5, 0.5f},
    {"ping-pong comes back", WrapMode::PingPong, 1, 1, 1, 60, 90, true, 1.5, 0.5f},
    {"clamp-forever holds its end and keeps playing", WrapMode::ClampForever, 1, 1, 1, 60, 120,
     true, 2, 1},
};

TEST(Animation, ClipsAdvanceByGameTimeAndSpeed) {
  for (const AdvanceCase& c : kAdvanceCases) {
    SCOPED_TRACE(c.what);
    Engine e;
    auto* a = e.CreateObject("P")->AddComponent<Animation>();
    ASSERT_TRUE(a->AddClip({"clip", c.length, c.wrap}));
    a->state("clip")->setSpeed(c.speed);
    e.time().timeScale = c.timeScale;
    ASSERT_TRUE(a->Play("clip"));
    Frames(e, c.frames, c.fps);
    const AnimationState* s = a->state("clip");
    EXPECT_EQ(a->IsPlaying("clip"), c.playing);
    EXPECT_EQ(a->isPlaying(), c.playing);
    EXPECT_NEAR(s->normalizedTime(), c.normalizedTime, 1e-5);
    // A clip that ran out by itself remains the current one, so its last pose can still be read.
    ASSERT_EQ(a->currentClip(), s);
    EXPECT_NEAR(s->poseTime(), c.poseTime, 1e-5);
  }
}

TEST(Animation, PlayStopsTheOthersAndUnknownClipsWarn) {
  Engine e;
  auto* a = e.CreateObject("P")->AddComponent<Animation>();
  a->AddClip({"idle", 1, WrapMode::Loop});
  a->AddClip({"run", 0.6f, WrapMode::Loop});
  a->Play("idle");
  Frames(e, 20);
  a->Play("run");
  EXPECT_FALSE(a->IsPlaying("idle"));
  EXPECT_EQ(a->state("idle")->time(), 0);
  EXPECT_TRUE(a->IsPlaying("run"));
  EXPECT_EQ(a->currentClip()->name(), "run");

  ScopedLogCapture log;
  EXPECT_FALSE(a->Play("dive"));
  EXPECT_FALSE(a->PlayQueued("dive"));
  EXPECT_TRUE(log.Contains("no animation clip \"dive\" on P"));
  EXPECT_TRUE(a->IsPlaying("run"));
  EXPECT_EQ(a->state("dive"), nullptr);

  // Six frames are 0.1 s, which also shows that the refused clips did not disturb the running one.
  // Playing it again then rewinds it to 0.
  Frames(e, 6);
  EXPECT_NEAR(a->state("run")->time(), 0.1, 1e-6);
  a->Play("run");
  EXPECT_EQ(a->state("run")->time(), 0);

  // Unlike running out, an explicit stop leaves no current clip.
  a->Stop("run");
  EXPECT_FALSE(a->isPlaying());
  EXPECT_EQ(a->currentClip(), nullptr);
}

TEST(Animation, QueuedClipFollowsAOnceClipWithTheUnusedPartOfTheFrame) {
  Engine e;
  auto* a = e.CreateObject("P")->AddComponent<Animation>();
  a->AddClip({"kick", 0.51f, WrapMode::Once});
  a->AddClip({"idle", 1, WrapMode::Loop});
  a->Play("kick");
  a->PlayQueued("idle");
  // The kick lasts 30.6 frames: after 30 it is at 0.5 s, and the 31st overruns its end by about
  // 0.0067 s, which the queued clip must receive as its starting time.
  Frames(e, 30);
  EXPECT_TRUE(a->IsPlaying("kick"));
  EXPECT_FALSE(a->IsPlaying("idle"));
  Frames(e, 1);
  EXPECT_FALSE(a->IsPlaying("kick"));
  EXPECT_TRUE(a->IsPlaying("idle"));
  EXPECT_NEAR(a->state("idle")->time(), 31 / 60.0 - 0.51, 1e-5);
}

TEST(Animation, QueuedClipWaitsForTheEndOfTheLoopCycle) {
  Engine e;
  auto* a = e.CreateObject("P")->AddComponent<Animation>();
  a->AddClip({"run", 0.4f, WrapMode::Loop});
  a->AddClip({"kick", 0.5f, WrapMode::Once});
  a->Play("run");
  Frames(e, 30);  // 0.5 s: a quarter into the second cycle
  a->PlayQueued("kick");
  Frames(e, 17);
  EXPECT_TRUE(a->IsPlaying("run"));
  Frames(e, 1);  // 0.8 s: the second cycle ends
  EXPECT_TRUE(a->IsPlaying("kick"));
  EXPECT_NEAR(a->state("kick")->time(), 0, 1e-5);
  Frames(e, 30);
  EXPECT_FALSE(a->isPlaying());
  EXPECT_EQ(a->currentClip()->name(), "kick");
  EXPECT_EQ(a->state("kick")->poseTime(), 1);

  // With nothing playing there is no end to wait for, so the queued clip starts at once, without a
  // frame in between.
  a->PlayQueued("run");
  EXPECT_TRUE(a->IsPlaying("run"));
}

TEST(Animation, WrittenNormalizedTimeMovesTheClip) {
  Engine e;
  auto* a = e.CreateObject("P")->AddComponent<Animation>();
  a->AddClip({"kick", 0.5f, WrapMode::Once});
  a->Play("kick");
  Frames(e, 10);
  AnimationState* s = a->state("kick");
  // Speed 0 lets the script hold a pose: the clip stays at the written time yet still counts as
  // playing.
  s->setSpeed(0);
  s->setNormalizedTime(0);
  Frames(e, 10);
  EXPECT_TRUE(a->IsPlaying("kick"));
  EXPECT_EQ(s->poseTime(), 0);

  // Half of 0.5 s leaves 0.25 s, or 15 frames: still playing after 14, ended after one more.
  s->setNormalizedTime(0.5f);
  EXPECT_NEAR(s->time(), 0.25, 1e-7);
  s->setSpeed(1);
  Frames(e, 14);
  EXPECT_TRUE(a->IsPlaying("kick"));
  Frames(e, 1);
  EXPECT_FALSE(a->IsPlaying("kick"));

  a->Play("kick");
  Frames(e, 1);
  // Writing the end does not itself have to stop the clip; the check comes after the next frame.
  s->setNormalizedTime(1);
  Frames(e, 1);
  EXPECT_FALSE(a->IsPlaying("kick"));
}

// Kicks in the first frame at or after the middle of its kick clip, as a player script does.
class Kicker : public Component {
  SEVENS_COMPONENT(Kicker)

 public:
  void Update() override {
    auto* a = gameObject().GetComponent<Animation>();
    if (!playedAt) {
      a->Play("kick");
      playedAt = engine().time().frameCount;
    } else if (!kickedAt && a->state("kick")->normalizedTime() >= 0.5f) {
      kickedAt = engine().time().frameCount;
    }
  }
  // Zero stands for "not yet" in both fields, so Play is called once and the first kick frame is
  // kept.
  uint64_t playedAt = 0;
  uint64_t kickedAt = 0;
};

// After 16 advances the normalized time is 16 / 60 / 0.55, about 0.485, and after 17 about 0.515,
// so the script needs to see 17 advances. Reading the previous frame's time costs it one frame
// more.
TEST(Animation, ScriptsSeeTheFirstFrameAtOrAfterAPointOfTheClip) {
  // The middle of the kick is 0.275 s in: 16.5 frames of 1/60 s after Play.
  const struct {
    const char* what;
    bool scriptFirst;
    uint64_t framesToKick;
  } cases[] = {
      {"a script after the Animation reads this frame's time", false, 17},
      {"a script before the Animation reads the previous frame's time", true, 18},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Engine e;
    GameObject* o = e.CreateObject("P");
    // The order in which the components are added is what differs between the cases, so the Kicker
    // must go on before the Animation in one and after it in the other.
    Kicker* k = c.scriptFirst ? o->AddComponent<Kicker>() : nullptr;
    o->AddComponent<Animation>()->AddClip({"kick", 0.55f, WrapMode::Once});
    if (!k) k = o->AddComponent<Kicker>();
    Frames(e, 40);
    EXPECT_EQ(k->kickedAt - k->playedAt, c.framesToKick);
  }
}

// A replay shows other clips for a while and then puts everything back: the clip that was
// playing, every clip's time and speed, and the queue, so the figure goes on as if untouched.
TEST(AnimationTest, ARestoredSnapshotGoesOnAsIfNothingHadPlayed) {
  // Runs the same 50 frames with or without the interruption. The shot ends at frame 30, and the
  // queued run then plays 20 frames at speed 1.5, reaching about 0.5 s. No frame passes between
  // Save and Restore, so the two results can be compared exactly.
  auto run = [](bool interrupt) {
    Engine e;
    auto* a = e.CreateObject("P")->AddComponent<Animation>();
    a->AddClip({"run", 1, WrapMode::Loop});
    a->AddClip({"shot", 0.5f, WrapMode::Once});
    a->AddClip({"stand", 2, WrapMode::Loop});
    a->Play("shot");
    a->PlayQueued("run");
    a->state("run")->setSpeed(1.5f);
    Frames(e, 10);
    if (interrupt) {
      const Animation::Snapshot saved = a->Save();
      a->Play("stand");
      a->state("stand")->setTime(1.25);
      a->state("run")->setSpeed(0);
      a->Restore(saved);
    }
    Frames(e, 40);
    return std::tuple{a->currentClip() ? a->currentClip()->name() : std::string(),
                      a->currentClip() ? a->currentClip()->time() : -1.0, a->state("run")->speed(),
                      a->state("shot")->time()};
  };
  EXPECT_EQ(run(true), run(false));
  // Equality alone would also hold if both runs lost the queue, so this makes sure that the queued
  // clip did take over.
  EXPECT_EQ(std::get<0>(run(false)), "run");
}

}  // namespace
}  // namespace sevens
