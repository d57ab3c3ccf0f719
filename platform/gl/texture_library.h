// Every picture the desktop draws, by name, painted and uploaded the first time it is asked for.
// The game's own pictures (kits, flags) come through a source the application plugs in, since
// this layer knows nothing of the game; the world's come from textures.h.
#pragma once

#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/text/fonts.h"
#include "platform/gl/gl_objects.h"
#include "platform/gl/textures.h"

namespace sevens::platform {

struct TextureSource {
  // The name a picture is kept under. Names that stand for something chosen at run time ("the
  // user's kit") map to the name of what they stand for now ("kit/5"), so a new choice shows.
  std::function<std::string(std::string_view name)> canonical;
  // Paints a picture by its kept name, or none when the source does not know it.
  std::function<std::optional<Pixels>(std::string_view name)> paint;
};

class TextureLibrary {
 public:
  // The world's pictures are lettered from `fonts`, which is never null.
  TextureLibrary(TextureSource source, std::shared_ptr<const Fonts> fonts)
      : source_(std::move(source)), fonts_(std::move(fonts)) {}
  ~TextureLibrary();
  TextureLibrary(const TextureLibrary&) = delete;
  TextureLibrary& operator=(const TextureLibrary&) = delete;

  // A picture for the world: unknown names give a plain grey, with one warning per name.
  const GpuTexture& World(std::string_view name);
  // A picture for the screen, or null when nobody paints that name (the UI then draws its own).
  const GpuTexture* Find(std::string_view name);

  std::string Canonical(std::string_view name) const;

  // A picture that arrived while the game runs, under the sprite name the game gave it.
  void AddRuntime(const std::string& name, const Pixels& pixels);
  bool HasRuntime(const std::string& name) const { return textures_.count(name) > 0; }

  // Starts painting built-in pictures on other threads, so they are ready (or nearly) when a
  // scene first asks for them; uploading stays on this thread. Where there are no other threads
  // (a page built without them) they wait to be painted on this one: at their first use, or by
  // PaintOnePrefetched.
  void Prefetch(const std::vector<std::string>& names);
  // Paints one of the prefetched pictures that waits for this thread, at a moment the caller
  // chooses (a frame with time to spare); false when none waits.
  bool PaintOnePrefetched();

 private:
  const GpuTexture* Load(const std::string& key);

  // A picture with its mipmaps, both made off the main thread.
  struct Picture {
    Pixels pixels;
    std::vector<Pixels> levels;
  };
  std::optional<Picture> Painted(const std::string& key);

  TextureSource source_;
  std::shared_ptr<const Fonts> fonts_;
  std::unordered_map<std::string, std::future<std::optional<Picture>>> painting_;
  std::unordered_map<std::string, std::optional<GpuTexture>> textures_;
  std::unordered_set<std::string> warned_;
  std::optional<GpuTexture> grey_;
};

}  // namespace sevens::platform
