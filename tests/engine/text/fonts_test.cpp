/*
 * Checks when Fonts reads its faces from a FontSource, and what callers get when a face or the
 * whole source is absent. HalfSource counts its readings, which lets a test tell a kept face from
 * one read again, even with several threads asking at once. A log capture shows whether a gap is
 * reported, and the last test reaches Fonts through the engine's module.
 */
#include "engine/text/fonts.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "platform/native/dejavu_fonts.h"

namespace sevens {
namespace {

// The system's regular face, no bold one, and a count of every reading.
class HalfSource : public FontSource {
 public:
  explicit HalfSource(std::atomic<int>& reads) : reads_(reads) {}
  std::vector<unsigned char> Read(FontStyle style) const override {
    // Read is const but can still count, because the counter is held by reference; it is atomic
    // since painters call in from several threads.
    ++reads_;
    return style == FontStyle::Regular ? DejaVuFontSource().Read(style)
                                       : std::vector<unsigned char>{};
  }
  std::string Describe() const override { return "the test's fonts"; }

 private:
  std::atomic<int>& reads_;
};

TEST(Fonts, AreReadOnceWhenFirstNeededAndAMissingFaceWarnsOnce) {
  ScopedLogCapture log;
  std::atomic<int> reads = 0;
  const Fonts fonts(std::make_unique<HalfSource>(reads));
  EXPECT_EQ(reads, 0);
  std::vector<std::thread> painters;
  for (int i = 0; i < 4; ++i) {
    painters.emplace_back([&fonts] {
      EXPECT_TRUE(fonts.Get(FontStyle::Regular).valid());
      EXPECT_FALSE(fonts.Get(FontStyle::Bold).valid());
    });
  }
  for (std::thread& t : painters) t.join();
  // Four threads make eight requests, yet each of the two styles is read once.
  EXPECT_EQ(reads, 2);
  const auto records = log.sink().Records();
  // All four threads find the bold face missing, but only one warning is logged.
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].level, LogLevel::Warning);
  EXPECT_NE(records[0].text.find("the test's fonts are missing or damaged"), std::string::npos);

  // Read ahead of the first use, and not again.
  reads = 0;
  const Fonts early(std::make_unique<HalfSource>(reads));
  early.Load();
  EXPECT_EQ(reads, 2);
  EXPECT_TRUE(early.Get(FontStyle::Regular).valid());
  EXPECT_EQ(reads, 2);
}

TEST(Fonts, WithoutASourceEveryFaceIsEmptyAndNothingIsSaid) {
  ScopedLogCapture log;
  const Fonts fonts;
  EXPECT_FALSE(fonts.Get(FontStyle::Regular).valid());
  EXPECT_FALSE(fonts.Get(FontStyle::Bold).valid());
  EXPECT_TRUE(log.sink().Records().empty());
}

TEST(FontModule, GivesTheEnginesFontsOrEmptyFacesWithoutOne) {
  Engine engine;
  // Of works before any module is added and then hands out empty faces.
  EXPECT_FALSE(FontModule::Of(engine).Get(FontStyle::Bold).valid());
  const auto fonts = std::make_shared<const Fonts>(std::make_unique<DejaVuFontSource>());
  engine.AddModule<FontModule>(fonts);
  EXPECT_EQ(&FontModule::Of(engine), fonts.get());
  EXPECT_TRUE(FontModule::Of(engine).Get(FontStyle::Bold).valid());
}

}  // namespace
}  // namespace sevens
