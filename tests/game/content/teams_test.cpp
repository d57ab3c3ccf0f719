/*
 * Checks the team list and the images made from it: names and groups, flags, kit textures and the
 * keeper colour picked for a pairing. The region checks share one path: a rectangle given in
 * fractions of the image becomes whole pixels, those are tallied by packed colour, and the tally
 * tells which colour leads or how much of the area one colour fills. Flag samples go through a
 * coarse naming of colours instead, so they do not hang on exact shades. The tests share no
 * mutable state here, so their order does not matter.
 */
#include "game/content/teams.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "game/content/flags.h"
#include "game/content/kits.h"

namespace sevens::content {
namespace {

// Packs a colour into one integer so that it can be a map key: red in bits 16 to 23, green in 8 to
// 15, blue in 0 to 7. {210, 20, 40} becomes 0xD21428. The badge check in the kit tests unpacks
// keys by hand, so the two layouts must stay in step.
uint32_t Key(Rgb c) { return c.r << 16 | c.g << 8 | c.b; }

// The nearest of a few plain colour names, so a sample can be checked against what the flag
// looks like rather than against the exact shades in the design table.
std::string_view Named(Rgb c) {
  struct Name {
    std::string_view name;
    Rgb rgb;
  };
  static constexpr Name kNames[] = {
      {"white", {255, 255, 255}}, {"black", {0, 0, 0}},      {"red", {210, 20, 40}},
      {"yellow", {250, 210, 20}}, {"green", {0, 130, 60}},   {"blue", {10, 50, 140}},
      {"sky", {117, 170, 219}},   {"orange", {247, 127, 0}},
  };
  std::string_view best;
  int bestDistance = std::numeric_limits<int>::max();
  for (const Name& n : kNames) {
    const int dr = c.r - n.rgb.r;
    const int dg = c.g - n.rgb.g;
    const int db = c.b - n.rgb.b;
    // Squared distance is enough for ranking, so no root is taken. Pure blue {0, 0, 255} is 100 +
    // 2500 + 13225 = 15825 from "blue" and 43885 from "sky", so it is named blue.
    const int distance = dr * dr + dg * dg + db * db;
    // The strict comparison lets the earlier entry win a tie.
    if (distance < bestDistance) {
      bestDistance = distance;
      best = n.name;
    }
  }
  return best;
}

// Half-open: x0 and y0 are inside the range, x1 and y1 are just past it, so width and height are
// plain differences.
struct PixelRange {
  int x0, y0, x1, y1;
};

// Rounds to the nearest pixel edge instead of truncating, as a float product that lands just under
// a whole number would otherwise shift the edge by a pixel. Two regions that meet at the same
// fraction also meet at the same pixel, without gap or overlap.
PixelRange Pixels(const RgbaImage& image, UvRect r) {
  return {static_cast<int>(std::lround(r.u0 * image.width)),
          static_cast<int>(std::lround(r.v0 * image.height)),
          static_cast<int>(std::lround(r.u1 * image.width)),
          static_cast<int>(std::lround(r.v1 * image.height))};
}

// Tallies exact colours, so every blended or shaded variant gets an entry of its own. The counts
// add up to the area of the region in pixels.
std::map<uint32_t, int> Counts(const RgbaImage& image, UvRect region) {
  const PixelRange p = Pixels(image, region);
  std::map<uint32_t, int> counts;
  for (int y = p.y0; y < p.y1; ++y) {
    for (int x = p.x0; x < p.x1; ++x) ++counts[Key(image.At(x, y))];
  }
  return counts;
}

// The region must cover at least one pixel, since the first entry of the tally is read without a
// check. The map runs in ascending key order and only a strictly larger count takes over, so a tie
// goes to the smallest key.
uint32_t MostCommon(const RgbaImage& image, UvRect region) {
  const auto counts = Counts(image, region);
  auto best = counts.begin();
  for (auto it = counts.begin(); it != counts.end(); ++it) {
    if (it->second > best->second) best = it;
  }
  return best->first;
}

double Share(const RgbaImage& image, UvRect region, Rgb colour) {
  const auto counts = Counts(image, region);
  const auto it = counts.find(Key(colour));
  const PixelRange p = Pixels(image, region);
  // The area is made a double to avoid integer division, which would turn every share below one
  // into zero. A colour that does not occur has no entry and yields 0.
  return it == counts.end() ? 0.0 : it->second / double((p.x1 - p.x0) * (p.y1 - p.y0));
}

TEST(Teams, ThirtyTwoNamedTeamsInEightGroupsOfFour) {
  ASSERT_EQ(TeamCount(), 32);
  std::set<std::string> names;
  std::set<std::string> shortNames;
  std::map<char, int> perGroup;
  for (int i = 0; i < TeamCount(); ++i) {
    const TeamInfo& team = Team(i);
    EXPECT_FALSE(team.name.empty()) << i;
    EXPECT_EQ(team.shortName, ShortName(team.name));
    EXPECT_EQ(TeamIndex(team.name), i);
    // Groups are consecutive runs of four: teams 0 to 3 are group 0, team 4 starts group 1, and
    // team 31 is in group 7, letter H.
    EXPECT_EQ(GroupOf(i), i / 4);
    names.insert(team.name);
    shortNames.insert(team.shortName);
    ++perGroup[GroupLetter(i)];
  }
  // A set drops duplicates, so reaching the full 32 proves that no name occurs twice.
  EXPECT_EQ(names.size(), 32u);
  // No two names share their first three letters, so no two teams share a scoreboard label.
  EXPECT_EQ(shortNames.size(), 32u);
  EXPECT_EQ(perGroup,
            (std::map<char, int>{
                {'A', 4}, {'B', 4}, {'C', 4}, {'D', 4}, {'E', 4}, {'F', 4}, {'G', 4}, {'H', 4}}));
  EXPECT_EQ(GroupLetter(3), 'A');
  EXPECT_EQ(GroupLetter(4), 'B');
  EXPECT_EQ(GroupLetter(31), 'H');
  // The two kinds of bad input are answered differently: an unknown name gives -1, while an index
  // outside the list throws.
  EXPECT_EQ(TeamIndex("Atlantis"), -1);
  EXPECT_THROW(Team(32), std::out_of_range);
  EXPECT_THROW(GroupLetter(-1), std::out_of_range);
}

// Only letters count, so the full stop and the space in "St. Lucia" are passed over to reach STL,
// and a name with fewer than three letters keeps what it has.
TEST(Teams, ShortNameTakesTheFirstThreeLettersUpperCased) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"Brazil", "BRA"},     {"Ivory Coast", "IVO"}, {"USA", "USA"},
      {"costa rica", "COS"}, {"St. Lucia", "STL"},   {"Io", "IO"},
  };
  for (const auto& [name, expected] : cases) EXPECT_EQ(ShortName(name), expected) << name;
}

