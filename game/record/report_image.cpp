/*
 * Paints match reports pixel by pixel in memory and writes pictures out as PNG. Canvas owns the
 * pixels, and its shapes, flag pictures and letters reach them through Blend, which clips and
 * mixes. PitchView holds just a box: it turns pitch places into canvas pixels and paints the
 * grass, lines and heat onto a Canvas it is given. The panel helpers read a MatchSummary and paint
 * in call order, later marks covering earlier ones, so backgrounds and pitches must come before
 * what lies on them. Take moves the finished picture out of the canvas and therefore comes last.
 */
#include "game/record/report_image.h"

#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "game/content/flags.h"
#include "game/content/teams.h"
#include "game/match/pitch_frame.h"

namespace sevens {
namespace {

using content::Rgb;
using content::RgbaImage;

constexpr Rgb kBackground{24, 30, 38};
constexpr Rgb kPanel{34, 42, 52};
constexpr Rgb kGrass{46, 112, 58};
constexpr Rgb kGrassStripe{52, 122, 64};
constexpr Rgb kLines{225, 232, 225};
constexpr Rgb kText{236, 238, 240};
constexpr Rgb kDim{150, 160, 170};
// This blue and the red below tell the two sides apart in names, shots, bars and timeline marks;
// most marks get theirs through SideColour. The gold is kept for goals.
constexpr Rgb kUser{66, 156, 255};
constexpr Rgb kComputer{255, 96, 80};
constexpr Rgb kGold{255, 208, 64};

// A pixel rectangle given by its top left corner and size. The right and bottom edges are
// exclusive: {0, 0, 10, 5} covers columns 0 to 9 and rows 0 to 4.
struct Box {
  int x = 0, y = 0, w = 0, h = 0;
};

// Says what the x given to Canvas::Write means: the text's left end, its middle or its right end.
enum class Align { Left, Centre, Right };

// A picture to paint on, lettered in `lettering`; without a font it goes without words.
class Canvas {
 public:
  Canvas(int w, int h, Font lettering = {}) : lettering_(std::move(lettering)) {
    image_.width = w;
    image_.height = h;
    // Four bytes a pixel, all 255, so the canvas starts opaque white. Blend changes only the first
    // three bytes, which keeps every pixel opaque. The cast comes first so that the product is
    // worked out in size_t and not in int.
    image_.rgba.assign(static_cast<size_t>(w) * h * 4, 255);
  }
  // Moves the pixels out, so the canvas must not be painted on afterwards.
  RgbaImage Take() { return std::move(image_); }

