/*
 * Checks the generated figure and its poses: its texture boxes agree with the kit atlas, the clips
 * keep the posed model within height limits and change over time, and dives go to the proper side.
 * PoseFor turns a clip name and a time into a pose, BoneMatrices turns the pose into bone
 * transforms, and Extent carries the model's vertices through them. SamePose compares the poses
 * themselves and needs no model.
 */
#include "platform/gl/figure.h"

#include <gtest/gtest.h>

#include <string>

#include "game/content/clips.h"
#include "game/content/kits.h"

namespace sevens::platform {
namespace {

// The heights of the posed model's lowest and highest vertices.
std::pair<float, float> Extent(const FigureModel& model, const Pose& pose) {
  // Each vertex follows a single bone, so the model's bones and vertices must run in parallel. An
  // empty model would return 1e9 and -1e9, which the standing checks reject although the looser
  // limits for clips would accept them.
  const auto bones = BoneMatrices(pose);
  float lo = 1e9f, hi = -1e9f;
  for (size_t i = 0; i < model.vertices.size(); ++i) {
    const float y = bones[model.bones[i]].Point(model.vertices[i].position).y;
    lo = std::min(lo, y);
    hi = std::max(hi, y);
  }
  return {lo, hi};
}

// One joint or root value beyond its tolerance makes the poses differ. The root offset is held
// tighter, at 1e-4, than the joints and root angles, at 1e-3.
bool SamePose(const Pose& a, const Pose& b) {
  for (int i = 0; i < kBoneCount; ++i) {
    if (Distance(a.joints[i], b.joints[i]) > 1e-3f) return false;
  }
  return Distance(a.rootOffset, b.rootOffset) < 1e-4f && Distance(a.rootEuler, b.rootEuler) < 1e-3f;
}

TEST(FigureLayout, MatchesTheKitAtlasLayout) {
  const struct {
    UvBox figure;
    content::UvRect kit;
  } regions[] = {
      {FigureLayout::kShirtFront, content::KitRegion::kShirtFront},
      {FigureLayout::kShirtBack, content::KitRegion::kShirtBack},
      {FigureLayout::kSleeves, content::KitRegion::kSleeves},
      {FigureLayout::kSkin, content::KitRegion::kSkin},
      {FigureLayout::kHair, content::KitRegion::kHair},
      {FigureLayout::kShorts, content::KitRegion::kShorts},
      {FigureLayout::kSocks, content::KitRegion::kSocks},
      {FigureLayout::kBoots, content::KitRegion::kBoots},
  };
  for (const auto& r : regions) {
    EXPECT_FLOAT_EQ(r.figure.u0, r.kit.u0);
    EXPECT_FLOAT_EQ(r.figure.v0, r.kit.v0);
    EXPECT_FLOAT_EQ(r.figure.u1, r.kit.u1);
    EXPECT_FLOAT_EQ(r.figure.v1, r.kit.v1);
  }
}

TEST(FigurePose, EveryClipOfTheGameMovesTheFigureAndKeepsItAboveTheGround) {
  const FigureModel model = BuildFigureModel(8, true);
  const auto [restLow, restHigh] = Extent(model, PoseFor("reposo", 0));
  EXPECT_NEAR(restLow, 0, 0.05) << "a standing figure's feet are on the ground";
  EXPECT_NEAR(restHigh, 1.82, 0.08);
  for (auto clips : {content::OutfieldClips(), content::KeeperClips(), content::CelebrationClips(),
                     content::CrowdClips()}) {
    for (const content::ClipSpec& clip : clips) {
      bool moved = false;
      for (float t : {0.0f, 0.2f, 0.4f, 0.5f, 0.6f, 0.8f, 1.0f}) {
        const Pose pose = PoseFor(clip.name, t, 0.3f);
        const auto [low, high] = Extent(model, pose);
        EXPECT_GT(low, -0.2f) << clip.name << " at " << t;
        EXPECT_LT(high, 2.8f) << clip.name << " at " << t;
        // The reference time, 0.05, is none of the sampled times, so no sample is compared with
        // itself. One differing sample is enough to count as movement.
        moved = moved || !SamePose(pose, PoseFor(clip.name, 0.05f, 0.3f));
      }
      EXPECT_TRUE(moved) << clip.name << " has no movement";
    }
  }
}

TEST(FigurePose, ClipsThatAreNotStandingLookDifferentFromStanding) {
  for (std::string_view clip :
       {"corriendo", "tiro", "pase", "entrada", "saque_esquina", "saque_banda",
        "portero_despeje_lateral_izquierdo_raso", "portero_despeje_lateral_derecho_alto",
        "portero_parada_frontal_rasa", "portero_levanta_balon", "portero_guardia_izquierda",
        "portero_guardia_reposo", "Anim_Soccer_happy_run_and_hand_move", "applause",
        "celebration"}) {
    EXPECT_FALSE(SamePose(PoseFor(clip, 0.5f), PoseFor("reposo", 0.5f))) << clip;
  }
}

TEST(FigurePose, DivesGoToTheirOwnSide) {
  // The figure's left is -x.
  const auto left = BoneMatrices(PoseFor("portero_despeje_lateral_izquierdo_raso", 0.5f));
  const auto right = BoneMatrices(PoseFor("portero_despeje_lateral_derecho_raso", 0.5f));
  // Point({}) carries the bone's origin into model space, so this reads where the head is halfway
  // through the dive.
  EXPECT_LT(left[kHead].Point({}).x, -0.5f);
  EXPECT_GT(right[kHead].Point({}).x, 0.5f);
}

}  // namespace
}  // namespace sevens::platform