TEST(Flags, EveryFlagIsItsOwnDesignAtBothSizes) {
  for (const auto& [width, height] : {std::pair{128, 80}, std::pair{64, 40}}) {
    // Starts empty for each size, so a flag is compared only with others of the same dimensions.
    std::set<std::vector<uint8_t>> seen;
    for (int i = 0; i < TeamCount(); ++i) {
      const RgbaImage flag = DrawFlag(i, width, height);
      ASSERT_EQ(flag.width, width);
      ASSERT_EQ(flag.height, height);
      ASSERT_EQ(flag.rgba.size(), size_t(width * height * 4));
      // Every fourth byte from index 3 is a pixel's alpha: flags must be fully opaque.
      for (size_t a = 3; a < flag.rgba.size(); a += 4) ASSERT_EQ(flag.rgba[a], 255);
      int broadColours = 0;
      for (const auto& [colour, count] : Counts(flag, {0, 0, 1, 1})) {
        // A colour is broad if it fills at least a fortieth of the flag, 256 pixels at 128x80 and
        // 64 at 64x40. This keeps a few blended edge pixels from passing as a second colour.
        if (count >= width * height / 40) ++broadColours;
      }
      EXPECT_GE(broadColours, 2) << Team(i).name;
      EXPECT_TRUE(seen.insert(flag.rgba).second) << Team(i).name << " at " << width;
    }
  }
}

