// An answer worked out from where objects stand, kept while none has moved, been made or
// destroyed, been re-parented or gained or lost a component, and while `key` (whatever else the
// answer reads) stays the same: asked again in between, it is the same answer, without the work.
#pragma once

#include <cstdint>

#include "engine/core/engine.h"

namespace sevens {

template <class Answer, class Key>
class PoseMemo {
 public:
  // `work()` finds the answer; it must read nothing but object places, the scene's shape and
  // `key`, and change nothing.
  template <class Work>
  Answer Get(const Engine& engine, const Key& key, Work work) {
    if (!known_ || poses_ != engine.poseVersion() || structure_ != engine.structureVersion() ||
        !(key_ == key)) {
      answer_ = work();
      key_ = key;
      poses_ = engine.poseVersion();
      structure_ = engine.structureVersion();
      known_ = true;
    }
    return answer_;
  }

 private:
  bool known_ = false;
  uint64_t poses_ = 0;
  uint64_t structure_ = 0;
  Key key_{};
  Answer answer_{};
};

}  // namespace sevens
