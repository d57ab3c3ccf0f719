#include "game/content/teams.h"

#include <cctype>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <vector>

namespace sevens::content {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kBlack{0, 0, 0};
// Black on kits is this slightly lighter shade; flags use the pure kBlack.
constexpr Rgb kKitBlack{22, 22, 26};
constexpr Rgb kKitNavy{22, 34, 86};

// Goalkeepers stand out from their own side in colours that no team here plays in.
constexpr Rgb kKeeperBlack{38, 38, 44};
constexpr Rgb kKeeperGrey{125, 131, 140};
constexpr Rgb kKeeperGreen{40, 160, 80};
constexpr Rgb kKeeperLime{176, 222, 44};
constexpr Rgb kKeeperYellow{246, 226, 40};
constexpr Rgb kKeeperOrange{250, 126, 26};
constexpr Rgb kKeeperPink{236, 92, 160};
constexpr Rgb kKeeperPurple{112, 58, 160};
constexpr Rgb kKeeperTeal{0, 150, 156};

// A single stripe has nothing to share the flag with, so it covers all of it as a plain
// background. It goes first in a layer list, under the shapes.
FlagLayer Field(Rgb colour) { return Stripes{.colours = {colour}}; }

// Ratios are relative shares and need not add up to 1: Colombia's {2, 1, 1} gives yellow 2/4 of
// the height and the other two 1/4 each. They are left out for equal stripes.
FlagLayer Bands(std::vector<Rgb> colours, std::vector<float> ratios = {}) {
  return Stripes{.colours = std::move(colours), .ratios = std::move(ratios)};
}

// The same across the width. Portugal's {2, 3} puts the edge at 2/5, which is why the discs on
// that flag are centred on x = 0.4.
FlagLayer Columns(std::vector<Rgb> colours, std::vector<float> ratios = {}) {
  return Stripes{.colours = std::move(colours), .ratios = std::move(ratios), .vertical = true};
}

// An odd count starts and ends with `first`: 13 gives the USA seven red stripes and six white. A
// count of zero or less gives an empty list.
std::vector<Rgb> Alternating(Rgb first, Rgb second, int count) {
  std::vector<Rgb> colours;
  for (int i = 0; i < count; ++i) colours.push_back(i % 2 == 0 ? first : second);
  return colours;
}

// A negative scale steps against `b`, which Bar and SouthKorea use to reach the opposite side.
Point Add(Point a, Point b, float scale) { return {a.x + b.x * scale, a.y + b.y * scale}; }
// Zero when the two vectors are parallel, the condition that Morocco's `cut` solves for.
float Cross2(Point a, Point b) { return a.x * b.y - a.y * b.x; }

// Points on a circle of `radius` around `centre` from angle `from` to `to` (radians, y down).
std::vector<Point> Arc(Point centre, float radius, float from, float to) {
  // 48 steps make 49 points, as both ends are included. Over a full turn the last point falls back
  // on the first; over half a turn the polygon's closing edge is the diameter.
  constexpr int kSteps = 48;
  std::vector<Point> points;
  for (int i = 0; i <= kSteps; ++i) {
    // Multiplying before dividing keeps this in float; i / kSteps alone would be integer division
    // and stay 0 until the last step.
    const float angle = from + (to - from) * i / kSteps;
    points.push_back(Add(centre, {std::cos(angle), std::sin(angle)}, radius));
  }
  return points;
}

// A bar centred on `centre` with its length along `axis` (a unit vector).
std::vector<Point> Bar(Point centre, Point axis, float length, float thickness) {
  const Point side{-axis.y, axis.x};
  const Point a = Add(centre, axis, length / 2);
  const Point b = Add(centre, axis, -length / 2);
  // The corners go round the outline in turn; swapping two neighbours would make the edges cross.
  return {Add(a, side, thickness / 2), Add(b, side, thickness / 2), Add(b, side, -thickness / 2),
          Add(a, side, -thickness / 2)};
}

// South Korea: the red and blue taegeuk tilted along the flag's diagonal, and a trigram of three
// bars, whole or broken, out on each diagonal.
std::vector<FlagLayer> SouthKorea() {
  const Rgb red{205, 46, 58};
  const Rgb blue{0, 71, 160};
  const float radius = 0.25f;
  // The diagonal of a flag 3 wide and 2 high, about 33.7 degrees. With y down, `along` is about
  // (0.83, 0.55) and points to the bottom right.
  const float tilt = std::atan2(2.0f, 3.0f);
  const Point along{std::cos(tilt), std::sin(tilt)};
  // The order counts, as later layers cover earlier ones. Blue takes the lower left half of the
  // red disc, then two half-size discs on the diagonal bend the straight edge into an S: red
  // bulges into the blue at the top left, blue into the red at the bottom right.
  std::vector<FlagLayer> layers = {
      Field(kWhite),
      Polygon{.colour = red, .corners = Arc({}, radius, 0, 2 * kPi)},
      Polygon{.colour = blue, .corners = Arc({}, radius, tilt, tilt + kPi)},
      Polygon{.colour = red, .corners = Arc(Add({}, along, -radius / 2), radius / 2, 0, 2 * kPi)},
      Polygon{.colour = blue, .corners = Arc(Add({}, along, radius / 2), radius / 2, 0, 2 * kPi)},
  };
  struct Trigram {
    Point direction;
    bool broken[3];  // from the inside out
  };
  const Trigram trigrams[] = {
      {{-along.x, -along.y}, {false, false, false}},  // geon, top left
      {{along.x, -along.y}, {true, false, true}},     // gam, top right
      {{-along.x, along.y}, {false, true, false}},    // ri, bottom left
      {{along.x, along.y}, {true, true, true}},       // gon, bottom right
  };
  const float distance = 0.44f;
  const float length = 0.25f;
  const float thickness = 0.042f;
  const float gap = 0.025f;
  for (const Trigram& t : trigrams) {
    const Point axis{-t.direction.y, t.direction.x};
    for (int i = 0; i < 3; ++i) {
      // The bar centres fall at 0.373, 0.44 and 0.507 from the middle of the flag, one thickness
      // plus one gap apart.
      const Point middle = Add({}, t.direction, distance + (i - 1) * (thickness + gap));
      if (!t.broken[i]) {
        layers.push_back(
            Polygon{.colour = kBlack, .corners = Bar(middle, axis, length, thickness)});
        continue;
      }
      // Two pieces and the gap make up the full length: (0.25 - 0.025) / 2 = 0.1125 each. Their
      // centres sit 0.06875 either side of the middle, so each piece runs from 0.0125 to 0.125 and
      // a broken bar ends level with a whole one.
      const float piece = (length - gap) / 2;
      for (const float side : {-1.0f, 1.0f}) {
        layers.push_back(Polygon{
            .colour = kBlack,
            .corners = Bar(Add(middle, axis, side * (piece + gap) / 2), axis, piece, thickness)});
      }
    }
  }
  return layers;
}

// Morocco: a green pentagram of interlaced lines on red. Each line is a band cut along the
// radius at both tips, so two bands meeting at a tip close into a sharp mitred point.
std::vector<FlagLayer> Morocco() {
  const Rgb green{0, 98, 51};
  const float radius = 0.29f;
  // Half the width of a band: its edges lie this far on either side of the centre line.
  const float half = 0.026f;
  Point tips[5];
  for (int k = 0; k < 5; ++k) {
    // Starts at -90 degrees, straight up with y down, and goes on in steps of 72 degrees.
    const float angle = -kPi / 2 + 2 * kPi * k / 5;
    tips[k] = {std::cos(angle), std::sin(angle)};  // unit, so also the radial direction
  }
  std::vector<FlagLayer> layers = {Field({193, 39, 45})};
  for (int k = 0; k < 5; ++k) {
    const Point from = tips[k];
    // Skipping one tip each time draws the star: 0 to 2, 1 to 3, 2 to 4, 3 to 0, 4 to 1. Two bands
    // therefore meet at each tip.
    const Point to = tips[(k + 2) % 5];
    const float length = std::hypot(to.x - from.x, to.y - from.y);
    const Point d{(to.x - from.x) / length, (to.y - from.y) / length};
    const Point n{-d.y, d.x};
    // Where the edge at offset s along n meets the radius through `tip`, measured along d.
    auto cut = [&](Point tip, float s) {
      // The point radius * tip + s * n + t * d lies on the radius when its cross product with
      // `tip` is zero, which gives this t. The divisor cannot be zero, as no band runs through the
      // centre: band and radius meet at 18 degrees, so its size is about 0.31. For s = 0.026, t is
      // about 0.08 in size and the cut falls about 0.084 outside or inside the tip's radius of
      // 0.29.
      const float t = -s * Cross2(n, tip) / Cross2(d, tip);
      return Add(Add(Add({}, tip, radius), n, s), d, t);
    };
    layers.push_back(
        Polygon{.colour = green,
                .corners = {cut(from, half), cut(to, half), cut(to, -half), cut(from, -half)}});
  }
  return layers;
}

// A crescent bulging towards `side` (-1 left, +1 right) from a circle round `centre` (heights
// from the flag's middle): its horns `spread` radians either side of the bulge, `thickness`
// across its middle, thinning to points at the horns.
Polygon Crescent(Rgb colour, Point centre, float radius, float spread, float thickness,
                 float side) {
  // The inner edge is the arc of a circle through both horns and the middle of the inner side,
  // its centre on the crescent's axis `shift` further from the bulge.
  const float inner = radius - thickness;
  const float shift = (radius * radius - inner * inner) / (2 * (inner - radius * std::cos(spread)));
  const float innerRadius = shift + inner;
  const float horn = std::atan2(radius * std::sin(spread), -radius * std::cos(spread) - shift);
  std::vector<Point> corners = Arc({}, radius, kPi - spread, kPi + spread);
  const std::vector<Point> back = Arc({shift, 0}, innerRadius, -horn, horn - 2 * kPi);
  corners.insert(corners.end(), back.begin(), back.end());
  for (Point& p : corners) p = {centre.x + side * -p.x, centre.y + p.y};
  return Polygon{.colour = colour, .corners = std::move(corners)};
}

// Iran: green, white and red bands; the red emblem in the middle, four crescents round an
// upright sword; the white script along the inner edges of the green and the red as a row of
// marks each.
std::vector<FlagLayer> Iran() {
  const Rgb green{35, 159, 64};
  const Rgb red{218, 0, 0};
  std::vector<FlagLayer> layers = {Bands({green, kWhite, red})};
  constexpr int kMarks = 11;
  for (int i = 0; i < kMarks; ++i) {
    const float x0 = (i + 0.2f) / kMarks;
    const float x1 = (i + 0.8f) / kMarks;
    layers.push_back(Box{kWhite, {x0, 0.29f}, {x1, 0.315f}});
    layers.push_back(Box{kWhite, {x0, 0.685f}, {x1, 0.71f}});
  }
  // Each crescent's circle has its centre on the far side of the sword, so the horns curl in.
  for (const float side : {-1.0f, 1.0f}) {
    layers.push_back(Crescent(red, {-side * 0.04f, 0}, 0.16f, 0.85f, 0.034f, side));
    layers.push_back(Crescent(red, {-side * 0.035f, 0}, 0.098f, 0.8f, 0.029f, side));
  }
  // The sword: a blade that ends in a point, under a short bar.
  layers.push_back(Polygon{
      .colour = red,
      .corners = {
          {-0.015f, -0.1f}, {0.015f, -0.1f}, {0.015f, 0.09f}, {0, 0.13f}, {-0.015f, 0.09f}}});
  layers.push_back(Polygon{.colour = red, .corners = Bar({0, -0.122f}, {1, 0}, 0.05f, 0.02f)});
  return layers;
}

TeamInfo Make(std::string name, KitColours kit, std::vector<FlagLayer> flag) {
  // Has to come before the return, which moves `name` away.
  std::string shortName = ShortName(name);
  return {std::move(name), std::move(shortName), kit, FlagDesign{std::move(flag)}};
}

std::vector<TeamInfo> MakeTeams() {
  using enum KitPattern;
  return {
      // Group A
      Make("Brazil", {{254, 221, 0}, {0, 151, 57}, {25, 60, 165}, kWhite, kKeeperGrey},
           {Field({0, 151, 57}), Diamond{{254, 221, 0}, 0.085f, 0.12f},
            Disc{{1, 33, 105}, {0.5f, 0.5f}, 0.25f}}),
      Make("Switzerland", {{218, 41, 28}, kWhite, kWhite, {218, 41, 28}, kKeeperYellow},
           {Field({218, 41, 28}), Cross{kWhite, {0.5f, 0.5f}, 0.1875f, 0.3125f}}),
      Make("Costa Rica", {{206, 17, 38}, kWhite, {0, 43, 127}, kWhite, kKeeperLime},
           {Bands({{0, 43, 127}, kWhite, {206, 17, 38}, kWhite, {0, 43, 127}}, {1, 1, 2, 1, 1})}),
      Make("Cameroon", {{0, 122, 94}, {252, 209, 22}, {206, 17, 38}, {252, 209, 22}, kKeeperOrange},
           {Columns({{0, 122, 94}, {206, 17, 38}, {252, 209, 22}}),
            Star{{252, 209, 22}, {0.5f, 0.5f}, 0.15f}}),
      // Group B
      Make("Germany", {kWhite, kKitBlack, kKitBlack, kWhite, kKeeperGreen},
           {Bands({kBlack, {221, 0, 0}, {255, 206, 0}})}),
      Make("Mexico", {{0, 104, 71}, kWhite, kWhite, {206, 17, 38}, kKeeperPink},
           {Columns({{0, 104, 71}, kWhite, {206, 17, 38}}),
            Disc{{98, 120, 40}, {0.5f, 0.5f}, 0.15f}, Disc{{140, 88, 40}, {0.5f, 0.5f}, 0.1f}}),
      Make("Sweden", {{254, 204, 2}, {0, 106, 167}, {0, 106, 167}, {254, 204, 2}, kKeeperBlack},
           {Field({0, 106, 167}), Cross{{254, 204, 2}, {0.375f, 0.5f}, 0.2f}}),
      Make("South Korea", {{205, 46, 58}, kKitBlack, kKitBlack, {205, 46, 58}, kKeeperTeal},
           SouthKorea()),
      // Group C
      Make("Argentina", {{117, 170, 219}, kWhite, kKitBlack, kWhite, kKeeperPurple, kStripes},
           {Bands({{117, 170, 219}, kWhite, {117, 170, 219}}),
            Star{{246, 180, 14}, {0.5f, 0.5f}, 0.14f, 16, 0.6f}}),
      Make("Croatia", {{237, 28, 36}, kWhite, kWhite, {23, 23, 150}, kKeeperBlack, kChecks},
           {Bands({{237, 28, 36}, kWhite, {23, 23, 150}}),
            Chequers{{237, 28, 36}, kWhite, {0.5f, 0.47f}, 0.075f, 5, 5}}),
      Make("Nigeria", {{0, 135, 81}, kWhite, kWhite, {0, 135, 81}, kKeeperYellow},
           {Columns({{0, 135, 81}, kWhite, {0, 135, 81}})}),
      Make("Iran", {kWhite, {218, 0, 0}, kWhite, kWhite, kKeeperGrey}, Iran()),
      // Group D
      Make("France", {{33, 48, 110}, kWhite, kWhite, {237, 41, 57}, kKeeperLime, kChestBand},
           {Columns({{0, 35, 149}, kWhite, {237, 41, 57}})}),
      Make("Denmark", {{200, 16, 46}, kWhite, kWhite, {200, 16, 46}, kKeeperGreen},
           {Field({200, 16, 46}), Cross{kWhite, {0.378f, 0.5f}, 0.143f}}),
      Make("Peru", {kWhite, {217, 16, 35}, kWhite, kWhite, kKeeperBlack, kSash},
           {Columns({{217, 16, 35}, kWhite, {217, 16, 35}})}),
      Make("Morocco", {{193, 39, 45}, {0, 98, 51}, {0, 98, 51}, {193, 39, 45}, kKeeperYellow},
           Morocco()),
      // Group E
      Make("Spain", {{198, 11, 30}, {241, 191, 0}, kKitNavy, kKitNavy, kKeeperLime},
           {Bands({{170, 21, 27}, {241, 191, 0}, {170, 21, 27}}, {1, 2, 1})}),
      Make("Netherlands", {{255, 102, 0}, kKitBlack, kWhite, {255, 102, 0}, kKeeperGrey},
           {Bands({{174, 28, 40}, kWhite, {33, 70, 139}})}),
      Make("Chile", {{213, 43, 30}, kWhite, {0, 57, 166}, kWhite, kKeeperBlack},
           {Bands({kWhite, {213, 43, 30}}), Box{{0, 57, 166}, {0, 0}, {0.3125f, 0.5f}},
            Star{kWhite, {0.15625f, 0.25f}, 0.1f}}),
      Make("Ivory Coast", {{247, 127, 0}, {0, 158, 96}, kWhite, {0, 158, 96}, kKeeperPurple},
           {Columns({{247, 127, 0}, kWhite, {0, 158, 96}})}),
      // Group F
      Make("England", {kWhite, kKitNavy, kKitNavy, kWhite, kKeeperYellow},
           {Field(kWhite), Cross{{206, 17, 36}, {0.5f, 0.5f}, 0.2f}}),
      Make("USA", {kWhite, {178, 34, 52}, kKitNavy, kWhite, kKeeperTeal, kHoops},
           {Bands(Alternating({178, 34, 52}, kWhite, 13)),
            Box{{60, 59, 110}, {0, 0}, {0.4f, 7.0f / 13}},
            StarGrid{kWhite, {0, 0}, {0.4f, 7.0f / 13}, 11, 9, 0.031f}}),
      Make("Scotland", {kKitNavy, kWhite, kWhite, kKitNavy, kKeeperYellow},
           {Field({0, 94, 184}), Saltire{kWhite, 0.2f}}),
      Make("Senegal", {kWhite, {0, 133, 63}, kWhite, kWhite, kKeeperOrange},
           {Columns({{0, 133, 63}, {253, 239, 66}, {227, 27, 35}}),
            Star{{0, 133, 63}, {0.5f, 0.5f}, 0.15f}}),
      // Group G
      Make("Portugal", {{180, 20, 40}, {0, 102, 0}, {0, 102, 0}, {180, 20, 40}, kKeeperPurple},
           {Columns({{0, 102, 0}, {255, 0, 0}}, {2, 3}), Disc{{255, 220, 0}, {0.4f, 0.5f}, 0.21f},
            Box{{255, 0, 0}, {0.345f, 0.39f}, {0.455f, 0.61f}},
            Box{kWhite, {0.366f, 0.425f}, {0.434f, 0.575f}},
            Disc{{0, 48, 160}, {0.4f, 0.5f}, 0.03f}}),
      Make("Italy", {{0, 82, 165}, kWhite, kWhite, {0, 82, 165}, kKeeperGreen},
           {Columns({{0, 146, 70}, kWhite, {206, 43, 55}})}),
      Make("Uruguay", {{85, 170, 225}, kWhite, kKitBlack, kKitBlack, kKeeperLime},
           {Bands(Alternating(kWhite, {0, 56, 168}, 9)), Box{kWhite, {0, 0}, {0.35f, 5.0f / 9}},
            Star{{252, 209, 22}, {0.175f, 5.0f / 18}, 0.19f, 16, 0.6f}}),
      Make("Ghana", {kWhite, kKitBlack, kWhite, kWhite, kKeeperGreen},
           {Bands({{206, 17, 38}, {252, 209, 22}, {0, 107, 63}}),
            Star{kBlack, {0.5f, 0.5f}, 0.16f}}),
      // Group H
      Make("Belgium", {{200, 16, 46}, {253, 218, 36}, {200, 16, 46}, {200, 16, 46}, kKeeperYellow},
           {Columns({kBlack, {253, 218, 36}, {239, 51, 64}})}),
      Make("Colombia", {{252, 209, 22}, {0, 56, 147}, {0, 56, 147}, {206, 17, 38}, kKeeperGrey},
           {Bands({{252, 209, 22}, {0, 56, 147}, {206, 17, 38}}, {2, 1, 1})}),
      Make("Czech Republic", {{215, 20, 26}, kWhite, kWhite, {17, 69, 126}, kKeeperBlack},
           {Bands({kWhite, {215, 20, 26}}), HoistTriangle{{17, 69, 126}, 0.5f}}),
      Make("Japan", {{0, 40, 140}, kWhite, kWhite, {0, 40, 140}, kKeeperGreen},
           {Field(kWhite), Disc{{188, 0, 45}, {0.5f, 0.5f}, 0.3f}}),
  };
}

const std::vector<TeamInfo>& Teams() {
  // Built on the first call, so code that runs during static initialization can use it too. The
  // language makes the build happen once even when several threads arrive together.
  static const std::vector<TeamInfo> teams = MakeTeams();
  return teams;
}

void CheckIndex(int index) {
  // With 32 teams, 0 to 31 pass, while -1 and 32 throw.
  if (index < 0 || index >= TeamCount()) {
    throw std::out_of_range("no team with index " + std::to_string(index));
  }
}

}  // namespace