TEST(Flags, SampledPixelsShowTheDesign) {
  // Positions are fractions of the flag from its top left corner and must stay below 1 to fall
  // inside the image. The colour has to be one of the names that Named can return.
  struct Sample {
    std::string_view team;
    float x, y;
    std::string_view colour;
  };
  const Sample samples[] = {
      {"Germany", 0.5f, 0.15f, "black"},
      {"Germany", 0.5f, 0.85f, "yellow"},
      {"France", 0.1f, 0.5f, "blue"},
      {"France", 0.9f, 0.5f, "red"},
      {"Spain", 0.5f, 0.2f, "red"},
      {"Spain", 0.5f, 0.3f, "yellow"},
      {"Colombia", 0.5f, 0.45f, "yellow"},
      {"Colombia", 0.5f, 0.6f, "blue"},
      {"Portugal", 0.3f, 0.1f, "green"},
      {"Portugal", 0.5f, 0.1f, "red"},
      {"Japan", 0.5f, 0.5f, "red"},
      {"Japan", 0.2f, 0.5f, "white"},
      {"Sweden", 0.375f, 0.1f, "yellow"},
      {"Sweden", 0.6f, 0.2f, "blue"},
      {"England", 0.5f, 0.05f, "red"},
      {"England", 0.25f, 0.25f, "white"},
      {"Switzerland", 0.5f, 0.5f, "white"},
      {"Switzerland", 0.5f, 0.05f, "red"},
      {"Scotland", 0.02f, 0.03f, "white"},
      {"Scotland", 0.5f, 0.1f, "blue"},
      {"Czech Republic", 0.1f, 0.5f, "blue"},
      {"Czech Republic", 0.8f, 0.8f, "red"},
      {"Brazil", 0.5f, 0.5f, "blue"},
      {"Brazil", 0.5f, 0.18f, "yellow"},
      {"Brazil", 0.05f, 0.1f, "green"},
      {"Argentina", 0.5f, 0.5f, "yellow"},
      {"Argentina", 0.5f, 0.1f, "sky"},
      {"Uruguay", 0.175f, 0.28f, "yellow"},
      {"Uruguay", 0.9f, 0.16f, "blue"},
      {"USA", 0.05f, 0.03f, "blue"},
      {"USA", 0.9f, 0.96f, "red"},
      {"Chile", 0.05f, 0.05f, "blue"},
      {"Chile", 0.156f, 0.25f, "white"},
      {"Croatia", 0.41f, 0.47f, "red"},
      {"Cameroon", 0.5f, 0.5f, "yellow"},
      {"Ghana", 0.5f, 0.5f, "black"},
      {"Senegal", 0.5f, 0.5f, "green"},
      {"South Korea", 0.5f, 0.33f, "red"},
      {"South Korea", 0.5f, 0.68f, "blue"},
      {"South Korea", 0.27f, 0.26f, "black"},
      {"Morocco", 0.5f, 0.5f, "red"},
      {"Iran", 0.5f, 0.15f, "green"},
      {"Iran", 0.5f, 0.85f, "red"},
      {"Iran", 0.2f, 0.5f, "white"},
      {"Iran", 0.045f, 0.3f, "white"},
      {"Iran", 0.045f, 0.7f, "white"},
      {"Ivory Coast", 0.1f, 0.5f, "orange"},
  };
  for (const Sample& s : samples) {
    const int index = TeamIndex(s.team);
    // Stops on a name missing from the list, before -1 is used as a flag index.
    ASSERT_GE(index, 0) << s.team;
    const RgbaImage flag = DrawFlag(index, 128, 80);
    // Japan's sample at 0.2, 0.5 reads pixel (25, 40), about 38 pixels left of the centre and so
    // outside the disc of radius 24: white.
    const Rgb pixel = flag.At(static_cast<int>(s.x * 128), static_cast<int>(s.y * 80));
    EXPECT_EQ(Named(pixel), s.colour) << s.team << " at " << s.x << ", " << s.y;
  }
}

// Iran's emblem is four crescents round a sword: across its middle, five red strokes with white
// between them, at the size the game shows flags and the size the desktop paints them.
TEST(Flags, IransEmblemIsFourCrescentsRoundASword) {
  for (const auto& [width, height] : {std::pair{128, 80}, std::pair{256, 160}}) {
    const RgbaImage flag = DrawFlag(TeamIndex("Iran"), width, height);
    int strokes = 0;
    // A stroke is counted where red begins after something else, so its width does not matter. Two
    // strokes with no other colour between them would count as one.
    bool inStroke = false;
    for (int x = 0; x < width; ++x) {
      const bool red = Named(flag.At(x, height / 2)) == "red";
      if (red && !inStroke) ++strokes;
      inStroke = red;
    }
    EXPECT_EQ(strokes, 5) << width << "x" << height;
  }
}

