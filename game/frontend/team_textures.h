// The names under which the match record, the screens and the player models refer to the teams'
// pictures, and the shared kit materials that the player models draw with.
//
// Every texture and sprite of the game is a name; the renderer makes the picture for a name. The
// team pictures are generated from the team content (game/content) by index 0-31:
//
//   "flag/<i>"     team i's flag, DrawFlag(i, 128, 80); both the image-based flag texture and the
//                  retained-mode flag sprite
//   "kit/<i>"      team i's kit, KitTexture(i) (256x256)
//   "kithd/<i>"    team i's high-detail kit, KitTextureHD(i) (1024x1024)
//   "kitgk/<i>"    team i's goalkeeper kit, KitTexture(i, true)
//   "kitgkhd/<i>"  team i's high-detail goalkeeper kit, KitTextureHD(i, true)
//   "kitgk/<i>/<j>", "kitgkhd/<i>/<j>"
//                  team i's goalkeeper kit against team j, in a colour apart from both sides'
//                  shirts: KeeperKitTexture(i, j), KeeperKitTextureHD(i, j)
//
// A kit material is a shared asset whose main texture the selection and kick-off screens set;
// every model that names the material wears whatever it holds at the moment it is drawn, so the
// renderer must resolve these names every frame (ResolveTexture), not once:
//
//   "kit/player", "kithd/player"      the user's team (Team1Material, Team1HDMaterial)
//   "kit/opponent", "kithd/opponent"  the computer's team (Team2Material, Team2HDMaterial)
//   "kit/player_keeper", "kit/opponent_keeper"
//                                     the goalkeepers: the goalkeeper kit of the team whose kit
//                                     the side's standard material holds, against the team the
//                                     other side's material holds
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "game/content/image.h"
#include "game/match/game_manager.h"

namespace sevens {

namespace team_textures {

TextureRef Flag(int index);
TextureRef Kit(int index);
TextureRef KitHD(int index);
TextureRef KeeperKit(int index);
TextureRef KeeperKitHD(int index);
TextureRef KeeperKit(int index, int opponent);
TextureRef KeeperKitHD(int index, int opponent);

}  // namespace team_textures

// A shared material: a name the models use and the texture it currently puts on them.
struct Material {
  std::string name;
  TextureRef mainTexture;
};

// The four kit materials of the player models. They start with the kits of teams 0 and 1, as
// the assets would, until a selection screen puts the chosen kits on them.
struct KitMaterials {
  static Material Team1Material;
  static Material Team1HDMaterial;
  static Material Team2Material;
  static Material Team2HDMaterial;

  // Tests only: the materials' first textures.
  static void ResetForTesting();
};

// The texture a name stands for now: a kit material's current texture, a goalkeeper material's
// goalkeeper kit, any other name unchanged.
TextureRef ResolveTexture(std::string_view name);

// The picture of a team texture name of the list above (after ResolveTexture), or nullopt for
// any other name.
std::optional<content::RgbaImage> TeamTextureImage(std::string_view name);

}  // namespace sevens
