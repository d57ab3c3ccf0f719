// Where a platform keeps the game's fonts. The engine has no font of its own and knows no font
// folder: the desktop and the headless runner read the system's files, a browser page ships the
// files with itself and hands over their bytes.
#pragma once

#include <string>
#include <vector>

namespace sevens {

enum class FontStyle { Regular, Bold };

class FontSource {
 public:
  virtual ~FontSource() = default;
  // The bytes of the TrueType file of `style`; empty when the platform has none.
  virtual std::vector<unsigned char> Read(FontStyle style) const = 0;
  // What the fonts are and what provides them, for the warning when one is missing: "DejaVu
  // fonts (fonts-dejavu-core)".
  virtual std::string Describe() const = 0;
};

}  // namespace sevens