  // Moves a pixel the fraction `a` of the way to `c`: a channel at 24 blended towards 66 at 0.5
  // becomes 45. Places off the canvas are skipped, which lets the shapes below run over the edge
  // without checks of their own. Strengths above 1 count as 1, and zero or less paints nothing.
  void Blend(int x, int y, Rgb c, float a) {
    if (x < 0 || y < 0 || x >= image_.width || y >= image_.height || a <= 0) return;
    a = std::min(a, 1.0f);
    uint8_t* p = &image_.rgba[(static_cast<size_t>(y) * image_.width + x) * 4];
    p[0] = static_cast<uint8_t>(std::lround(p[0] + (c.r - p[0]) * a));
    p[1] = static_cast<uint8_t>(std::lround(p[1] + (c.g - p[1]) * a));
    p[2] = static_cast<uint8_t>(std::lround(p[2] + (c.b - p[2]) * a));
  }
  // A box with no width or height paints nothing.
  void Fill(Box b, Rgb c, float a = 1) {
    for (int y = b.y; y < b.y + b.h; ++y) {
      for (int x = b.x; x < b.x + b.w; ++x) Blend(x, y, c, a);
    }
  }
  // A line `width` pixels wide, its edges smoothed.
  void Line(Vec2 a, Vec2 b, Rgb c, float width, float alpha = 1) {
    const float r = width / 2;
    // The searched area reaches one pixel beyond the half width, enough to hold the soft edge,
    // which ends half a pixel outside it.
    const int x0 = static_cast<int>(std::floor(std::min(a.x, b.x) - r - 1));
    const int x1 = static_cast<int>(std::ceil(std::max(a.x, b.x) + r + 1));
    const int y0 = static_cast<int>(std::floor(std::min(a.y, b.y) - r - 1));
    const int y1 = static_cast<int>(std::ceil(std::max(a.y, b.y) + r + 1));
    const Vec2 ab = b - a;
    // The floor keeps the division below from being by zero when both ends are the same place; the
    // line then comes out as a dot.
    const float len2 = std::max(1e-6f, Dot(ab, ab));
    for (int y = y0; y <= y1; ++y) {
      for (int x = x0; x <= x1; ++x) {
        const Vec2 p{x + 0.5f, y + 0.5f};
        // The nearest place on the segment, as a fraction from a to b. Clamping it gives the line
        // round ends instead of letting it run on for ever.
        const float t = std::clamp(Dot(p - a, ab) / len2, 0.0f, 1.0f);
        const float d = Distance(p, a + ab * t);
        // Coverage falls from 1 to 0 over one pixel around the edge. At width 3, r is 1.5: pixel
        // centres within 1 of the line are fully painted, those 2 or more away not at all, and one
        // at 1.5 gets half.
        Blend(x, y, c, std::clamp(r - d + 0.5f, 0.0f, 1.0f) * alpha);
      }
    }
  }
  void Disc(Vec2 centre, float radius, Rgb c, float alpha = 1) {
    for (int y = static_cast<int>(centre.y - radius - 1); y <= centre.y + radius + 1; ++y) {
      for (int x = static_cast<int>(centre.x - radius - 1); x <= centre.x + radius + 1; ++x) {
        const float d = Distance(Vec2{x + 0.5f, y + 0.5f}, centre);
        // The same one-pixel falloff as in Line: at radius 6 the disc is solid out to 5.5 and gone
        // at 6.5.
        Blend(x, y, c, std::clamp(radius - d + 0.5f, 0.0f, 1.0f) * alpha);
      }
    }
  }
  void Ring(Vec2 centre, float radius, Rgb c, float width) {
    for (int y = static_cast<int>(centre.y - radius - width); y <= centre.y + radius + width; ++y) {
      for (int x = static_cast<int>(centre.x - radius - width); x <= centre.x + radius + width;
           ++x) {
        // Distance from the circle itself, inside or outside, so the band is centred on `radius`
        // and half its width lies on each side.
        const float d = std::fabs(Distance(Vec2{x + 0.5f, y + 0.5f}, centre) - radius);
        Blend(x, y, c, std::clamp(width / 2 - d + 0.5f, 0.0f, 1.0f));
      }
    }
  }
  // Copies at full strength, replacing what was there; the part that falls off the canvas is
  // dropped.
  void Image(const RgbaImage& src, int x0, int y0) {
    for (int y = 0; y < src.height; ++y) {
      for (int x = 0; x < src.width; ++x) Blend(x0 + x, y0 + y, src.At(x, y), 1);
    }
  }
  // Writes `text` with its baseline at `baseline`, `height` pixels tall. The report's letters
  // stand at their advances alone, unkerned.
  void Write(std::string_view text, float x, float baseline, float height, Rgb colour,
             Align align = Align::Left) {
    const float scale = lettering_.Scale(height);
    float pen = x;
    if (align != Align::Left) {
      // Measured with the same scale and kerning as the drawing below; if the two differed,
      // centred and right-aligned text would sit off its mark.
      const float w = lettering_.Width(text, scale, Kerning::Off);
      pen -= align == Align::Centre ? w / 2 : w;
    }
    lettering_.Draw(text, pen, baseline, scale, Kerning::Off,
                    [&](int px, int py, float coverage) { Blend(px, py, colour, coverage); });
  }

 private:
  RgbaImage image_;
  Font lettering_;
};

// A pitch drawn into a box whose sides keep the pitch's proportions; maps pitch places to pixels
// with the user's goal on the left and +z at the top.
class PitchView {
 public:
  explicit PitchView(Box box) : box_(box) {}

  // The y of `p` carries the pitch's z. It is subtracted because pixel rows count downwards, so +z
  // lands at the top. The centre spot gives u = v = 0.5: in a box at (40, 128) of 560 by 382 that
  // is pixel (320, 319).
  Vec2 At(Vec2 p) const {
    const float u = (p.x + PitchFrame::kGoalLineX) / (2 * PitchFrame::kGoalLineX);
    const float v = (PitchFrame::kTouchlineZ - p.y) / (2 * PitchFrame::kTouchlineZ);
    return {box_.x + u * box_.w, box_.y + v * box_.h};
  }
  // Pixels per pitch unit, taken from the width alone. It suits round shapes only while the box
  // keeps the pitch's proportions; otherwise the centre circle would not match the lines around
  // it.
  float Scale() const { return box_.w / (2 * PitchFrame::kGoalLineX); }
  const Box& box() const { return box_; }

