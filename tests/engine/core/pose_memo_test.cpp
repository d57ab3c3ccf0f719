// An answer worked out from where objects stand is kept while nothing it reads changes, and
// worked out again after any object moves, the scene changes shape or the key changes.
#include "engine/core/pose_memo.h"

#include <gtest/gtest.h>

#include <functional>

namespace sevens {
namespace {

// The steps run in order on one engine and one memo, so each starts from what the step before left
// behind.
TEST(PoseMemoTest, KeepsItsAnswerUntilAnObjectMovesTheSceneChangesOrTheKeyDoes) {
  Engine engine;
  GameObject* a = engine.CreateObject("A");
  GameObject* b = engine.CreateObject("B");
  b->transform().SetParent(&a->transform());
  // Counts the runs of the function given to Get, which tells a kept answer from one worked out
  // again with the same value.
  int worked = 0;
  PoseMemo<float, int> memo;
  auto ask = [&](int key) {
    return memo.Get(engine, key, [&] {
      ++worked;
      return b->transform().position().x;
    });
  };
  const struct {
    const char* what;
    std::function<void()> change;
    int key;
    bool worksAgain;
  } steps[] = {
      {"the first question", [] {}, 1, true},
      {"nothing changed", [] {}, 1, false},
      {"another key", [] {}, 2, true},
      {"a parent moved",
       [&] {
         a->transform().setPosition({3, 0, 0});
       },
       2, true},
      {"nothing changed again", [] {}, 2, false},
      {"turned in place", [&] { b->transform().setLocalRotation(Quat::Euler(0, 90, 0)); }, 2, true},
      {"scaled",
       [&] {
         a->transform().setLocalScale({2, 2, 2});
       },
       2, true},
      {"put back bit for bit", [&] { b->transform().setLocalPose(b->transform().localPose()); }, 2,
       true},
      {"re-parented", [&] { b->transform().SetParent(nullptr); }, 2, true},
      {"an object made", [&] { engine.CreateObject("C"); }, 2, true},
      {"only read", [&] { (void)a->transform().position(); }, 2, false},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.what);
    step.change();
    // Taken after the change and before the question, so the difference below covers this one call
    // to Get. The answer is also compared with a direct reading, which would catch a stale one.
    const int before = worked;
    EXPECT_EQ(ask(step.key), b->transform().position().x);
    EXPECT_EQ(worked - before, step.worksAgain ? 1 : 0);
  }
}

}  // namespace
}  // namespace sevens
