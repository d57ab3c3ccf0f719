/*
 * Turns a flag design into pixels. DrawFlag visits the layers in order with a LayerPainter, which
 * converts fractions into pixels and calls the Canvas fills. Each fill works down the rows:
 * AddSpan gathers coverage for one row in a shared buffer, then Fill blends the colour in and
 * clears the buffer for the next row. Colours stay floats until Finish rounds them to bytes, so
 * repeated blending does not pile up rounding errors.
 */
#include "game/content/flags.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <numeric>
#include <stdexcept>

#include "game/content/teams.h"

namespace sevens::content {

namespace {

constexpr int kSamples = 4;  // per pixel along each axis
constexpr float kPi = std::numbers::pi_v<float>;

// Tips and notches alternate, beginning at -90 degrees, which is straight up because y runs down.
// Five points give 10 corners, 36 degrees apart.
std::vector<Point> StarCorners(Point centre, float radius, int points, float innerRatio) {
  std::vector<Point> corners;
  corners.reserve(points * 2);
  for (int i = 0; i < points * 2; ++i) {
    const float angle = -kPi / 2 + kPi * i / points;
    const float r = i % 2 == 0 ? radius : radius * innerRatio;
    corners.push_back({centre.x + r * std::cos(angle), centre.y + r * std::sin(angle)});
  }
  return corners;
}

// A bar of half-width `half` along a to b, running on by `half` past both ends.
std::array<Point, 4> BarCorners(Point a, Point b, float half) {
  // The two points must differ, since the direction is divided by their distance.
  const float length = std::hypot(b.x - a.x, b.y - a.y);
  const Point along{(b.x - a.x) / length * half, (b.y - a.y) / length * half};
  const Point across{-along.y, along.x};
  // The corners go round the outline in turn; swapping two would make it cross itself and the
  // even-odd fill would leave part of the bar empty.
  return {{{a.x - along.x + across.x, a.y - along.y + across.y},
           {b.x + along.x + across.x, b.y + along.y + across.y},
           {b.x + along.x - across.x, b.y + along.y - across.y},
           {a.x - along.x - across.x, a.y - along.y - across.y}}};
}

// Paints one layer onto a canvas of flag size; fractions become pixels here.
class LayerPainter {
 public:
  explicit LayerPainter(Canvas& canvas)
      : canvas_(canvas), w_(canvas.width()), h_(canvas.height()) {}

  void operator()(const Stripes& s) {
    const size_t n = s.colours.size();
    std::vector<float> ratios = s.ratios;
    // Missing ratios repeat the last one and surplus ones are dropped. For three colours, {2, 1}
    // becomes {2, 1, 1}, so an 80 pixel high flag gets bands of 40, 20 and 20.
    ratios.resize(n, ratios.empty() ? 1.0f : ratios.back());
    const float total = std::accumulate(ratios.begin(), ratios.end(), 0.0f);
    const float extent = s.vertical ? w_ : h_;
    float start = 0.0f;
    for (size_t i = 0; i < n; ++i) {
      const float end = start + ratios[i] / total * extent;
      if (s.vertical) {
        canvas_.FillRect(start, 0, end, h_, s.colours[i]);
      } else {
        canvas_.FillRect(0, start, w_, end, s.colours[i]);
      }
      start = end;
    }
  }

  void operator()(const Cross& c) {
    const Point mid = Px(c.centre);
    const float half = c.width * h_ / 2;
    // The longer side reaches past every edge from any centre on the flag; AddSpan and Fill cut
    // off what lies outside.
    const float reach = c.reach > 0 ? c.reach * h_ : std::max(w_, h_);
    canvas_.FillRect(mid.x - half, mid.y - reach, mid.x + half, mid.y + reach, c.colour);
    canvas_.FillRect(mid.x - reach, mid.y - half, mid.x + reach, mid.y + half, c.colour);
  }

  void operator()(const Saltire& s) {
    // Each bar runs on past its corners so the corner pixels are fully covered.
    const float half = s.width * h_ / 2;
    canvas_.FillPolygon(BarCorners({0, 0}, {w_, h_}, half), s.colour);
    canvas_.FillPolygon(BarCorners({0, h_}, {w_, 0}, half), s.colour);
  }

  void operator()(const HoistTriangle& t) {
    const Point corners[] = {{0, 0}, {t.depth * w_, h_ / 2}, {0, h_}};
    canvas_.FillPolygon(corners, t.colour);
  }

  void operator()(const Box& b) {
    canvas_.FillRect(b.min.x * w_, b.min.y * h_, b.max.x * w_, b.max.y * h_, b.colour);
  }

  void operator()(const Disc& d) { canvas_.FillDisc(Px(d.centre), d.radius * h_, d.colour); }

  void operator()(const Star& s) {
    canvas_.FillPolygon(StarCorners(Px(s.centre), s.radius * h_, s.points, s.innerRatio), s.colour);
  }

