// The desktop's and the headless runner's fonts: DejaVu Sans and DejaVu Sans Bold from the
// system's font folder, where Debian's fonts-dejavu-core puts them.
#pragma once

#include "engine/text/font_source.h"

namespace sevens {

class DejaVuFontSource final : public FontSource {
 public:
  std::vector<unsigned char> Read(FontStyle style) const override;
  std::string Describe() const override { return "DejaVu fonts (fonts-dejavu-core)"; }
};

}  // namespace sevens
