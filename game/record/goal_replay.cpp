/*
 * Replays copied goal clips by posing the live scene's bodies for the picture and undoing it
 * before the next frame's logic. Start copies the clips, hides the other screens and builds an
 * overlay and a camera; from then on LateFrame advances the position in the clip, poses the bodies
 * and moves the camera. What Show replaces is kept in saved_, which BeginFrame empties through
 * PutBack, so the two must alternate. Skip is the one way out, whether by input, a lost scene or
 * the last clip's end, and End undoes what Start changed.
 */
#include "game/record/goal_replay.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_components.h"
#include "game/layout/canvas_layout.h"
#include "game/match/game_manager.h"
#include "game/match/sound_bank.h"

namespace sevens {
namespace {

using layout::AddCanvas;
using layout::AddFullRect;
using layout::AddImage;
using layout::AddRect;
using layout::AddText;

// Over the dialogs (10) and the report screen.
constexpr int kOverlayOrder = 60;
// The broadcast gantry: high above the south touchline, following the ball along the pitch.
constexpr float kGantryZ = -40;
constexpr float kGantryHeight = 13;

}  // namespace

bool GoalReplay::Start() {
  const MatchRecorder* recorder = MatchRecorder::Of(engine_);
  if (playing_ || !recorder) return false;
  clips_.clear();
  // Copied, so the replay does not depend on the recorder keeping its clips. Empty ones are
  // dropped because LateFrame reads the first and last frame unchecked.
  for (const GoalClip& clip : recorder->goalClips()) {
    if (!clip.frames.empty()) clips_.push_back(clip);
  }
  if (clips_.empty()) return false;
  playing_ = true;
  clip_ = 0;
  at_ = 0;
  frame_ = 0;
  roared_ = false;
  // The screens under the replay step aside for it; they are only hidden, never changed. The ad
  // banner between them is not the game's to hide.
  hidden_.clear();
  for (Canvas* canvas : engine_.FindObjectsOfType<Canvas>()) {
    // A canvas that is already disabled is not listed, so End does not switch on something that
    // was off before.
    if (canvas->enabled() && canvas->sortOrder < kOverlayOrder &&
        canvas->sortOrder != kBannerSortOrder) {
      canvas->setEnabled(false);
      hidden_.emplace_back(canvas);
    }
  }
  BuildOverlay();
  // The crowd is heard through the replay, even where full time muted the game.
  if (auto* audio = engine_.Module<AudioSystem>()) {
    // Read before it is changed, because End gives this value back.
    volumeBefore_ = audio->listenerVolume();
    audio->setListenerVolume(1);
  }
  return true;
}

void GoalReplay::BuildOverlay() {
  // End destroys just this canvas and the camera, so whatever the overlay needs has to hang under
  // the canvas.
  GameObject* canvas = AddCanvas(engine_, "ReplayOverlay", kOverlayOrder);
  // Catches every touch, so that a click skips the replay and presses nothing under it.
  AddImage(*AddFullRect(engine_, "ReplayCatcher", *canvas), "", {0, 0, 0, 0},
           /*catchesTouches=*/true);
  GameObject* mark =
      AddRect(engine_, "ReplayMark", *canvas, {{40, -36}, {230, 64}, layout::kTopLeft});
  AddImage(*mark, "", {0.75f, 0.08f, 0.08f, 0.85f});
  AddText(engine_, "ReplayMarkText", *mark, {{}, {220, 60}}, "REPLAY", 38);
  GameObject* caption =
      AddText(engine_, "ReplayCaption", *canvas, {{0, 70}, {900, 44}, layout::kBottom}, "", 26);
  caption_ = caption->GetComponent<UiText>();
  AddText(engine_, "ReplaySkipHint", *canvas, {{0, 28}, {900, 30}, layout::kBottom},
          "any key, click or touch skips", 18, {1, 1, 1, 0.7f});
  auto* roar = canvas->AddComponent<AudioSource>();
  roar->setClip(GameSound("goal_roar"));
  roar_ = roar;
  overlay_ = canvas;

  GameObject* camera = engine_.CreateObject("ReplayCamera");
  auto* lens = camera->AddComponent<Camera>();
  lens->depth = 50;
  lens->fieldOfView = 34;
  camera_ = camera;
  Caption();
}

// Called when the overlay is built and again at each change of goal. Minutes count from 1: a clock
// of 120 gives minute 3.
void GoalReplay::Caption() {
  auto* text = static_cast<UiText*>(caption_.get());
  if (!text || clip_ >= clips_.size()) return;
  const MatchEvent& goal = clips_[clip_].goal;
  const GameManager& record = *GameManager::SharedObject();
  const std::string& team =
      goal.side == TeamSide::User ? record.playerTeamName : record.opponentTeamName;
  text->text = "Goal " + std::to_string(clip_ + 1) + " of " + std::to_string(clips_.size()) + ": " +
               team + ", " + std::to_string(goal.clock / 60 + 1) + "' of the " +
               (goal.period == 1 ? "first" : "second") + " half";
}

// The pointer leads into clips_, so it must not be kept past the end of the replay, which clears
// them.
const RecordedFrame* GoalReplay::shownFrame() const {
  if (!playing_ || clip_ >= clips_.size()) return nullptr;
  return &clips_[clip_].frames[frame_];
}

void GoalReplay::BeginFrame(Engine& engine) {
  // Comes before the playing check: a replay ended after Show has still left bodies in recorded
  // poses, and they must be put back.
  PutBack();
  if (!playing_) return;
  if (const Input* input = engine.Module<Input>()) {
    bool skip = false;
    for (size_t k = 0; k < kKeyCodeCount && !skip; ++k) {
      skip = input->GetKeyDown(static_cast<KeyCode>(k));
    }
    // Only a touch that begins now counts, as with GetKeyDown above, so a key or finger held since
    // before the replay does not end it.
    for (const Touch& t : input->touches()) skip = skip || t.phase == TouchPhase::Began;
    if (skip) Skip();
  }
}

void GoalReplay::LateFrame(Engine& engine) {
  if (!playing_) return;
  const MatchRecorder* recorder = MatchRecorder::Of(engine);
  // The recorder forgets its bodies on a scene load, so a replay cut off by one ends here.
  if (!recorder || !recorder->bodies()[kRecordedBall] || !overlay_) {
    Skip();
    return;
  }
  const GoalClip* clip = &clips_[clip_];
  // Unscaled time keeps the replay running while the game's time is stopped. The cap keeps a long
  // hitch from jumping over part of the goal.
  const float dt = std::min(engine.time().unscaledDeltaTime, 0.1f);
  bool cut = at_ == 0;
  // Slower round the moment the ball goes in.
  const double crossing = clip->frames[clip->crossing].time - clip->frames.front().time;
  // The window is measured in clip time on both sides of the crossing: with 0.6 the 1.2 recorded
  // seconds take about 2.4 to show.
  const double slow = std::abs(at_ - crossing) < kSlowAround ? 0.5 : 1.0;
  at_ += dt * slow;
  const double start = clip->frames.front().time;
  // Moves to the latest frame not after at_, passing several if needed: with frames at 0, 0.02,
  // 0.04 and 0.06, a position of 0.05 shows the third.
  while (frame_ + 1 < clip->frames.size() && clip->frames[frame_ + 1].time - start <= at_) {
    ++frame_;
  }
  // Not a test for equality, since the loop above can step past the crossing frame; roared_ keeps
  // the roar to one per goal.
  if (!roared_ && frame_ >= clip->crossing) {
    roared_ = true;
    if (AudioSource* roar = roar_.get()) roar->Play();
  }
  // Holds the last frame for half a second: a clip of 5 seconds gives way once at_ passes 5.5.
  if (frame_ + 1 >= clip->frames.size() && at_ > clip->frames.back().time - start + 0.5) {
    if (clip_ + 1 >= clips_.size()) {
      Skip();
      // Skip has cleared clips_, so clip points to nothing valid and must not be used any more.
      return;
    }
    ++clip_;
    at_ = 0;
    frame_ = 0;
    roared_ = false;
    cut = true;
    clip = &clips_[clip_];
    Caption();
  }
  Show(clip->frames[frame_]);
  MoveCamera(clip->frames[frame_], dt, cut);
}

void GoalReplay::Show(const RecordedFrame& frame) {
  const MatchRecorder* recorder = MatchRecorder::Of(engine_);
  saved_.clear();
  for (int i = 0; i < kRecordedBodies; ++i) {
    GameObject* o = recorder->bodies()[i].get();
    if (!o) continue;
    Saved& s = saved_.emplace_back();
    s.object = o;
    s.pose = o->transform().localPose();
    const RecordedBody& b = frame.bodies[i];
    o->transform().setLocalPose({b.position, b.rotation});
    Animation* animation = o->GetComponent<Animation>();
    const std::string& name = recorder->ClipName(b.clip);
    // Without a usable clip the body is only moved. s.animation then stays empty, and PutBack
    // leaves the animation alone.
    if (!animation || name.empty() || !animation->state(name)) continue;
    s.animation = animation;
    // Must come before Play, or the snapshot would hold the replay's clip instead of the match's.
    s.clips = animation->Save();
    animation->Play(name);
    animation->state(name)->setTime(b.clipTime);
  }
}

// Handles are checked because a body may have been destroyed since it was posed. Clearing the list
// makes a second call harmless.
void GoalReplay::PutBack() {
  for (Saved& s : saved_) {
    if (GameObject* o = s.object.get()) o->transform().setLocalPose(s.pose);
    if (Animation* animation = s.animation.get(); animation && s.clips) {
      animation->Restore(*s.clips);
    }
  }
  saved_.clear();
}

void GoalReplay::MoveCamera(const RecordedFrame& frame, float dt, bool cut) {
  GameObject* camera = camera_.get();
  if (!camera) return;
  const Vec3 ball = frame.bodies[kRecordedBall].position;
  const Vec3 wanted{std::clamp(ball.x, -40.0f, 40.0f), kGantryHeight, kGantryZ};
  // A camera operator's lag: the gantry camera pans after the ball instead of jumping with it.
  const float k = cut ? 1 : 1 - std::exp(-3 * dt);
  // The share of the way covered depends on elapsed time, not on the frame rate: 0.1 seconds
  // covers about 26 percent. A cut goes straight to the wanted place, as there is no earlier one
  // to pan from.
  cameraAt_ = cut ? wanted : cameraAt_ + (wanted - cameraAt_) * k;
  camera->transform().setPosition(cameraAt_);
  camera->transform().LookAt(ball + Vec3{0, 1, 0});
}

// Does nothing when no replay runs; otherwise End would set a volume left over from an earlier
// one.
void GoalReplay::Skip() {
  if (!playing_) return;
  playing_ = false;
  End();
}

// Leaves saved_ alone: the bodies' real poses come back in the next BeginFrame.
void GoalReplay::End() {
  if (GameObject* o = overlay_.get()) engine_.Destroy(o);
  if (GameObject* o = camera_.get()) engine_.Destroy(o);
  overlay_.reset();
  camera_.reset();
  if (auto* audio = engine_.Module<AudioSystem>()) audio->setListenerVolume(volumeBefore_);
  for (const Handle<Canvas>& canvas : hidden_) {
    if (Canvas* c = canvas.get()) c->setEnabled(true);
  }
  hidden_.clear();
  clips_.clear();
}

}  // namespace sevens
