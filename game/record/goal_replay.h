// Goal replays: the stretch before each goal of the match, played again from the recorder on the
// scene's own figures and ball, through a replay camera of its own, with a "REPLAY" mark and the
// crowd. It is shown only where play is stopped and waits for the user (the half-time and
// full-time dialogs), and the match never sees it: the real places and clips of every recorded
// body are put back before each frame's game logic and physics, and the recorded ones shown
// only after it, for the picture. Any key, click or touch skips it; it then gives back the sound
// volume it found.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "engine/anim/animation.h"
#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "engine/ui/ui_components.h"
#include "game/record/match_recorder.h"

namespace sevens {

class AudioSource;

class GoalReplay : public EngineModule {
 public:
  explicit GoalReplay(Engine& engine) : engine_(engine) {}

  static GoalReplay* Of(const Engine& engine) { return engine.Module<GoalReplay>(); }

  // Plays every goal of the recorder's match, oldest first; false when there is none to show.
  bool Start();
  // Ends the replay; the scene shows its own state again from this frame on.
  void Skip();
  bool playing() const { return playing_; }
  // The recorded frame shown this frame, while playing.
  const RecordedFrame* shownFrame() const;
  // Which goal of the match is showing (from 0).
  size_t goalIndex() const { return clip_; }

  void BeginFrame(Engine& engine) override;
  void LateFrame(Engine& engine) override;

  // Seconds of the slow part around the moment the ball crosses the line, played at half speed.
  static constexpr double kSlowAround = 0.6;

 private:
  struct Saved {
    Handle<GameObject> object;
    Transform::LocalPose pose;
    Handle<Animation> animation;
    std::optional<Animation::Snapshot> clips;
  };

  void Show(const RecordedFrame& frame);
  void PutBack();
  void BuildOverlay();
  void Caption();
  void MoveCamera(const RecordedFrame& frame, float dt, bool cut);
  void End();

  Engine& engine_;
  bool playing_ = false;
  std::vector<GoalClip> clips_;
  size_t clip_ = 0;
  // Seconds into the clip, and the frame of the clip shown.
  double at_ = 0;
  size_t frame_ = 0;
  bool roared_ = false;
  std::vector<Saved> saved_;
  Handle<GameObject> overlay_, camera_;
  std::vector<Handle<Canvas>> hidden_;
  Handle<Component> caption_;
  Handle<AudioSource> roar_;
  float volumeBefore_ = 1;
  Vec3 cameraAt_;
};

}  // namespace sevens
