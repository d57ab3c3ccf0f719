// Where a frame's time goes: the engine charges each pass, component class and module while a
// profile is attached, and only the frames the caller keeps are counted.
#include "engine/core/frame_profile.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "engine/core/engine.h"

namespace sevens {
namespace {

using std::chrono::microseconds;

// The profile's clock in this test: it moves only as the components below work, so what is
// charged where is exact whatever else the machine is doing.
FrameProfile::Clock::time_point testNow;
FrameProfile::Clock::time_point TestNow() { return testNow; }

// Work of that cost.
void Busy(microseconds time) { testNow += time; }

class Heavy : public Component {
  SEVENS_COMPONENT(Heavy)
  void Update() override { Busy(microseconds(600)); }
};

class Light : public Component {
  SEVENS_COMPONENT(Light)
  void LateUpdate() override { Busy(microseconds(60)); }
};

class Middling : public EngineModule {
 public:
  void Update(Engine&) override { Busy(microseconds(200)); }
};

double ShareOf(const std::vector<FrameProfile::Share>& shares, const std::string& name) {
  for (const FrameProfile::Share& s : shares) {
    if (s.name == name) return s.share;
  }
  return -1;
}

TEST(FrameProfileTest, ChargesPassesClassesAndModulesOfTheKeptFramesOnly) {
  Engine engine;
  engine.AddModule<Middling>();
  GameObject* o = engine.CreateObject("Busy");
  o->AddComponent<Heavy>();
  o->AddComponent<Light>();
  engine.Frame(1.0f / 60);

  FrameProfile profile(&TestNow);
  engine.setProfile(&profile);
  for (int frame = 0; frame < 4; ++frame) {
    engine.Frame(1.0f / 60);
    // Every other frame is left out, as a runner leaves out frames of stopped play.
    if (frame % 2 == 0) profile.KeepFrame();
  }
  engine.setProfile(nullptr);
  engine.Frame(1.0f / 60);
  profile.KeepFrame();

  const FrameProfile::Summary s = profile.Summarize();
  EXPECT_EQ(s.frames, 2);
  EXPECT_GT(s.frameSeconds, 2 * 800e-6);
  ASSERT_FALSE(s.components.empty());
  EXPECT_EQ(s.components.front().name, "Heavy") << "costliest first";
  EXPECT_GT(ShareOf(s.components, "Heavy"), 0.6);
  EXPECT_GT(ShareOf(s.components, "Light"), 0.03);
  EXPECT_LT(ShareOf(s.components, "Light"), 0.15);
  EXPECT_GT(ShareOf(s.modules, "Middling"), 0.15);
  EXPECT_GT(ShareOf(s.passes, "Update"), ShareOf(s.passes, "modules' Update"));
  EXPECT_GT(ShareOf(s.passes, "modules' Update"), ShareOf(s.passes, "LateUpdate"));
  double passes = 0;
  for (const FrameProfile::Share& p : s.passes) passes += p.share;
  EXPECT_NEAR(passes, 1, 0.05) << "the passes make up the frame";
}

}  // namespace
}  // namespace sevens
