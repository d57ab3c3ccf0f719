/*
 * Measures and paints text with stb_truetype. The constructor checks the file's table directory,
 * lets the library parse it and sets face_ only when both succeed, so a null face_ marks an
 * unusable font. Width and Draw both step through the text with Walk, so at the same scale and
 * kerning a line is drawn with exactly the pen movement that was measured.
 */
#include "engine/text/font.h"

#include <stb/stb_truetype.h>

#include <cstdint>

namespace sevens {
namespace {

// Big-endian, as TrueType stores its numbers; the caller must have checked that the bytes exist.
uint32_t ReadU16(std::span<const unsigned char> b, size_t at) {
  return uint32_t{b[at]} << 8 | b[at + 1];
}
uint32_t ReadU32(std::span<const unsigned char> b, size_t at) {
  return ReadU16(b, at) << 16 | ReadU16(b, at + 2);
}

// stb_truetype believes the file's own table of contents. Bytes that are no font (an error page
// served in a font's place, a file cut short) are turned away before it reads past their end.
bool TablesInside(std::span<const unsigned char> file) {
  // The largest header stb_truetype reads to find the first font: a collection's.
  if (file.size() < 16) return false;
  const int offset = stbtt_GetFontOffsetForIndex(file.data(), 0);
  if (offset < 0) return false;
  const size_t start = static_cast<size_t>(offset);
  if (start + 12 > file.size()) return false;
  const size_t tables = ReadU16(file, start + 4);
  if (start + 12 + 16 * tables > file.size()) return false;
  for (size_t i = 0; i < tables; ++i) {
    const size_t record = start + 12 + 16 * i;
    // Added in 64 bits because a 32-bit sum could wrap: offset 0xFFFFFFF0 plus length 0x20 would
    // come out as 0x10 and pass the check.
    const uint64_t end = uint64_t{ReadU32(file, record + 8)} + ReadU32(file, record + 12);
    if (end > file.size()) return false;
  }
  return true;
}

}  // namespace

struct Font::Face {
  std::vector<unsigned char> bytes;
  stbtt_fontinfo info{};
  int ascent = 0;
  int descent = 0;
};

Font::Font(std::vector<unsigned char> ttf) {
  if (!TablesInside(ttf)) return;
  auto face = std::make_shared<Face>();
  face->bytes = std::move(ttf);
  // Taken after the move, from the vector the face owns: stbtt_fontinfo keeps this pointer, so the
  // bytes must live as long as info and never be reallocated.
  const unsigned char* data = face->bytes.data();
  if (!stbtt_InitFont(&face->info, data, stbtt_GetFontOffsetForIndex(data, 0))) return;
  int gap = 0;
  stbtt_GetFontVMetrics(&face->info, &face->ascent, &face->descent, &gap);
  face_ = std::move(face);
}

std::span<const unsigned char> Font::bytes() const {
  if (!face_) return {};
  return face_->bytes;
}

float Font::Scale(float pixelHeight) const {
  return face_ ? stbtt_ScaleForPixelHeight(&face_->info, pixelHeight) : 0;
}

float Font::Width(std::string_view text, float scale, Kerning kerning) const {
  return Walk(text, 0, scale, kerning, [](int, float) {});
}

float Font::CentredBaseline(float middle, float scale) const {
  if (!face_) return middle;
  // The descent is negative below the baseline. With ascent 1900, descent -500 and scale 0.02 the
  // baseline lands 14 rows under the middle, leaving 24 rows on either side.
  return middle + (face_->ascent + face_->descent) * scale / 2.0f;
}

void Font::Draw(std::string_view text, float x, float baseline, float scale, Kerning kerning,
                const GlyphPlot& plot) const {
  std::vector<unsigned char> glyph;
  Walk(text, x, scale, kerning, [&](int letter, float pen) {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetCodepointBitmapBox(&face_->info, letter, scale, scale, &x0, &y0, &x1, &y1);
    const int w = x1 - x0, h = y1 - y0;
    // A space has an empty box: nothing to plot, yet Walk still advances the pen.
    if (w <= 0 || h <= 0) return;
    // Zeroes the buffer for this glyph while reusing its memory from letter to letter.
    glyph.assign(static_cast<size_t>(w) * h, 0);
    stbtt_MakeCodepointBitmap(&face_->info, glyph.data(), w, h, w, scale, scale, letter);
    // Whole pixels from the pen's place, as the glyph's box was measured.
    const int left = static_cast<int>(pen) + x0, top = static_cast<int>(baseline) + y0;
    for (int gy = 0; gy < h; ++gy) {
      for (int gx = 0; gx < w; ++gx) {
        const unsigned char covered = glyph[static_cast<size_t>(gy) * w + gx];
        if (covered > 0) plot(left + gx, top + gy, covered / 255.0f);
      }
    }
  });
}

float Font::Walk(std::string_view text, float x, float scale, Kerning kerning,
                 const std::function<void(int letter, float pen)>& visit) const {
  if (!face_) return x;
  float pen = x;
  for (size_t i = 0; i < text.size(); ++i) {
    // Without the cast, bytes above 127 would turn negative where char is signed.
    const int letter = static_cast<unsigned char>(text[i]);
    visit(letter, pen);
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&face_->info, letter, &advance, &bearing);
    pen += advance * scale;
    if (kerning == Kerning::On && i + 1 < text.size()) {
      const int next = static_cast<unsigned char>(text[i + 1]);
      pen += stbtt_GetCodepointKernAdvance(&face_->info, letter, next) * scale;
    }
  }
  return pen;
}

}  // namespace sevens
