/*
 * Checks the built-in figure, its poses and the generated textures by measuring them instead of
 * comparing stored pictures. Poses become bone matrices, which are applied to the model's vertices
 * to find how high and low the figure reaches, or are compared joint by joint to tell movement
 * from stillness. Textures are sampled at known places or counted by brightness, with limits loose
 * enough to leave room for changes in drawing.
 */
#include "platform/figure.h"

#include <gtest/gtest.h>

#include <string>

#include "game/content/clips.h"
#include "game/content/kits.h"
#include "platform/textures.h"

namespace sevens::platform {
namespace {

// The heights of the posed model's lowest and highest vertices.
std::pair<float, float> Extent(const FigureModel& model, const Pose& pose) {
  const auto bones = BoneMatrices(pose);
  // Both start far outside any figure's height, so the first vertex replaces them. A model without
  // vertices would return them as they are.
  float lo = 1e9f, hi = -1e9f;
  for (size_t i = 0; i < model.vertices.size(); ++i) {
    // Each vertex follows exactly one bone, so a single matrix gives its posed place.
    const float y = bones[model.bones[i]].Point(model.vertices[i].position).y;
    lo = std::min(lo, y);
    hi = std::max(hi, y);
  }
  return {lo, hi};
}

// Compares with small tolerances, so rounding does not count as movement. The root is checked as
// well as the joints, since a clip may move the whole body without bending it.
bool SamePose(const Pose& a, const Pose& b) {
  for (int i = 0; i < kBoneCount; ++i) {
    if (Distance(a.joints[i], b.joints[i]) > 1e-3f) return false;
  }
  return Distance(a.rootOffset, b.rootOffset) < 1e-4f && Distance(a.rootEuler, b.rootEuler) < 1e-3f;
}

// The figure and the kit atlas each declare these regions for themselves. If one changed alone,
// parts of the figure would take their colours from the wrong place in the kit.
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
        // Leaves 0.2 below the ground for feet and bodies that dip a little in mid-clip; the
        // standing pose above is held to 0.05.
        EXPECT_GT(low, -0.2f) << clip.name << " at " << t;
        EXPECT_LT(high, 2.8f) << clip.name << " at " << t;
        // One sample that differs from the pose at 0.05 is enough, so a clip may hold still for
        // part of its length.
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
  // Point({}) carries the origin through the head's matrix, so x tells how far to the side the
  // head has gone.
  EXPECT_LT(left[kHead].Point({}).x, -0.5f);
  EXPECT_GT(right[kHead].Point({}).x, 0.5f);
}

TEST(PitchTexture, MarkingsAreWhiteWhereThePitchHasThemAndGrassElsewhere) {
  const Pixels p = PitchTexture(150, 110, 1024);
  // Turns pitch coordinates, centred on the middle, into a pixel; rows run from z = 55 downwards.
  // For example, x = 55, z = 10 lands at 130/150 of the width and 45/110 of the height.
  auto at = [&](float x, float z) {
    const int px = static_cast<int>((x + 75) / 150 * p.width);
    const int py = static_cast<int>((55 - z) / 110 * p.height);
    return p.At(px, py);
  };
  // The goal lines are at x = 55 and -55 and the touchlines at z = 37.5 and -37.5. So x = 44 is
  // the penalty spot, 11 in from the line, 38.5 the edge of the penalty area, and z = 45 is grass
  // outside the pitch.
  const struct {
    float x, z;
    bool white;
  } points[] = {
      {0, 0, true},        {0, 20, true},    {55, 10, true}, {-55, -30, true},  {20, 37.5f, true},
      {-40, -37.5f, true}, {9.15f, 0, true}, {44, 0, true},  {38.5f, 10, true}, {20, 10, false},
      {-30, -20, false},   {0, 45, false},   {62, 0, false}, {49.5f, 0, true},  {-49.5f, 20, false},
  };
  for (const auto& pt : points) {
    const uint8_t* c = at(pt.x, pt.z);
    const bool white = c[0] > 180 && c[1] > 180 && c[2] > 180;
    // Green must lead red and blue by more than 20, so a grey or half-blended pixel fails at a
    // grass point even though it is not white.
    const bool green = c[1] > c[0] + 20 && c[1] > c[2] + 20;
    EXPECT_EQ(white, pt.white) << pt.x << ", " << pt.z;
    if (!pt.white) {
      EXPECT_TRUE(green) << pt.x << ", " << pt.z;
    }
  }
}

TEST(BuiltInTextures, TheWorldsPicturesAllExist) {
  for (const char* name :
       {"boards/sponsors", "stands/concrete", "goal/white", "goal/net", "ball/classic",
        "crowd/fan0", "crowd/fan5", "ui/highlight", "fx/shadow", "sky/day", "stadium/bowl",
        "stadium/lamp", "stadium/wall", "stadium/roof"}) {
    const auto p = BuiltInTexture(name);
    ASSERT_TRUE(p) << name;
    // Four bytes for each pixel, with no padding between rows.
    EXPECT_EQ(p->rgba.size(), static_cast<size_t>(p->width) * p->height * 4) << name;
  }
  EXPECT_FALSE(BuiltInTexture("no/such/picture"));
}

TEST(BuiltInTextures, TheBallIsMostlyWhiteWithAFewBlackPanels) {
  const Pixels p = *BuiltInTexture("ball/classic");
  size_t dark = 0, light = 0;
  for (size_t i = 0; i < p.rgba.size(); i += 4) {
    // Only the red byte is read, which is enough to tell black from white. Values from 60 to 220,
    // such as blended edges, count as neither.
    if (p.rgba[i] < 60) ++dark;
    if (p.rgba[i] > 220) ++light;
  }
  const double n = static_cast<double>(p.rgba.size() / 4);
  // Twelve pentagons cover about a seventh of a real ball; the map stretches the poles.
  EXPECT_GT(dark / n, 0.08);
  EXPECT_LT(dark / n, 0.3);
  EXPECT_GT(light / n, 0.6);
}

}  // namespace
}  // namespace sevens::platform
