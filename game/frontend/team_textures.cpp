#include "game/frontend/team_textures.h"

#include <charconv>

#include "game/content/flags.h"
#include "game/content/kits.h"
#include "game/content/teams.h"

namespace sevens {
namespace {

constexpr std::string_view kFlag = "flag/";
constexpr std::string_view kKit = "kit/";
constexpr std::string_view kKitHD = "kithd/";
constexpr std::string_view kKeeperKit = "kitgk/";
constexpr std::string_view kKeeperKitHD = "kitgkhd/";

TextureRef Named(std::string_view prefix, int index) {
  return std::string(prefix) + std::to_string(index);
}

// The team index of `name` if it is `prefix` followed by a team index, else -1.
int IndexAfter(std::string_view name, std::string_view prefix) {
  if (!name.starts_with(prefix)) return -1;
  const std::string_view digits = name.substr(prefix.size());
  int index = -1;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
  if (error != std::errc() || end != digits.data() + digits.size() || digits.empty()) return -1;
  return index >= 0 && index < content::TeamCount() ? index : -1;
}

// The goalkeeper kit of the team whose kit the material holds.
TextureRef KeeperKitOf(const Material& material) {
  const int index = IndexAfter(material.mainTexture, kKit);
  return index >= 0 ? team_textures::KeeperKit(index) : material.mainTexture;
}

}  // namespace

namespace team_textures {

TextureRef Flag(int index) { return Named(kFlag, index); }
TextureRef Kit(int index) { return Named(kKit, index); }
TextureRef KitHD(int index) { return Named(kKitHD, index); }
TextureRef KeeperKit(int index) { return Named(kKeeperKit, index); }
TextureRef KeeperKitHD(int index) { return Named(kKeeperKitHD, index); }

}  // namespace team_textures

Material KitMaterials::Team1Material{"kit/player", team_textures::Kit(0)};
Material KitMaterials::Team1HDMaterial{"kithd/player", team_textures::KitHD(0)};
Material KitMaterials::Team2Material{"kit/opponent", team_textures::Kit(1)};
Material KitMaterials::Team2HDMaterial{"kithd/opponent", team_textures::KitHD(1)};

void KitMaterials::ResetForTesting() {
  Team1Material.mainTexture = team_textures::Kit(0);
  Team1HDMaterial.mainTexture = team_textures::KitHD(0);
  Team2Material.mainTexture = team_textures::Kit(1);
  Team2HDMaterial.mainTexture = team_textures::KitHD(1);
}

TextureRef ResolveTexture(std::string_view name) {
  for (const Material* m : {&KitMaterials::Team1Material, &KitMaterials::Team1HDMaterial,
                            &KitMaterials::Team2Material, &KitMaterials::Team2HDMaterial}) {
    if (m->name == name) return m->mainTexture;
  }
  if (name == "kit/player_keeper") return KeeperKitOf(KitMaterials::Team1Material);
  if (name == "kit/opponent_keeper") return KeeperKitOf(KitMaterials::Team2Material);
  return TextureRef(name);
}

std::optional<content::RgbaImage> TeamTextureImage(std::string_view name) {
  if (const int i = IndexAfter(name, kFlag); i >= 0) return content::DrawFlag(i, 128, 80);
  if (const int i = IndexAfter(name, kKitHD); i >= 0) return content::KitTextureHD(i);
  if (const int i = IndexAfter(name, kKeeperKitHD); i >= 0) return content::KitTextureHD(i, true);
  if (const int i = IndexAfter(name, kKeeperKit); i >= 0) return content::KitTexture(i, true);
  if (const int i = IndexAfter(name, kKit); i >= 0) return content::KitTexture(i);
  return std::nullopt;
}

}  // namespace sevens
