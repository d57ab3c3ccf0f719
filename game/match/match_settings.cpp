/*
 * Gives both shared settings their starting values, which stay writable at run time.
 */
#include "game/match/match_settings.h"

namespace sevens {

int MatchSettings::MatchTime = 15;
bool MatchSettings::quickHalf = false;

}  // namespace sevens