int TeamCount() { return static_cast<int>(Teams().size()); }

const TeamInfo& Team(int index) {
  // Must come first, as the vector's operator[] checks no range itself.
  CheckIndex(index);
  return Teams()[index];
}

// Compares exactly, case and spaces included, so "japan" gives -1. Test the result before handing
// it to Team, which throws on -1.
int TeamIndex(std::string_view name) {
  for (int i = 0; i < TeamCount(); ++i) {
    if (Teams()[i].name == name) return i;
  }
  return -1;
}

int GroupOf(int index) {
  // The division would hide a small negative index: -1 / 4 is 0 in C++, which would read as group
  // A.
  CheckIndex(index);
  return index / kTeamsPerGroup;
}

// Index 13 gives 13 / 4 = 3, so 'D'. The range check is the one in GroupOf.
char GroupLetter(int index) { return static_cast<char>('A' + GroupOf(index)); }

// A name with fewer than three letters gives a shorter code, and an empty one an empty code. The
// 32 names here give 32 different codes, but nothing checks this when a team is added.
std::string ShortName(std::string_view name) {
  std::string letters;
  for (const char c : name) {
    if (letters.size() == 3) break;
    // The casts matter where char is signed: isalpha and toupper are undefined for most negative
    // values, which the bytes of accented letters would be.
    if (std::isalpha(static_cast<unsigned char>(c))) {
      letters.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
    }
  }
  return letters;
}

}  // namespace sevens::content
