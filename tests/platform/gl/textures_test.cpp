/*
 * Checks textures made in code by looking at their pixels: mip levels against averages worked out
 * by hand, built-in pictures by name and size, and the ball and advert boards by counting colours.
 * BuiltInTexture takes a name and the fonts to letter with, and gives an empty result for an
 * unknown name. Pixels are stored as four bytes each, red first.
 */
#include "platform/gl/textures.h"

#include <gtest/gtest.h>

#include "engine/text/fonts.h"
#include "platform/native/dejavu_fonts.h"

namespace sevens::platform {
namespace {

// With no font source the boards come out unlettered, which gives the lettering test its plain
// picture to compare against.
const Fonts kNoFonts;

TEST(MipLevels, EachLevelAveragesTheTwoByTwoAboveDownToOnePixel) {
  Pixels p(4, 3);
  p.repeat = true;
  // Red rises along a row, green down the rows, blue and alpha stay put.
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 4; ++x) {
      uint8_t* c = p.At(x, y);
      c[0] = static_cast<uint8_t>(x * 40);
      c[1] = static_cast<uint8_t>(y * 100);
      c[2] = 7;
    }
  }
  // The source itself is not in the result, so index 0 is already half size. Reds 0 and 40 average
  // to 20, 80 and 120 to 100, and those two to 60 in the last level. Green averages 0 and 100 to
  // 50.
  const std::vector<Pixels> levels = MipLevels(p);
  ASSERT_EQ(levels.size(), 2u);
  const struct {
    int level, width, height, x, y;
    uint8_t r, g;
  } cases[] = {
      // The odd last row is left out.
      {0, 2, 1, 0, 0, 20, 50},
      {0, 2, 1, 1, 0, 100, 50},
      {1, 1, 1, 0, 0, 60, 50},
  };
  for (const auto& c : cases) {
    const Pixels& level = levels[static_cast<size_t>(c.level)];
    EXPECT_EQ(level.width, c.width);
    EXPECT_EQ(level.height, c.height);
    EXPECT_TRUE(level.repeat);
    const uint8_t* px = level.At(c.x, c.y);
    EXPECT_EQ(px[0], c.r) << c.level << " " << c.x;
    EXPECT_EQ(px[1], c.g) << c.level << " " << c.x;
    EXPECT_EQ(px[2], 7);
    EXPECT_EQ(px[3], 255);
  }
  EXPECT_TRUE(MipLevels(Pixels(1, 1)).empty());
  // A side that has reached one pixel stays there while the other halves: 1×4, 1×2, 1×1.
  EXPECT_EQ(MipLevels(Pixels(1, 8)).size(), 3u);
}

TEST(BuiltInTextures, TheWorldsPicturesAllExist) {
  for (const char* name :
       {"boards/sponsors", "stands/concrete", "goal/white", "goal/net", "ball/classic",
        "crowd/fan0", "crowd/fan5", "ui/highlight", "fx/shadow", "sky/day", "stadium/bowl",
        "stadium/lamp", "stadium/wall", "stadium/roof"}) {
    const auto p = BuiltInTexture(name, kNoFonts);
    ASSERT_TRUE(p) << name;
    EXPECT_EQ(p->rgba.size(), static_cast<size_t>(p->width) * p->height * 4) << name;
  }
  EXPECT_FALSE(BuiltInTexture("no/such/picture", kNoFonts));
}

TEST(BuiltInTextures, TheBallIsMostlyWhiteWithAFewBlackPanels) {
  const Pixels p = *BuiltInTexture("ball/classic", kNoFonts);
  size_t dark = 0, light = 0;
  // Stepping by four reads only the red byte of each pixel. Values from 60 to 220 count as neither
  // dark nor light.
  for (size_t i = 0; i < p.rgba.size(); i += 4) {
    if (p.rgba[i] < 60) ++dark;
    if (p.rgba[i] > 220) ++light;
  }
  const double n = static_cast<double>(p.rgba.size() / 4);
  // Twelve pentagons cover about a seventh of a real ball; the map stretches the poles.
  EXPECT_GT(dark / n, 0.08);
  EXPECT_LT(dark / n, 0.3);
  EXPECT_GT(light / n, 0.6);
}

// The first advert, "SEVENS" in white on green: lettered inside its box from the fonts given, and
// plain without them.
TEST(BuiltInTextures, TheBoardsAreLetteredInsideTheirBoxesFromTheFontsGiven) {
  const Fonts dejaVu(std::make_unique<DejaVuFontSource>());
  const Pixels lettered = *BuiltInTexture("boards/sponsors", dejaVu);
  const Pixels plain = *BuiltInTexture("boards/sponsors", kNoFonts);
  // The loops compare both pictures at the same coordinates, so a size mismatch must stop the test
  // here.
  ASSERT_EQ(lettered.rgba.size(), plain.rgba.size());
  int white = 0, plainWhite = 0, changedOutside = 0;
  for (int y = 0; y < 128; ++y) {
    for (int x = 0; x < 512; ++x) {
      const auto isWhite = [](const uint8_t* c) { return c[0] > 230 && c[1] > 230 && c[2] > 230; };
      white += isWhite(lettered.At(x, y));
      plainWhite += isWhite(plain.At(x, y));
      const bool inBox = x >= 16 && x < 496 && y >= 12 && y < 116;
      if (!inBox && !std::equal(lettered.At(x, y), lettered.At(x, y) + 4, plain.At(x, y))) {
        ++changedOutside;
      }
    }
  }
  // At least a twentieth of the advert's 65536 pixels, 3276, must be exceeded, so a few stray
  // bright pixels do not pass for lettering.
  EXPECT_GT(white, 512 * 128 / 20);
  EXPECT_EQ(plainWhite, 0);
  EXPECT_EQ(changedOutside, 0);
}

}  // namespace
}  // namespace sevens::platform
