// Small components that animate figures and props around the game without taking part in play:
// the celebrating figure of a goal, a prop turning about a pivot, a pointer kept on a player's
// ground position and aimed at a target, warm-up animations switched by key, and a marker.
#pragma once

#include "engine/core/component.h"
#include "engine/math/vec.h"

namespace sevens {

class Animator;

// The figure a goal celebration shows: it runs forward through most of its celebration clip,
// then stands while the rest of the celebration plays.
class CPlayerScript : public Component {
  SEVENS_COMPONENT(CPlayerScript)

  // Where the figure stood when it started.
  Vec3 InitialPosition;

  static constexpr const char* kRunClip = "Anim_Soccer_happy_run_and_hand_move";
  static constexpr const char* kAfterRunClip = "Anim_Soccer_happy_after_running";
  static constexpr const char* kAfterRunClip2 = "Anim_Soccer_happy_after_running_02";
  static constexpr float kRunSpeed = 4;
  // The share of the run clip during which the figure moves.
  static constexpr float kRunPart = 0.9f;

  void Start() override;
  void Update() override;

  void AnimatePlayer();
  // Stops the animation and puts the figure back where it started.
  void Reset();
};

// Turns its object about the axis (x, y, z) through the pivot, 60 degrees a second.
class aaa : public Component {
  SEVENS_COMPONENT(aaa)

  Handle<GameObject> pivot;
  float x = 0, y = 0, z = 0;

  static constexpr float kDegreesPerSecond = 60;

  void Update() override;
};

// Keeps its object on the ground position of `positionPlayer` and turns `model` towards
// `player`.
class pointTheTargetForTank : public Component {
  SEVENS_COMPONENT(pointTheTargetForTank)

  Handle<GameObject> model;
  Handle<GameObject> player;
  Handle<GameObject> positionPlayer;

  // The target taken when the scene names none.
  static constexpr const char* kDefaultTarget = "BBHelicopterApache";
  static constexpr float kTurnRate = 30;

  void Start() override;
  void Update() override;
};

// Switches the warm-up animations of its figure with the keys A, B and C.
class animationControllernew : public Component {
  SEVENS_COMPONENT(animationControllernew)

  Handle<Animator> anim;

  animationControllernew();
  void Start() override;
  void Update() override;

  // The warm-up's two-second hook; it changes nothing.
  void increaseForAnimation();
};

// Marks an object as one of the computer's figures; it has no behaviour.
class ComputerPlayer : public Component {
  SEVENS_COMPONENT(ComputerPlayer)
};

}  // namespace sevens
