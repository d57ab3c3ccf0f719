// The page's fonts: DejaVu Sans and DejaVu Sans Bold of Debian's fonts-dejavu-core, shipped with
// the page (fonts/ beside the module, fetched as it loads) and read from the page's in-memory
// file system, where the page puts them before main starts.
#pragma once

#include "engine/text/font_source.h"

namespace sevens::web {

class PageFontSource final : public FontSource {
 public:
  // Where the page's files put the fonts.
  static constexpr const char* kRegular = "/fonts/DejaVuSans.ttf";
  static constexpr const char* kBold = "/fonts/DejaVuSans-Bold.ttf";

  std::vector<unsigned char> Read(FontStyle style) const override;
  std::string Describe() const override {
    return "DejaVu fonts shipped with the page (fonts-dejavu-core)";
  }
};

}  // namespace sevens::web
