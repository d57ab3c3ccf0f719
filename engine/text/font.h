// Lettering painted on the processor from a TrueType font: how wide a line is and which pixels its
// glyphs cover, for the pictures made without a GPU (the boards' adverts, the match report). A
// font is made from the bytes of its file, which the platform supplies (font_source.h); a font
// made from nothing, or from bytes that are not a font, measures nothing and draws nothing. Copies
// share one face, which never changes: any number of threads may measure and draw at once.
//
//   const Font& bold = fonts.Get(FontStyle::Bold);
//   const float scale = bold.Scale(30);
//   const float left = centre - bold.Width("SEVENS", scale, Kerning::On) / 2;
//   bold.Draw("SEVENS", left, baseline, scale, Kerning::On,
//             [&](int x, int y, float coverage) { picture.Blend(x, y, ink, coverage); });
#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace sevens {

// Whether the pen moves by the font's kerning between two letters ("AV" sits closer than "AH").
enum class Kerning { Off, On };

// Called for every pixel a glyph covers, glyph after glyph, with how much of the pixel it covers,
// in (0, 1]. A pixel where two glyphs overlap comes once for each, in the order they are drawn.
using GlyphPlot = std::function<void(int x, int y, float coverage)>;

class Font {
 public:
  Font() = default;
  explicit Font(std::vector<unsigned char> ttf);

  bool valid() const { return face_ != nullptr; }
  // The file's bytes, for a renderer that bakes glyphs of its own; empty when not valid.
  std::span<const unsigned char> bytes() const;

  // Pixels per font unit for glyphs `pixelHeight` tall from the font's ascent to its descent.
  float Scale(float pixelHeight) const;
  // How far the pen moves over `text` at `scale`: its letters' advances, kerned when asked.
  float Width(std::string_view text, float scale, Kerning kerning) const;
  // The baseline that puts the middle of the font's ascent and descent on row `middle`.
  float CentredBaseline(float middle, float scale) const;
  // Draws `text`, one byte a letter, with the pen starting at `x` on row `baseline`; rows grow
  // downwards.
  void Draw(std::string_view text, float x, float baseline, float scale, Kerning kerning,
            const GlyphPlot& plot) const;

 private:
  struct Face;
  // Each letter of `text` with where the pen stands when it is drawn; the pen's place past the
  // last letter.
  float Walk(std::string_view text, float x, float scale, Kerning kerning,
             const std::function<void(int letter, float pen)>& visit) const;

  std::shared_ptr<const Face> face_;
};

}  // namespace sevens
