/*
 * Moves and animates decorative figures and props. Most of the work sits in per-frame Update
 * methods that scale motion by the frame's delta time, so speed does not follow the frame rate.
 * Start methods record or look up what Update and Reset later rely on.
 */
#include "game/control/presentation.h"

#include "engine/anim/animation.h"
#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/math/quat.h"

namespace sevens {

void CPlayerScript::Start() { InitialPosition = transform().position(); }

void CPlayerScript::AnimatePlayer() {
  auto* animation = gameObject().GetComponent<Animation>();
  if (!animation) return;
  // Play starts the run at once and the queued clips follow in call order.
  animation->Play(kRunClip);
  animation->PlayQueued(kAfterRunClip);
  animation->PlayQueued(kAfterRunClip2);
}

void CPlayerScript::Update() {
  auto* animation = gameObject().GetComponent<Animation>();
  const AnimationState* run = animation ? animation->state(kRunClip) : nullptr;
  // Movement follows the clip's progress, not a timer: a 2-second run clip moves the figure for
  // 1.8 seconds, or 7.2 units.
  if (run && run->enabled() && run->normalizedTime() < kRunPart) {
    transform().Translate(Vec3::Forward() * (kRunSpeed * engine().time().deltaTime), Space::Self);
  }
}

void CPlayerScript::Reset() {
  if (auto* animation = gameObject().GetComponent<Animation>()) animation->Stop();
  transform().setPosition(InitialPosition);
}

void aaa::Update() {
  if (!pivot) return;
  transform().RotateAround(pivot->transform().position(), {x, y, z},
                           kDegreesPerSecond * engine().time().deltaTime);
}

void pointTheTargetForTank::Start() {
  if (!player) player = engine().Find(kDefaultTarget);
}

void pointTheTargetForTank::Update() {
  if (positionPlayer) {
    const Vec3 at = positionPlayer->transform().position();
    transform().setPosition({at.x, transform().position().y, at.z});
  }
  if (player && model) {
    Transform& m = model->transform();
    const Quat look = Quat::LookRotation(player->transform().position() - m.position());
    // The step is a share of the remaining turn: at 60 frames a second it is 30/60, so half of
    // what is left each frame.
    m.setRotation(Slerp(m.rotation(), look, engine().time().deltaTime * kTurnRate));
  }
}

animationControllernew::animationControllernew() {
  // InvokeRepeating in Start finds the step by this name, so both strings must match.
  DefineStep("increaseForAnimation", [this] { increaseForAnimation(); });
}

void animationControllernew::Start() {
  anim = gameObject().GetComponent<Animator>();
  InvokeRepeating("increaseForAnimation", 0, 2);
}

void animationControllernew::Update() {
  const Input* input = engine().Module<Input>();
  if (!input || !anim) return;
  static constexpr struct {
    KeyCode key;
    float warmup1, warmup2, warmup3;
  } kKeys[] = {
      {KeyCode::A, 0.2f, 0, 0},
      {KeyCode::B, 0, 0.2f, 0},
      {KeyCode::C, 0, 0, 0.2f},
  };
  // Each key writes all three parameters, so choosing one warm-up clears the others; with two keys
  // in one frame, the later row wins.
  for (const auto& k : kKeys) {
    if (!input->GetKeyDown(k.key)) continue;
    anim->SetFloat("warmup1", k.warmup1);
    anim->SetFloat("warmup2", k.warmup2);
    anim->SetFloat("warmup3", k.warmup3);
  }
}

void animationControllernew::increaseForAnimation() {}

}  // namespace sevens
