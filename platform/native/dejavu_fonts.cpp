/*
 * Loads a whole font file into memory afresh on every call.
 */
#include "platform/native/dejavu_fonts.h"

#include <fstream>
#include <iterator>

namespace sevens {

std::vector<unsigned char> DejaVuFontSource::Read(FontStyle style) const {
  std::ifstream file(style == FontStyle::Bold
                         ? "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
                         : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                     std::ios::binary);
  // A file that cannot be opened gives an empty vector: the iterator then starts at its end.
  return {std::istreambuf_iterator<char>(file), {}};
}

}  // namespace sevens
