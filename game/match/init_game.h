// The match clock: owns the halves inside "MatchScene". It counts the half's clock seconds while
// play is live and, once the half is over, stops play, brings up the half-time or full-time
// dialog and, for a cup match, hands the result to the cup. Its object's placement sets the view,
// which turns round for the second half.
#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/math/vec.h"

namespace sevens {

class InitGame : public Component {
  SEVENS_COMPONENT(InitGame)

  AudioClipPtr timeOverSound;
  static bool halfComplete;
  static bool matchcomplete;
  Handle<GameObject> halfTimeDialog;
  Handle<GameObject> matchEndDialog;
  double startTime = 0;
  // Game time per clock second.
  double matchTimeStep = 0;
  // One clock second per frame, for tests and demonstrations.
  bool quickHalf = false;
  double lasTime = 0;
  // Length of one half in clock minutes.
  int MatchTime = 15;
  static InitGame* Instance;

  // Where the clock stands and how it looks at the pitch.
  static constexpr Vec3 kViewPosition{-45.39893f, 4.642409f, 14.2863f};
  static constexpr float kViewPitch = 25.6506f;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // Ends a one-goal match at once.
  void QuickMatchFinish();
  void brisaAds();

  // Records a finished cup match; set by the cup when it is part of the game.
  static void (*cupResultStep)();

  // The whistle has ended this half (or the one-goal match): a ball entering a goal from now on
  // is no goal, so the score the dialog shows, and the cup records, is final.
  bool whistleBlown() const { return whistled_; }

 private:
  void EndOfHalf();
  void BlowWhistle();
  void FreezePlay();
  // Mutes the match for the full-time dialog, the first time it comes up.
  void SilenceOnce();
  // A player who has finished a match has something worth keeping and a reason to hear from the
  // game: the platform is asked to keep the stored data and to allow notifications, once.
  void AskToKeepInTouch();
  // Plays the time-over sound the first time the dialog comes up, then shows it.
  void RaiseDialog(GameObject& dialog);
  // Removes the dialog that this half does not need, with the in-match interface.
  void DropDialog(Handle<GameObject>& dialog, bool& flag, bool withBanner);

  bool whistled_ = false;
  // The full-time dialog has silenced the match; the menu button turns the sound back on, and
  // the end-of-half step that repeats every frame must not silence it again.
  bool silenced_ = false;
  bool askedToKeepInTouch_ = false;
};

}  // namespace sevens