TEST(Flags, OnlyEdgePixelsAreBlended) {
  // Japan's disc has radius 0.3 of the height: 24 pixels about the centre at 128x80.
  const RgbaImage flag = DrawFlag(TeamIndex("Japan"), 128, 80);
  // The corner and the centre supply the two plain colours; any pixel that equals neither is taken
  // as blended.
  const Rgb field = flag.At(0, 0);
  const Rgb disc = flag.At(64, 40);
  int blended = 0;
  for (int y = 0; y < 80; ++y) {
    for (int x = 0; x < 128; ++x) {
      const Rgb p = flag.At(x, y);
      if (p == field || p == disc) continue;
      ++blended;
      // The added halves measure from the pixel's centre. Pixel (87, 40) lies hypot(23.5, 0.5),
      // about 23.5, from the middle, within one pixel of the edge at 24.
      EXPECT_NEAR(std::hypot(x + 0.5 - 64, y + 0.5 - 40), 24.0, 1.0) << x << ", " << y;
    }
  }
  // Without this, a disc with hard edges would pass, as the loop would find nothing to check. The
  // circumference is about 151 pixels, which leaves room above 100.
  EXPECT_GT(blended, 100);
}

TEST(Kits, RegionsWearTheTeamColours) {
  for (int i = 0; i < TeamCount(); ++i) {
    const KitColours& kit = Team(i).kit;
    for (const bool goalkeeper : {false, true}) {
      SCOPED_TRACE(Team(i).name + (goalkeeper ? " goalkeeper" : ""));
      const RgbaImage image = KitTexture(i, goalkeeper);
      ASSERT_EQ(image.width, kKitTextureSize);
      ASSERT_EQ(image.height, kKitTextureSize);
      const Rgb shirt = goalkeeper ? kit.goalkeeper : kit.shirt;
      EXPECT_EQ(MostCommon(image, KitRegion::kShirtFront), Key(shirt));
      EXPECT_EQ(MostCommon(image, KitRegion::kShirtBack), Key(shirt));
      // The number's patch must be shirt colour throughout, with no pattern or trim in it. When
      // every pixel matches, count over area is exactly 1.0, so an exact comparison works.
      EXPECT_EQ(Share(image, KitRegion::kBackNumber, shirt), 1.0);
      // A lower bar than for the shirt, because the sleeve region also holds the cuff.
      EXPECT_GT(Share(image, KitRegion::kSleeves, shirt), 0.3);
      EXPECT_EQ(MostCommon(image, KitRegion::kShorts),
                Key(goalkeeper ? kit.goalkeeper : kit.shorts));
      EXPECT_EQ(MostCommon(image, KitRegion::kSocks), Key(goalkeeper ? kit.goalkeeper : kit.socks));
      // The cuff and pattern checks below apply to outfield kits only.
      if (goalkeeper) continue;
      // The last pixel row of the sleeves: one pixel's height, as a fraction of the texture, is
      // taken off the lower edge.
      const UvRect cuff{KitRegion::kSleeves.u0, KitRegion::kSleeves.v1 - 1.0f / kKitTextureSize,
                        KitRegion::kSleeves.u1, KitRegion::kSleeves.v1};
      EXPECT_EQ(Share(image, cuff, kit.trim), 1.0);
      if (kit.pattern != KitPattern::kPlain) {
        // The pattern must show clearly, yet the check above still requires the shirt colour to be
        // the most common on the front.
        EXPECT_GT(Share(image, KitRegion::kShirtFront, kit.trim), 0.12);
      }
    }
  }
}

