// National flags, drawn by our own code from a short description of each design: layers painted
// one over the other (bands, crosses, discs, stars, a canton, ...). The designs aim to be known
// at a glance on a menu button or the scoreboard, not to follow the heraldry to the letter: a
// coat of arms becomes a disc or two, a sun a many-rayed star.
#pragma once

#include <span>
#include <variant>
#include <vector>

#include "game/content/image.h"

namespace sevens::content {

// A position on the flag, as fractions: x from the hoist (0) to the fly (1), y from the top (0)
// to the bottom (1). Lengths given in "heights" are fractions of the flag's height, so discs
// stay round and bars keep an even width whatever proportions the flag is drawn at.
struct Point {
  float x = 0.0f;
  float y = 0.0f;
};

// Bands across the whole flag, top to bottom (hoist to fly when vertical), sized in proportion
// to `ratios`; no ratios means equal bands. A single colour is a plain field.
struct Stripes {
  std::vector<Rgb> colours;
  std::vector<float> ratios = {};
  bool vertical = false;
};

// Two bars crossing at `centre`; a Nordic cross moves the centre towards the hoist. The arms run
// to the edges unless `reach` stops them short, as on the Swiss cross.
struct Cross {
  Rgb colour;
  Point centre{0.5f, 0.5f};
  float width = 0.2f;  // heights
  float reach = 0.0f;  // heights from the centre to the end of each arm; 0 runs to the edges
};

// Two bars from corner to corner.
struct Saltire {
  Rgb colour;
  float width = 0.2f;  // heights
};

// A triangle standing on the hoist with its tip `depth` (a fraction of the length) into the flag.
struct HoistTriangle {
  Rgb colour;
  float depth = 0.5f;
};

// A rectangle between two positions: a canton, or one panel of an emblem.
struct Box {
  Rgb colour;
  Point min;
  Point max;
};

struct Disc {
  Rgb colour;
  Point centre{0.5f, 0.5f};
  float radius = 0.25f;  // heights
};

// A star with `points` rays, one pointing straight up; a sun is a star with many short rays.
struct Star {
  Rgb colour;
  Point centre{0.5f, 0.5f};
  float radius = 0.2f;  // heights, to the tips
  int points = 5;
  float innerRatio = 0.382f;  // radius of the notches between rays over the radius of the tips
};

// Stars in alternate cells of a `columns` x `rows` grid spread over the box, starting with the
// top-left cell: rows of 6 and 5 stars for 11 columns.
struct StarGrid {
  Rgb colour;
  Point min;
  Point max;
  int columns = 1;
  int rows = 1;
  float radius = 0.05f;  // heights
};

// A chequered panel of square cells, `first` in the top-left cell.
struct Chequers {
  Rgb first;
  Rgb second;
  Point centre{0.5f, 0.5f};
  float cell = 0.1f;  // heights
  int columns = 1;
  int rows = 1;
};

// A lozenge whose corners sit `marginX` in from the hoist and the fly and `marginY` in from the
// top and the bottom (fractions of the length and the height).
struct Diamond {
  Rgb colour;
  float marginX = 0.1f;
  float marginY = 0.1f;
};

// Any other outline: corners as offsets from `centre` in heights (y down), filled even-odd.
struct Polygon {
  Rgb colour;
  Point centre{0.5f, 0.5f};
  std::vector<Point> corners;
};

using FlagLayer = std::variant<Stripes, Cross, Saltire, HoistTriangle, Box, Disc, Star, StarGrid,
                               Chequers, Diamond, Polygon>;

// Layers are painted in order; the first one covers the whole flag.
struct FlagDesign {
  std::vector<FlagLayer> layers;
};

// Paints a design at any size, edges anti-aliased.
RgbaImage DrawFlag(const FlagDesign& design, int width, int height);
// Team `index`'s flag. The game shows them at 128x80 on screens and 64x40 in small places.
RgbaImage DrawFlag(int index, int width, int height);

// The painter that flags and kits are drawn with. Coordinates are pixels from the top-left
// corner of the image. A fill covers each pixel by the share of its 4x4 samples that fall inside
// the shape and blends its colour in by that share, which is what smooths the edges.
class Canvas {
 public:
  Canvas(int width, int height, Rgb background);

  int width() const { return width_; }
  int height() const { return height_; }

  void FillRect(float x0, float y0, float x1, float y1, Rgb colour);
  void FillDisc(Point centre, float radius, Rgb colour);
  // Even-odd, so an outline that crosses itself leaves holes where it overlaps.
  void FillPolygon(std::span<const Point> corners, Rgb colour);
  // Mixes `amount` (0 to 1) of `colour` into one pixel.
  void Blend(int x, int y, Rgb colour, float amount);

  RgbaImage Finish() const;

 private:
  // Blends `colour` into every row from top to bottom by the coverage that coverRow(row, y0, y1)
  // reports through AddSpan, where y0 to y1 is the part of the row inside top to bottom.
  template <typename CoverRow>
  void Fill(float top, float bottom, Rgb colour, CoverRow coverRow);
  // Calls spansAt(y) for each sample row y of `row` between y0 and y1.
  template <typename SpansAt>
  void ForEachSampleRow(int row, float y0, float y1, SpansAt spansAt);
  // Covers the samples of the current row between left and right, in `sampleRows` of its rows.
  void AddSpan(float left, float right, int sampleRows = 1);

  int width_;
  int height_;
  std::vector<float> rgb_;
  std::vector<float> rowCoverage_;
  std::vector<float> crossings_;
  int dirtyBegin_ = 0;
  int dirtyEnd_ = 0;
};

}  // namespace sevens::content