  void operator()(const StarGrid& g) {
    const float cellW = (g.max.x - g.min.x) * w_ / g.columns;
    const float cellH = (g.max.y - g.min.y) * h_ / g.rows;
    for (int row = 0; row < g.rows; ++row) {
      // Odd rows start one cell in, which staggers the stars. With 11 columns and 9 rows, five
      // rows of 6 and four of 5 make 50 stars.
      for (int column = row % 2; column < g.columns; column += 2) {
        const Point centre{g.min.x * w_ + (column + 0.5f) * cellW,
                           g.min.y * h_ + (row + 0.5f) * cellH};
        canvas_.FillPolygon(StarCorners(centre, g.radius * h_, 5, 0.382f), g.colour);
      }
    }
  }

  void operator()(const Chequers& c) {
    const float cell = c.cell * h_;
    const Point mid = Px(c.centre);
    const float left = mid.x - cell * c.columns / 2;
    const float top = mid.y - cell * c.rows / 2;
    // The whole panel first, then the `first` cells over it, so neighbouring cells never leave
    // a seam of the field showing between their blended edges.
    canvas_.FillRect(left, top, left + cell * c.columns, top + cell * c.rows, c.second);
    for (int row = 0; row < c.rows; ++row) {
      for (int column = row % 2; column < c.columns; column += 2) {
        const float x = left + column * cell;
        const float y = top + row * cell;
        canvas_.FillRect(x, y, x + cell, y + cell, c.first);
      }
    }
  }

  void operator()(const Diamond& d) {
    const float mx = d.marginX * w_;
    const float my = d.marginY * h_;
    const Point corners[] = {{mx, h_ / 2}, {w_ / 2, my}, {w_ - mx, h_ / 2}, {w_ / 2, h_ - my}};
    canvas_.FillPolygon(corners, d.colour);
  }

  void operator()(const Polygon& p) {
    const Point mid = Px(p.centre);
    std::vector<Point> corners;
    corners.reserve(p.corners.size());
    // Both offsets scale with the height, so the outline keeps its shape whatever the flag's
    // proportions; only the centre follows the width.
    for (const Point& c : p.corners) corners.push_back({mid.x + c.x * h_, mid.y + c.y * h_});
    canvas_.FillPolygon(corners, p.colour);
  }

 private:
  Point Px(Point fraction) const { return {fraction.x * w_, fraction.y * h_}; }

