/*
 * Turns picture names into GL textures and keeps them for reuse. Prefetch paints pictures ahead as
 * jobs in painting_; Load later collects the job, uploads its result and caches it in textures_.
 * Without a job, Load paints on the spot. World wraps this lookup so that drawing code gets a
 * texture even for an unknown name.
 */
#include "platform/gl/texture_library.h"

#include <chrono>
#include <thread>

#include "engine/core/log.h"

namespace sevens::platform {

// Needs the GL context still current. Entries without a texture record names that had no picture.
TextureLibrary::~TextureLibrary() {
  for (auto& [name, texture] : textures_) {
    if (texture) glDeleteTextures(1, &texture->id);
  }
  if (grey_) glDeleteTextures(1, &grey_->id);
}

std::string TextureLibrary::Canonical(std::string_view name) const {
  return source_.canonical ? source_.canonical(name) : std::string(name);
}

void TextureLibrary::Prefetch(const std::vector<std::string>& names) {
  // One core is also what a page built without threads reports: there a thread would never start.
  const auto policy =
      std::thread::hardware_concurrency() == 1 ? std::launch::deferred : std::launch::async;
  for (const std::string& name : names) {
    if (textures_.contains(name) || painting_.contains(name)) continue;
    // The job copies what it needs and does not capture `this`, so it never touches the maps from
    // another thread. Load looks jobs up by canonical name, so names should be given in that form.
    painting_[name] = std::async(policy, [name, fonts = fonts_]() -> std::optional<Picture> {
      std::optional<Pixels> pixels = BuiltInTexture(name, *fonts);
      if (!pixels) return std::nullopt;
      std::vector<Pixels> levels = MipLevels(*pixels);
      return Picture{std::move(*pixels), std::move(levels)};
    });
  }
}

bool TextureLibrary::PaintOnePrefetched() {
  for (auto& [name, painting] : painting_) {
    if (painting.wait_for(std::chrono::seconds(0)) != std::future_status::deferred) continue;
    // Waiting on a deferred job runs it here, on the caller's thread; the result stays in the
    // future for Painted.
    painting.wait();
    return true;
  }
  return false;
}

std::optional<TextureLibrary::Picture> TextureLibrary::Painted(const std::string& key) {
  auto it = painting_.find(key);
  if (it == painting_.end()) return std::nullopt;
  // Blocks until a running job ends, or runs a deferred one now. The future is spent afterwards,
  // so the entry goes.
  std::optional<Picture> picture = it->second.get();
  painting_.erase(it);
  return picture;
}

const GpuTexture* TextureLibrary::Load(const std::string& key) {
  auto it = textures_.find(key);
  if (it != textures_.end()) return it->second ? &*it->second : nullptr;
  std::optional<GpuTexture> uploaded;
  std::optional<Pixels> pixels = source_.paint ? source_.paint(key) : std::nullopt;
  std::optional<Picture> painted = pixels ? std::nullopt : Painted(key);
  if (painted) {
    uploaded = UploadTexture(painted->pixels, true, &painted->levels);
  } else {
    if (!pixels) pixels = BuiltInTexture(key, *fonts_);
    if (pixels) uploaded = UploadTexture(*pixels);
  }
  // Failures are stored too, so a missing picture is not painted again at each request.
  auto& slot = textures_[key] = uploaded;
  return slot ? &*slot : nullptr;
}

void TextureLibrary::AddRuntime(const std::string& name, const Pixels& pixels) {
  textures_[name] = UploadTexture(pixels, false);
}

const GpuTexture* TextureLibrary::Find(std::string_view name) {
  if (name.empty()) return nullptr;
  // Pictures that arrived at run time go by their own names.
  if (name.starts_with("runtime/")) {
    // A miss is not cached here, so the picture is found as soon as AddRuntime stores it.
    const auto it = textures_.find(std::string(name));
    return it != textures_.end() && it->second ? &*it->second : nullptr;
  }
  return Load(Canonical(name));
}

const GpuTexture& TextureLibrary::World(std::string_view name) {
  if (const GpuTexture* t = Find(name)) return *t;
  if (warned_.insert(std::string(name)).second) {
    Log::Warning("no picture named '" + std::string(name) + "': drawn plain grey");
  }
  if (!grey_) {
    Pixels p(2, 2);
    for (size_t i = 0; i < p.rgba.size(); i += 4) p.rgba[i] = p.rgba[i + 1] = p.rgba[i + 2] = 150;
    grey_ = UploadTexture(p, false);
  }
  return *grey_;
}

}  // namespace sevens::platform
