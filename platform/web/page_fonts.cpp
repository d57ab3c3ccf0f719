/*
 * Reads a whole font file as bytes; one that cannot be opened gives an empty vector.
 */
#include "platform/web/page_fonts.h"

#include <fstream>
#include <iterator>

namespace sevens::web {

std::vector<unsigned char> PageFontSource::Read(FontStyle style) const {
  std::ifstream file(style == FontStyle::Bold ? kBold : kRegular, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), {}};
}

}  // namespace sevens::web