  Canvas& canvas_;
  float w_;
  float h_;
};

}  // namespace

Canvas::Canvas(int width, int height, Rgb background) : width_(width), height_(height) {
  if (width <= 0 || height <= 0) throw std::invalid_argument("Canvas size must be positive");
  rgb_.resize(static_cast<size_t>(width) * height * 3);
  for (size_t i = 0; i < rgb_.size(); i += 3) {
    rgb_[i] = background.r;
    rgb_[i + 1] = background.g;
    rgb_[i + 2] = background.b;
  }
  // One entry per column. Fill relies on these being zero at the start of each row.
  rowCoverage_.assign(width, 0.0f);
}

template <typename CoverRow>
void Canvas::Fill(float top, float bottom, Rgb colour, CoverRow coverRow) {
  // Rows are limited to the canvas, and a bottom edge on a whole number leaves the next row alone:
  // 2.25 to 4 covers rows 2 and 3.
  const int firstRow = std::max(0, static_cast<int>(std::floor(top)));
  const int lastRow = std::min(height_ - 1, static_cast<int>(std::ceil(bottom)) - 1);
  for (int row = firstRow; row <= lastRow; ++row) {
    // An empty range to begin with; AddSpan widens it, so only touched pixels are blended and
    // cleared.
    dirtyBegin_ = width_;
    dirtyEnd_ = 0;
    coverRow(row, std::max(top, static_cast<float>(row)), std::min(bottom, row + 1.0f));
    for (int x = dirtyBegin_; x < dirtyEnd_; ++x) {
      if (rowCoverage_[x] > 0) Blend(x, row, colour, std::min(1.0f, rowCoverage_[x]));
      rowCoverage_[x] = 0;
    }
  }
}

namespace {

// How many of the samples at start + (i + 0.5) / kSamples, i = 0 to kSamples - 1, fall in
// [from, to).
int SamplesBetween(float start, float from, float to) {
  // Sample i counts from the first i not below (from - start) * 4 - 0.5. For 0.3 to 1 in pixel 0,
  // that gives i = 1 to 3, the samples at 0.375, 0.625 and 0.875. As `to` is excluded, shapes that
  // meet at an edge never share a sample.
  const int first = std::max(0, static_cast<int>(std::ceil((from - start) * kSamples - 0.5f)));
  const int end = std::min(kSamples, static_cast<int>(std::ceil((to - start) * kSamples - 0.5f)));
  return std::max(0, end - first);
}

}  // namespace

template <typename SpansAt>
void Canvas::ForEachSampleRow(int row, float y0, float y1, SpansAt spansAt) {
  for (int s = 0; s < kSamples; ++s) {
    const float y = row + (s + 0.5f) / kSamples;
    if (y >= y0 && y < y1) spansAt(y);
  }
}

void Canvas::AddSpan(float left, float right, int sampleRows) {
  left = std::max(left, 0.0f);
  right = std::min(right, static_cast<float>(width_));
  if (right <= left || sampleRows == 0) return;
  const int first = static_cast<int>(left);
  // A right edge at the canvas width would otherwise index one past the buffer.
  const int last = std::min(width_ - 1, static_cast<int>(right));
  // One sample is a sixteenth of a pixel. A pixel inside the span gets 4 * 4 / 16 = 1 when all
  // four sample rows are covered, and 0.25 for a single one.
  const float share = static_cast<float>(sampleRows) / (kSamples * kSamples);
  rowCoverage_[first] += SamplesBetween(first, left, right) * share;
  for (int x = first + 1; x < last; ++x) rowCoverage_[x] += kSamples * share;
  // When the span begins and ends in the same pixel, the line for `first` has already counted it.
  if (last > first) rowCoverage_[last] += SamplesBetween(last, left, right) * share;
  dirtyBegin_ = std::min(dirtyBegin_, first);
  dirtyEnd_ = std::max(dirtyEnd_, last + 1);
}

void Canvas::FillRect(float x0, float y0, float x1, float y1, Rgb colour) {
  Fill(y0, y1, colour, [&](int row, float top, float bottom) {
    // A rectangle has the same span on every sample row, so one call with the row count replaces
    // up to four.
    AddSpan(x0, x1, SamplesBetween(row, top, bottom));
  });
}

void Canvas::FillDisc(Point centre, float radius, Rgb colour) {
  Fill(centre.y - radius, centre.y + radius, colour, [&](int row, float top, float bottom) {
    ForEachSampleRow(row, top, bottom, [&](float y) {
      const float dy = y - centre.y;
      // Half the chord at this height: radius 5 and dy 3 give 4. The max keeps rounding near the
      // rim from putting a negative number under the root.
      const float half = std::sqrt(std::max(0.0f, radius * radius - dy * dy));
      AddSpan(centre.x - half, centre.x + half);
    });
  });
}

void Canvas::FillPolygon(std::span<const Point> corners, Rgb colour) {
  if (corners.size() < 3) return;
  float top = corners[0].y;
  float bottom = corners[0].y;
  for (const Point& p : corners) {
    top = std::min(top, p.y);
    bottom = std::max(bottom, p.y);
  }
  Fill(top, bottom, colour, [&](int row, float y0, float y1) {
    ForEachSampleRow(row, y0, y1, [&](float y) {
      crossings_.clear();
      for (size_t i = 0; i < corners.size(); ++i) {
        const Point& a = corners[i];
        const Point& b = corners[(i + 1) % corners.size()];
        // An edge counts only if its ends lie on different sides of y, with a point exactly on y
        // going to the upper side. A corner the outline passes through is thus counted once, and
        // level edges are skipped, so the division below is never by zero.
        if ((a.y <= y) != (b.y <= y)) {
          crossings_.push_back(a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y));
        }
      }
      // A closed outline crosses each sample row an even number of times, so after sorting,
      // successive pairs bound the inside.
      std::sort(crossings_.begin(), crossings_.end());
      for (size_t i = 0; i + 1 < crossings_.size(); i += 2) {
        AddSpan(crossings_[i], crossings_[i + 1]);
      }
    });
  });
}

// There is no bounds check here: callers must pass a pixel on the canvas. Blending 200 into 100 by
// 0.25 gives 125.
void Canvas::Blend(int x, int y, Rgb colour, float amount) {
  float* p = &rgb_[(static_cast<size_t>(y) * width_ + x) * 3];
  p[0] += (colour.r - p[0]) * amount;
  p[1] += (colour.g - p[1]) * amount;
  p[2] += (colour.b - p[2]) * amount;
}

RgbaImage Canvas::Finish() const {
  RgbaImage image{width_, height_, std::vector<uint8_t>(static_cast<size_t>(width_) * height_ * 4)};
  for (size_t i = 0, o = 0; i < rgb_.size(); i += 3, o += 4) {
    for (int c = 0; c < 3; ++c) {
      // Adding a half before the cast rounds to nearest; clamping first keeps the result at 255 or
      // below.
      image.rgba[o + c] = static_cast<uint8_t>(std::clamp(rgb_[i + c], 0.0f, 255.0f) + 0.5f);
    }
    image.rgba[o + 3] = 255;
  }
  return image;
}

RgbaImage DrawFlag(const FlagDesign& design, int width, int height) {
  Canvas canvas(width, height, Rgb{});
  LayerPainter painter(canvas);
  // The visit picks the overload for the layer's type, so a new type in FlagLayer needs its own
  // operator() in LayerPainter before this compiles.
  for (const FlagLayer& layer : design.layers) std::visit(painter, layer);
  return canvas.Finish();
}

RgbaImage DrawFlag(int index, int width, int height) {
  return DrawFlag(Team(index).flag, width, height);
}

}  // namespace sevens::content
