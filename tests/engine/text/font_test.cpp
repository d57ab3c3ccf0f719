/*
 * Checks how a Font measures and draws text, with DejaVu Bold as the sample face. A test turns a
 * size into a scale and passes that same scale to Width and Draw, so that measured widths and
 * covered pixels can be compared. Draw reports pixels through a callback, which Drawn folds into
 * an Ink, and the tests judge its bounds and sum instead of comparing images. The last test feeds
 * in bytes that hold no usable font.
 */
#include "engine/text/font.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>

#include "platform/native/dejavu_fonts.h"

namespace sevens {
namespace {

Font DejaVuBold() { return Font(DejaVuFontSource().Read(FontStyle::Bold)); }

// The pixels a line covers: their bounds and how much ink there is in all.
struct Ink {
  // The bounds start inside out so that the first pixel sets all four; with nothing drawn they
  // stay that way, and only calls tells the two apart.
  int left = INT_MAX, right = INT_MIN, top = INT_MAX, bottom = INT_MIN;
  float total = 0;
  int calls = 0;
};

Ink Drawn(const Font& font, std::string_view text, float x, float baseline, float scale,
          Kerning kerning) {
  Ink ink;
  font.Draw(text, x, baseline, scale, kerning, [&](int px, int py, float coverage) {
    ink.left = std::min(ink.left, px);
    ink.right = std::max(ink.right, px);
    ink.top = std::min(ink.top, py);
    ink.bottom = std::max(ink.bottom, py);
    ink.total += coverage;
    ++ink.calls;
    // Checked for each pixel reported: Draw has to leave out pixels without ink instead of passing
    // a coverage of 0.
    EXPECT_GT(coverage, 0);
    EXPECT_LE(coverage, 1);
  });
  return ink;
}

TEST(Font, ALineOfCapitalsStandsOnItsBaselineWithinItsWidth) {
  const Font bold = DejaVuBold();
  ASSERT_TRUE(bold.valid());
  const float scale = bold.Scale(40);
  const float width = bold.Width("SEVENS", scale, Kerning::On);
  const Ink ink = Drawn(bold, "SEVENS", 100, 60, scale, Kerning::On);
  EXPECT_GE(ink.left, 100);
  // Width is fractional and px a whole pixel, hence one pixel of slack.
  EXPECT_LE(ink.right, 100 + width + 1);
  // Capitals rise most of the height above the baseline and do not hang below it.
  EXPECT_LE(ink.top, 60 - 25);
  EXPECT_GE(ink.top, 60 - 40);
  EXPECT_LE(ink.bottom, 60);
  EXPECT_GT(ink.total, width * 10);
}

TEST(Font, KerningDrawsAVCloserThanAdvancesAlone) {
  const Font bold = DejaVuBold();
  const float scale = bold.Scale(60);
  const float kerned = bold.Width("AV", scale, Kerning::On);
  const float apart = bold.Width("AV", scale, Kerning::Off);
  EXPECT_LT(kerned, apart - 1);
  // A single letter has no pair to kern, so the widths match exactly.
  EXPECT_EQ(bold.Width("A", scale, Kerning::On), bold.Width("A", scale, Kerning::Off));
  EXPECT_LT(Drawn(bold, "AV", 0, 60, scale, Kerning::On).right,
            Drawn(bold, "AV", 0, 60, scale, Kerning::Off).right);
}

TEST(Font, TheCentredBaselinePutsTheFontsHeightAroundTheMiddle) {
  const Font bold = DejaVuBold();
  const float scale = bold.Scale(50);
  // "Éy" reaches from about the ascent to about the descent.
  const Ink ink = Drawn(bold, "\xC9y", 0, bold.CentredBaseline(100, scale), scale, Kerning::Off);
  EXPECT_NEAR((ink.top + ink.bottom) / 2.0f, 100, 4);
}

TEST(Font, BytesThatAreNoFontMakeAFontThatMeasuresAndDrawsNothing) {
  // The last case keeps the first 4096 bytes of this real file, so its beginning is genuine and a
  // check of the opening bytes alone would not reject it.
  const std::vector<unsigned char> ttf = DejaVuFontSource().Read(FontStyle::Bold);
  const std::string page = "<html><body>404 Not Found</body></html>";
  const struct {
    const char* what;
    std::vector<unsigned char> bytes;
  } cases[] = {
      {"nothing", {}},
      {"a few bytes", {0, 1, 0, 0}},
      {"an error page", {page.begin(), page.end()}},
      {"a file cut short", {ttf.begin(), ttf.begin() + 4096}},
  };
  for (const auto& c : cases) {
    const Font font(c.bytes);
    EXPECT_FALSE(font.valid()) << c.what;
    EXPECT_TRUE(font.bytes().empty()) << c.what;
    EXPECT_EQ(font.Width("SEVENS", font.Scale(40), Kerning::On), 0) << c.what;
    EXPECT_EQ(Drawn(font, "SEVENS", 0, 40, font.Scale(40), Kerning::On).calls, 0) << c.what;
  }
  EXPECT_FALSE(Font().valid());
}

}  // namespace
}  // namespace sevens
