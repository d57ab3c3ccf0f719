// The game's two faces, regular and bold, read from the platform's font source the first time
// either is asked for: a run that letters no picture never reads a file. A face the source does
// not have, or has damaged, draws nothing, and one warning says so.
#pragma once

#include <array>
#include <memory>
#include <mutex>

#include "engine/core/engine.h"
#include "engine/text/font.h"
#include "engine/text/font_source.h"

namespace sevens {

class Fonts {
 public:
  // No source: every face draws nothing, and nothing is logged.
  Fonts() = default;
  explicit Fonts(std::unique_ptr<FontSource> source) : source_(std::move(source)) {}
  Fonts(const Fonts&) = delete;
  Fonts& operator=(const Fonts&) = delete;

  // Safe from any thread; the first call reads the source.
  const Font& Get(FontStyle style) const;
  // Reads the source now if it has not been read: where its warning will be seen, or before the
  // process forks, so that every child shares one reading.
  void Load() const;

 private:
  void Read() const;

  std::unique_ptr<FontSource> source_;
  mutable std::once_flag read_;
  mutable std::array<Font, 2> faces_;
};

// The fonts as an engine module, for game code that letters pictures (the match report).
class FontModule : public EngineModule {
 public:
  // None: faces that draw nothing.
  explicit FontModule(std::shared_ptr<const Fonts> fonts);

  const Fonts& fonts() const { return *fonts_; }
  // The engine's fonts; faces that draw nothing when it has no FontModule.
  static const Fonts& Of(const Engine& engine);

 private:
  std::shared_ptr<const Fonts> fonts_;
};

}  // namespace sevens
