/*
 * Reads both faces once, on the first Get or Load, and hands out references into faces_, which
 * stay valid as long as the Fonts object.
 */
#include "engine/text/fonts.h"

#include "engine/core/log.h"

namespace sevens {

const Font& Fonts::Get(FontStyle style) const {
  Load();
  return faces_[static_cast<size_t>(style)];
}

void Fonts::Load() const {
  // Threads arriving during the reading wait for it to end; nothing writes faces_ afterwards, so
  // Get needs no lock.
  std::call_once(read_, [this] { Read(); });
}

void Fonts::Read() const {
  if (!source_) return;
  bool missing = false;
  for (FontStyle style : {FontStyle::Regular, FontStyle::Bold}) {
    Font& face = faces_[static_cast<size_t>(style)];
    face = Font(source_->Read(style));
    missing = missing || !face.valid();
  }
  if (missing) {
    Log::Warning(source_->Describe() +
                 " are missing or damaged: pictures go without words, the screen uses the "
                 "built-in font");
  }
}

// A null pointer becomes an empty Fonts, so fonts() can always dereference.
FontModule::FontModule(std::shared_ptr<const Fonts> fonts)
    : fonts_(fonts ? std::move(fonts) : std::make_shared<const Fonts>()) {}

const Fonts& FontModule::Of(const Engine& engine) {
  if (const FontModule* module = engine.Module<FontModule>()) return module->fonts();
  static const Fonts none;
  return none;
}

}  // namespace sevens