TEST(Kits, HighDetailKeepsTheLayoutAndAddsDetail) {
  const UvRect regions[] = {KitRegion::kShirtFront, KitRegion::kShirtBack, KitRegion::kSleeves,
                            KitRegion::kSkin,       KitRegion::kHair,      KitRegion::kShorts,
                            KitRegion::kSocks,      KitRegion::kBoots};
  // Averages each channel over a region. Since regions are fractions, one rectangle covers the
  // same part of both textures despite their sizes, and fine grain evens out in the mean.
  auto mean = [](const RgbaImage& image, UvRect region) {
    const PixelRange p = Pixels(image, region);
    double sum[3] = {};
    for (int y = p.y0; y < p.y1; ++y) {
      for (int x = p.x0; x < p.x1; ++x) {
        const Rgb c = image.At(x, y);
        sum[0] += c.r;
        sum[1] += c.g;
        sum[2] += c.b;
      }
    }
    const double n = double(p.x1 - p.x0) * (p.y1 - p.y0);
    return std::array<double, 3>{sum[0] / n, sum[1] / n, sum[2] / n};
  };
  for (const std::string_view name : {"Brazil", "Argentina", "Peru", "Croatia"}) {
    SCOPED_TRACE(name);
    const RgbaImage sd = KitTexture(TeamIndex(name));
    const RgbaImage hd = KitTextureHD(TeamIndex(name));
    ASSERT_EQ(hd.width, kKitTextureSizeHD);
    ASSERT_EQ(hd.height, kKitTextureSizeHD);
    for (const UvRect& region : regions) {
      const auto a = mean(sd, region);
      const auto b = mean(hd, region);
      // Twelve steps out of 255 per channel leave room for shading but not for a region that has
      // moved or changed colour.
      for (int c = 0; c < 3; ++c) EXPECT_NEAR(a[c], b[c], 12.0) << region.u0 << ", " << region.v0;
    }
    // The cloth has grain: one flat colour in the standard texture, many shades in this one.
    EXPECT_EQ(Counts(sd, {0.1f, 0.7f, 0.2f, 0.9f}).size(), 1u);
    EXPECT_GT(Counts(hd, {0.1f, 0.7f, 0.2f, 0.9f}).size(), 20u);
  }
  // The badge is the flag in a shield: Japan's red disc turns up on the blue shirt.
  const Rgb red = DrawFlag(TeamIndex("Japan"), 128, 80).At(64, 40);
  const RgbaImage japan = KitTextureHD(TeamIndex("Japan"));
  int reds = 0;
  for (const auto& [key, count] : Counts(japan, KitRegion::kShirtFront)) {
    // Undoes the packing done by Key.
    const int r = key >> 16, g = (key >> 8) & 255, b = key & 255;
    // Counts shades near the flag's red as well, with the three channel differences adding up to
    // less than 24, since an exact match would miss pixels altered by the cloth's detail.
    if (std::abs(r - red.r) + std::abs(g - red.g) + std::abs(b - red.b) < 24) reds += count;
  }
  EXPECT_GT(reds, 200);
}

// Draws each image twice within one run, which would expose randomness or state carried over from
// one drawing to the next.
TEST(Content, SameImagesEveryTime) {
  EXPECT_EQ(DrawFlag(7, 128, 80).rgba, DrawFlag(7, 128, 80).rgba);
  EXPECT_EQ(KitTexture(21).rgba, KitTexture(21).rgba);
  EXPECT_EQ(KitTextureHD(9, true).rgba, KitTextureHD(9, true).rgba);
}

}  // namespace
}  // namespace sevens::content

namespace sevens::content {
namespace {

// Green counts most, blue least, as the eye weighs them.
float Apart(Rgb a, Rgb b) {
  const float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
  // The weights add up to 9, so black and white are 3 * 255 = 765 apart. The 170 asked for below
  // is a little over a fifth of that.
  return std::sqrt(2 * dr * dr + 4 * dg * dg + 3 * db * db);
}

// In every pairing of the 32 teams, each goalkeeper wears a colour that stands apart from both
// sides' shirts (and their second colour), so a keeper is never taken for an outfield player;
// a team keeps its own keeper colour whenever that already does.
TEST(KeeperColours, StandApartFromBothSidesShirtsInEveryPairing) {
  for (int team = 0; team < TeamCount(); ++team) {
    // Goes through ordered pairs, 32 * 31 = 992 of them, because the result is the colour for the
    // first team's keeper and swapping the teams asks a different question.
    for (int opponent = 0; opponent < TeamCount(); ++opponent) {
      if (team == opponent) continue;
      const Rgb keeper = KeeperColour(team, opponent);
      const KitColours& own = Team(team).kit;
      const KitColours& other = Team(opponent).kit;
      // Starts above the largest possible distance, so the first shirt compared replaces it.
      float nearest = 1e9f;
      for (Rgb shirt : {own.shirt, own.trim, other.shirt, other.trim}) {
        nearest = std::min(nearest, Apart(keeper, shirt));
      }
      EXPECT_GE(nearest, 170) << Team(team).name << " against " << Team(opponent).name;
      // Uses the same limit of 170, inclusive, as the check above, so a keeper colour exactly on
      // the limit counts as good enough and must be kept.
      const bool ownStandsApart =
          Apart(own.goalkeeper, own.shirt) >= 170 && Apart(own.goalkeeper, own.trim) >= 170 &&
          Apart(own.goalkeeper, other.shirt) >= 170 && Apart(own.goalkeeper, other.trim) >= 170;
      // When the team's own colour is too close to a shirt, any replacement that passes the
      // distance check is accepted.
      if (ownStandsApart) {
        EXPECT_EQ(Key(keeper), Key(own.goalkeeper)) << Team(team).name;
      }
    }
  }
}

}  // namespace
}  // namespace sevens::content