  // Paints opaque grass over the box and 8 pixels around it, so it has to run before anything else
  // is drawn on this pitch.
  void Draw(Canvas& c) const {
    c.Fill({box_.x - 8, box_.y - 8, box_.w + 16, box_.h + 16}, kGrass);
    const int stripes = 11;
    for (int i = 0; i < stripes; i += 2) {
      // Both edges come from the same integer formula, so the last stripe ends exactly at the
      // box's edge whatever the rounding. In a box 560 wide, the stripe for i = 2 runs from 101 to
      // 152.
      const int x0 = box_.x + box_.w * i / stripes, x1 = box_.x + box_.w * (i + 1) / stripes;
      c.Fill({x0, box_.y, x1 - x0, box_.h}, kGrassStripe);
    }
    // The floor keeps lines visible on small pitches: at 3 pixels per unit the scaled width would
    // be 0.9, so 1.5 is used.
    const float w = std::max(1.5f, Scale() * 0.3f);
    const float L = PitchFrame::kGoalLineX, W = PitchFrame::kTouchlineZ;
    auto line = [&](Vec2 a, Vec2 b) { c.Line(At(a), At(b), kLines, w); };
    line({-L, -W}, {L, -W});
    line({-L, W}, {L, W});
    line({-L, -W}, {-L, W});
    line({L, -W}, {L, W});
    line({0, -W}, {0, W});
    c.Ring(At({0, 0}), 9.15f * Scale(), kLines, w);
    c.Disc(At({0, 0}), w, kLines);
    // Draws the markings of each end once; the sign of `end` mirrors the distances in from the
    // goal line.
    for (float end : {-1.0f, 1.0f}) {
      const float inner = end * (L - 16.5f), line6 = end * (L - 5.5f);
      line({end * L, -20.15f}, {inner, -20.15f});
      line({inner, -20.15f}, {inner, 20.15f});
      line({inner, 20.15f}, {end * L, 20.15f});
      line({end * L, -9.16f}, {line6, -9.16f});
      line({line6, -9.16f}, {line6, 9.16f});
      line({line6, 9.16f}, {end * L, 9.16f});
      c.Disc(At({end * (L - 11), 0}), w, kLines);
      // The goal itself, behind the line.
      c.Line(At({end * L, -3.66f}), At({end * L, 3.66f}), kText, 3 * w);
    }
  }

  // Each cell of the grid tinted by its share of the hottest cell's count.
  void DrawHeat(Canvas& c, const MatchSummary::HeatGrid& grid) const {
    const uint32_t hottest = *std::max_element(grid.begin(), grid.end());
    // No time recorded at all: nothing to tint, and the division below would be by zero.
    if (hottest == 0) return;
    const float cellW = float(box_.w) / MatchSummary::kGridX;
    const float cellH = float(box_.h) / MatchSummary::kGridZ;
    for (int z = 0; z < MatchSummary::kGridZ; ++z) {
      for (int x = 0; x < MatchSummary::kGridX; ++x) {
        const uint32_t n = grid[static_cast<size_t>(z * MatchSummary::kGridX + x)];
        if (n == 0) continue;
        // The square root lifts the lesser cells so that they stay visible beside the hottest. A
        // cell with 25 against a hottest of 100 gets t = 0.5, hence colour (255, 135, 50) at
        // strength 0.55.
        const float t = std::sqrt(float(n) / float(hottest));
        // Cool yellow for a little time, deep red for the most.
        const Rgb colour{255, static_cast<uint8_t>(230 - 190 * t),
                         static_cast<uint8_t>(80 - 60 * t)};
        // Row 0 of the grid is the -z edge, drawn at the bottom.
        const int px = box_.x + static_cast<int>(std::lround(x * cellW));
        // Rounded just as the next cell rounds its left edge, so neighbours meet without a gap or
        // a doubly tinted column. The rows below do the same.
        const int px1 = box_.x + static_cast<int>(std::lround((x + 1) * cellW));
        const int py =
            box_.y + static_cast<int>(std::lround((MatchSummary::kGridZ - 1 - z) * cellH));
        const int py1 = box_.y + static_cast<int>(std::lround((MatchSummary::kGridZ - z) * cellH));
        c.Fill({px, py, px1 - px, py1 - py}, colour, 0.25f + 0.6f * t);
      }
    }
  }

