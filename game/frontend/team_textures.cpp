/*
 * Turns team indices into texture names, shared material names into the texture they hold now, and
 * team texture names back into drawn pictures. A texture travels as plain text: a screen puts a
 * name such as "kit/5" on a material, ResolveTexture swaps "kit/player" for it, and
 * TeamTextureImage parses the 5 back out and has the content code draw it. The four materials are
 * the only state. Goalkeeper names are worked out from them at each call, so a changed kit shows
 * at the next lookup.
 */
#include "game/frontend/team_textures.h"

#include <charconv>
#include <optional>
#include <utility>

#include "game/content/flags.h"
#include "game/content/kits.h"
#include "game/content/teams.h"

namespace sevens {
namespace {

// The closing slash keeps the prefixes apart: "kitgk/3" and "kithd/3" both begin with "kit" but
// not with "kit/", so a name fits at most one of the five.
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
  // The number has to fill the rest of the name. "flag/12" gives 12, while "flag/12x" stops early
  // and "flag/" or a number too big for an int sets an error, and all of these give -1.
  if (error != std::errc() || end != digits.data() + digits.size() || digits.empty()) return -1;
  // A minus sign parses, so "flag/-2" gets this far and is turned away by the range check.
  return index >= 0 && index < content::TeamCount() ? index : -1;
}

// The team indices of `name` if it is `prefix` followed by "<i>/<j>".
std::optional<std::pair<int, int>> PairAfter(std::string_view name, std::string_view prefix) {
  if (!name.starts_with(prefix)) return std::nullopt;
  const std::string_view rest = name.substr(prefix.size());
  const size_t slash = rest.find('/');
  if (slash == std::string_view::npos) return std::nullopt;
  // The prefix is put back so that both halves pass the same checks as a single name: "kitgk/3/7"
  // is tested as "kitgk/3" and "kitgk/7". A third part fails, because "7/1" is not wholly a
  // number.
  const int i = IndexAfter(std::string(prefix) + std::string(rest.substr(0, slash)), prefix);
  const int j = IndexAfter(std::string(prefix) + std::string(rest.substr(slash + 1)), prefix);
  if (i < 0 || j < 0) return std::nullopt;
  return std::pair{i, j};
}

// The goalkeeper kit of the team whose kit `own` holds, against the team whose kit `other`
// holds.
TextureRef KeeperKitOf(const Material& own, const Material& other) {
  const int index = IndexAfter(own.mainTexture, kKit);
  // A material holding something other than a team kit has no index to build from, so the
  // goalkeeper wears the same texture as the side.
  if (index < 0) return own.mainTexture;
  const int opponent = IndexAfter(other.mainTexture, kKit);
  // With kits 3 and 7 the result is "kitgk/3/7"; if the other side's texture is no team kit it is
  // "kitgk/3".
  return opponent >= 0 ? team_textures::KeeperKit(index, opponent)
                       : team_textures::KeeperKit(index);
}

}  // namespace

namespace team_textures {

TextureRef Flag(int index) { return Named(kFlag, index); }
TextureRef Kit(int index) { return Named(kKit, index); }
TextureRef KitHD(int index) { return Named(kKitHD, index); }
TextureRef KeeperKit(int index) { return Named(kKeeperKit, index); }
TextureRef KeeperKitHD(int index) { return Named(kKeeperKitHD, index); }
TextureRef KeeperKit(int index, int opponent) {
  return Named(kKeeperKit, index) + "/" + std::to_string(opponent);
}
TextureRef KeeperKitHD(int index, int opponent) {
  return Named(kKeeperKitHD, index) + "/" + std::to_string(opponent);
}

}  // namespace team_textures

// These initialisers run before main and depend only on the constexpr prefixes above, which are
// ready by then. Static initialisers in other source files must not read the materials, as the
// order between files is not fixed.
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
  // The goalkeeper names have no Material of their own. They are derived from the standard kits,
  // never from the high-detail ones, so a screen that changes only the high-detail material leaves
  // the goalkeeper as he was.
  if (name == "kit/player_keeper") {
    return KeeperKitOf(KitMaterials::Team1Material, KitMaterials::Team2Material);
  }
  if (name == "kit/opponent_keeper") {
    return KeeperKitOf(KitMaterials::Team2Material, KitMaterials::Team1Material);
  }
  return TextureRef(name);
}

// Material names must be resolved first: "kit/player" has the kit prefix but no number, so it ends
// as nullopt. The order of the tests does not affect the result, since the prefixes exclude each
// other and a single-index test refuses "3/7".
std::optional<content::RgbaImage> TeamTextureImage(std::string_view name) {
  if (const int i = IndexAfter(name, kFlag); i >= 0) return content::DrawFlag(i, 128, 80);
  if (const auto pair = PairAfter(name, kKeeperKitHD)) {
    return content::KeeperKitTextureHD(pair->first, pair->second);
  }
  if (const auto pair = PairAfter(name, kKeeperKit)) {
    return content::KeeperKitTexture(pair->first, pair->second);
  }
  if (const int i = IndexAfter(name, kKitHD); i >= 0) return content::KitTextureHD(i);
  if (const int i = IndexAfter(name, kKeeperKitHD); i >= 0) return content::KitTextureHD(i, true);
  if (const int i = IndexAfter(name, kKeeperKit); i >= 0) return content::KitTexture(i, true);
  if (const int i = IndexAfter(name, kKit); i >= 0) return content::KitTexture(i);
  return std::nullopt;
}

}  // namespace sevens
