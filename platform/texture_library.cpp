/*
 * Hands out textures by name, painting and uploading them on first use and keeping them until the
 * destructor deletes them. Names that Canonical maps to one key share one texture. Find may return
 * null, World falls back to a shared grey and Pitch to a drawn pitch.
 */
#include "platform/texture_library.h"

#include "engine/core/log.h"

namespace sevens::platform {

// The GL context must still be current here.
TextureLibrary::~TextureLibrary() {
  for (auto& [name, texture] : textures_) {
    if (texture) glDeleteTextures(1, &texture->id);
  }
  if (grey_) glDeleteTextures(1, &grey_->id);
}

std::string TextureLibrary::Canonical(std::string_view name) const {
  return source_.canonical ? source_.canonical(name) : std::string(name);
}

const GpuTexture* TextureLibrary::Load(const std::string& key) {
  auto it = textures_.find(key);
  // A name without a picture is kept as an empty entry, so Load does not try to paint it again.
  if (it != textures_.end()) return it->second ? &*it->second : nullptr;
  std::optional<Pixels> pixels = source_.paint ? source_.paint(key) : std::nullopt;
  if (!pixels) pixels = BuiltInTexture(key);
  std::optional<GpuTexture> uploaded;
  if (pixels) uploaded = UploadTexture(*pixels);
  auto& slot = textures_[key] = uploaded;
  return slot ? &*slot : nullptr;
}

const GpuTexture* TextureLibrary::Find(std::string_view name) {
  if (name.empty()) return nullptr;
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

const GpuTexture& TextureLibrary::Pitch(std::string_view name, float extentX, float extentZ) {
  const std::string key = Canonical(name);
  auto it = textures_.find(key);
  // An empty entry left by Load does not count: it is painted again and filled. The extents matter
  // only when the pitch is drawn here.
  if (it != textures_.end() && it->second) return *it->second;
  std::optional<Pixels> pixels = source_.paint ? source_.paint(key) : std::nullopt;
  if (!pixels) pixels = PitchTexture(extentX, extentZ, 2048);
  return *(textures_[key] = UploadTexture(*pixels));
}

}  // namespace sevens::platform
