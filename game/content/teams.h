// The tournament's 32 national teams: names, kit colours and flag designs, in draw order. A
// team is known everywhere by its index; the group is the index divided by four, so teams 0-3
// play in group A and 28-31 in group H, each group led by its seeded team.
#pragma once

#include <string>
#include <string_view>

#include "game/content/flags.h"
#include "game/content/image.h"

namespace sevens::content {

inline constexpr int kTeamsPerGroup = 4;

// The pattern a team's shirt is known for, in the trim colour over the shirt colour.
enum class KitPattern {
  kPlain,
  kStripes,    // vertical stripes, sleeves too
  kHoops,      // horizontal bands, sleeves too
  kSash,       // a diagonal band from the right shoulder to the left hip
  kChestBand,  // one broad band across the chest
  kChecks,     // a chequerboard, sleeves too
};

struct KitColours {
  Rgb shirt;
  Rgb trim;  // collar, cuffs and the second colour of the pattern
  Rgb shorts;
  Rgb socks;
  Rgb goalkeeper;  // the goalkeeper's shirt, shorts and socks
  KitPattern pattern = KitPattern::kPlain;
};

struct TeamInfo {
  std::string name;       // in English, as shown on screens
  std::string shortName;  // for the scoreboard: ShortName(name)
  KitColours kit;
  FlagDesign flag;
};

int TeamCount();
// Throws std::out_of_range for an index outside 0 to TeamCount() - 1, as do the calls below.
const TeamInfo& Team(int index);
// The index of the team with this name, or -1.
int TeamIndex(std::string_view name);

int GroupOf(int index);
char GroupLetter(int index);

// The first three letters of a name, upper-cased: "Brazil" -> "BRA", "Ivory Coast" -> "IVO".
std::string ShortName(std::string_view name);

}  // namespace sevens::content
