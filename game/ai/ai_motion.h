// Small pieces of movement and clip handling that the computer's players and keepers share.
#pragma once

#include <string_view>

#include "engine/anim/animation.h"
#include "engine/math/quat.h"

namespace sevens {

// Starts the clip unless it is already playing, so a clip asked for on every frame keeps running
// instead of being held at its first frame.
inline void StartClip(Animation* animation, std::string_view clip) {
  if (animation && !animation->IsPlaying(clip)) animation->Play(clip);
}

inline bool ClipPlaying(const Animation* animation, std::string_view clip) {
  return animation && animation->IsPlaying(clip);
}

// The rotation's turn about the vertical axis alone: a figure stays upright however high or low
// the point it looks at lies.
inline Quat Upright(Quat q) {
  q.x = 0;
  q.z = 0;
  return q.Normalized();
}

}  // namespace sevens