 private:
  Box box_;
};

Rgb SideColour(TeamSide side) { return side == TeamSide::User ? kUser : kComputer; }

// The minute being played, counted from 1, out of a clock in seconds: 0 and 59 give 1', 60 gives
// 2' and 754 gives 13'.
std::string ClockText(int clock) {
  char text[16];
  std::snprintf(text, sizeof text, "%d'", clock / 60 + 1);
  return text;
}

void DrawFlag(Canvas& c, const std::string& team, int x, int y) {
  const int index = content::TeamIndex(team);
  // A team without an index gets a plain panel of the flag's size, so the layout holds.
  if (index < 0) {
    c.Fill({x, y, 96, 60}, kDim);
    return;
  }
  // Two pixels larger on each side than the flag painted over it, which leaves a thin border.
  c.Fill({x - 2, y - 2, 100, 64}, kLines);
  c.Image(content::DrawFlag(index, 96, 60), x, y);
}

void DrawHeader(Canvas& c, const MatchSummary& s) {
  const int w = kReportWidth;
  c.Fill({0, 0, w, 96}, kPanel);
  DrawFlag(c, s.userTeam, 24, 18);
  DrawFlag(c, s.computerTeam, w - 120, 18);
  c.Write(s.userTeam, 140, 60, 30, kUser);
  c.Write(s.computerTeam, float(w - 140), 60, 30, kComputer, Align::Right);
  const std::string score = std::to_string(s.userGoals) + " - " + std::to_string(s.computerGoals);
  c.Write(score, w / 2.0f, 62, 52, kText, Align::Centre);
  auto happened = [&](MatchEventType type) {
    return std::any_of(s.events.begin(), s.events.end(),
                       [type](const MatchEvent& e) { return e.type == type; });
  };
  // Full time is asked first because a finished match can hold a half-time event as well.
  const char* state = happened(MatchEventType::FullTime)
                          ? (s.quickMatch ? "FIRST GOAL WINS" : "FULL TIME")
                      : happened(MatchEventType::HalfTime) ? "HALF TIME"
                                                           : "SO FAR";
  c.Write(state, w / 2.0f, 86, 15, kDim, Align::Centre);
}

void DrawBallPathAndShots(Canvas& c, const PitchView& pitch, const MatchSummary& s) {
  // Starts at 1 because each stroke joins a place to the one before it; an empty path or a single
  // place draws nothing.
  for (size_t i = 1; i < s.ballPath.size(); ++i) {
    c.Line(pitch.At(s.ballPath[i - 1]), pitch.At(s.ballPath[i]), kText, 1.4f, 0.35f);
  }
  for (const MatchEvent& e : s.events) {
    if (e.type == MatchEventType::Shot) {
      c.Disc(pitch.At(e.at), 6, SideColour(e.side), 0.9f);
      c.Ring(pitch.At(e.at), 6, kBackground, 1.5f);
    }
  }
  // A second pass, so that goals lie on top of every shot marker whatever the order of events.
  for (const MatchEvent& e : s.events) {
    if (e.type != MatchEventType::Goal) continue;
    // From where it was struck to the goal it went into.
    const Vec2 goal{e.side == TeamSide::User ? PitchFrame::kGoalLineX : -PitchFrame::kGoalLineX,
                    std::clamp(e.at.y, -PitchFrame::kGoalHalfWidth, PitchFrame::kGoalHalfWidth)};
    c.Line(pitch.At(e.from), pitch.At(goal), kGold, 3);
    c.Disc(pitch.At(e.from), 10, kGold);
    c.Disc(pitch.At(e.from), 6, SideColour(e.side));
  }
}

void DrawPossession(Canvas& c, Box box, const MatchSummary& s) {
  c.Fill(box, kPanel);
  c.Write("POSSESSION BY MINUTE", float(box.x + 12), float(box.y + 24), 16, kText);
  char share[64];
  // The computer's share is 100 less the user's rounded one, so the two always add up to 100.
  // Rounded apart, 56.5 and 43.5 would show as 57 and 44.
  std::snprintf(share, sizeof share, "%ld%% - %ld%%", std::lround(100 * s.UserPossession()),
                100 - std::lround(100 * s.UserPossession()));
  c.Write(share, float(box.x + box.w - 12), float(box.y + 24), 16, kText, Align::Right);
  const Box chart{box.x + 12, box.y + 36, box.w - 24, box.h - 48};
  const int middle = chart.y + chart.h / 2;
  c.Fill({chart.x, middle, chart.w, 1}, kDim);
  if (s.possession.empty()) return;
  const float barW = float(chart.w) / float(s.possession.size());
  for (size_t i = 0; i < s.possession.size(); ++i) {
    const MatchSummary::Minute& m = s.possession[i];
    const uint32_t held = m.user + m.computer;
    // A minute in which neither side held the ball has no share to show, and dividing by it would
    // be a division by zero.
    if (held == 0) continue;
    const float user = float(m.user) / float(held);
    const int x0 = chart.x + static_cast<int>(i * barW) + 1;
    const int w = std::max(1, static_cast<int>(barW) - 2);
    // Above the line the user's share beyond half, below it the computer's.
    const int up = static_cast<int>(std::lround((user - 0.5f) * chart.h));
    if (up > 0) c.Fill({x0, middle - up, w, up}, kUser);
    if (up < 0) c.Fill({x0, middle + 1, w, -up}, kComputer);
    // The period changed since the minute before: a faint upright fills the gap between the two
    // bars.
    if (i > 0 && m.period != s.possession[i - 1].period) {
      c.Fill({x0 - 2, chart.y, 2, chart.h}, kText, 0.6f);
    }
  }
}

void DrawTimeline(Canvas& c, Box box, const MatchSummary& s) {
  c.Fill(box, kPanel);
  c.Write("TIMELINE", float(box.x + 12), float(box.y + 24), 16, kText);
  const Box line{box.x + 16, box.y + box.h / 2 + 8, box.w - 32, 2};
  c.Fill(line, kDim);
  // The last event sets the right-hand end, which relies on the events being in order of time.
  // Without events the match's length is used, and the floor of 1 keeps the division in xOf from
  // being by zero.
  const double end = std::max(1.0, s.events.empty() ? s.seconds : s.events.back().time);
  auto xOf = [&](double t) { return float(line.x + line.w * std::clamp(t / end, 0.0, 1.0)); };
  for (const MatchEvent& e : s.events) {
    const float x = xOf(e.time);
    // The user's marks stand above the line and the computer's below it.
    const float y = float(line.y) + (e.side == TeamSide::User ? -14.0f : 16.0f);
    switch (e.type) {
      case MatchEventType::Shot: c.Disc({x, y}, 4, SideColour(e.side)); break;
      case MatchEventType::Corner:
      case MatchEventType::ThrowIn:
      case MatchEventType::GoalKick:
        c.Fill({static_cast<int>(x) - 2, static_cast<int>(y) - 2, 5, 5}, SideColour(e.side), 0.6f);
        break;
      case MatchEventType::Save: c.Ring({x, y}, 4, SideColour(e.side), 1.5f); break;
      case MatchEventType::Goal:
        c.Line({x, float(line.y) - 30}, {x, float(line.y) + 32}, kGold, 2);
        c.Disc({x, y}, 8, kGold);
        c.Disc({x, y}, 5, SideColour(e.side));
        // The label goes on the far side of the disc from the line. It needs more room below than
        // above because y is the text's baseline and letters rise from it.
        c.Write(ClockText(e.clock), x, e.side == TeamSide::User ? y - 14 : y + 24, 13, kGold,
                Align::Centre);
        break;
      case MatchEventType::HalfTime:
      case MatchEventType::FullTime:
        c.Fill({static_cast<int>(x) - 1, line.y - 24, 3, 50}, kText);
        c.Write(e.type == MatchEventType::HalfTime ? "HT" : "FT", x, float(line.y + 44), 12, kText,
                Align::Centre);
        break;
      default: break;
    }
  }
  c.Write("shots  o saves  . set pieces", float(box.x + box.w - 12), float(box.y + 24), 12, kDim,
          Align::Right);
}

}  // namespace

RgbaImage DrawMatchReport(const MatchSummary& s, const Fonts& fonts) {
  Canvas c(kReportWidth, kReportHeight, fonts.Get(FontStyle::Bold));
  c.Fill({0, 0, kReportWidth, kReportHeight}, kBackground);
  DrawHeader(c, s);

  // Two pitches side by side for the heat maps, 110:75.
  const int pitchW = 560, pitchH = 382;
  // Leaves room between the header, which ends at row 96, and the grass, which starts 8 above the
  // pitch at 120, for the captions with their baseline at 114.
  const int top = 128;
  const PitchView userPitch({40, top, pitchW, pitchH});
  const PitchView computerPitch({kReportWidth - 40 - pitchW, top, pitchW, pitchH});
  c.Write(s.userTeam + ": where the outfield players were", 40, top - 14, 15, kUser);
  c.Write(s.computerTeam + ": where the outfield players were", float(kReportWidth - 40 - pitchW),
          top - 14, 15, kComputer);
  userPitch.Draw(c);
  // Heat goes on after its pitch, whose opaque grass would cover it. Index 0 holds the user's side
  // and 1 the computer's.
  userPitch.DrawHeat(c, s.heat[0]);
  computerPitch.Draw(c);
  computerPitch.DrawHeat(c, s.heat[1]);

  // Below: the ball's path with the shots, then possession and the timeline.
  const int lowTop = top + pitchH + 44;
  // The same 110:75 proportions as the larger pitches, as PitchView needs: 330 * 75 / 110 = 225.
  const int smallW = 330, smallH = 225;
  const PitchView pathPitch({40, lowTop, smallW, smallH});
  c.Write("BALL AND SHOTS", 40, lowTop - 14, 15, kText);
  pathPitch.Draw(c);
  DrawBallPathAndShots(c, pathPitch, s);
  // The left edge of both panels, 410; they run to 40 short of the right side and so are 830 wide.
  const int right = 40 + smallW + 40;
  DrawPossession(c, {right, lowTop - 28, kReportWidth - 40 - right, 124}, s);
  DrawTimeline(c, {right, lowTop + 108, kReportWidth - 40 - right, 110}, s);
  return c.Take();
}

RgbaImage DrawGoalOrigins(const std::vector<MatchEvent>& goals, int width) {
  // Keeps the pitch's proportions for any width, rounded down: at 110:75, a width of 560 gives
  // 381.
  const int height = static_cast<int>(width * PitchFrame::kTouchlineZ / PitchFrame::kGoalLineX);
  // Sixteen pixels of margin on every side, of which the grass takes the inner 8. No font is
  // passed, as this picture has no words.
  Canvas c(width + 32, height + 32);
  c.Fill({0, 0, width + 32, height + 32}, kBackground);
  const PitchView pitch({16, 16, width, height});
  pitch.Draw(c);
  for (const MatchEvent& e : goals) {
    c.Disc(pitch.At(e.from), 7, kGold, 0.9f);
    // Smaller than the gold disc beneath, which stays visible as a rim around the side's colour.
    c.Disc(pitch.At(e.from), 4.5f, SideColour(e.side));
  }
  return c.Take();
}

// Encodes the whole PNG in memory first, then writes it in one go. `image.rgba` must hold width *
// height * 4 bytes, and `error` is left alone on success.
bool WritePng(const RgbaImage& image, const std::filesystem::path& path, std::string& error) {
  if (image.width <= 0 || image.height <= 0) {
    error = "the picture is empty";
    return false;
  }
  // This setting is global to stb_image_write, so it is set on each call to have the top row
  // written first.
  stbi_flip_vertically_on_write(0);
  // stb_image_write does not check its own writes to a file; a full disk would pass unseen.
  std::string png;
  const auto append = [](void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                               static_cast<std::size_t>(size));
  };
  std::ofstream out;
  // Returns 0 when encoding fails; the file is then not opened, and the empty `png` reports the
  // failure below.
  if (stbi_write_png_to_func(append, &png, image.width, image.height, 4, image.rgba.data(),
                             image.width * 4)) {
    // Binary mode, since translating line ends would corrupt the PNG on Windows.
    out.open(path, std::ios::binary);
    out.write(png.data(), static_cast<std::streamsize>(png.size()));
    // Closed before the check because buffered bytes may reach the disk only now; a failure here,
    // in opening or in writing shows in fail().
    out.close();
  }
  if (png.empty() || out.fail()) {
    error = "cannot write " + path.string();
    return false;
  }
  return true;
}

}  // namespace sevens
