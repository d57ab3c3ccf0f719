// How far the International Cup has gone, as the preference store keeps it between launches: the
// seven opponents drawn ("match<k>TeamIndex"), each match's result ("match<k>score1" for the
// user's team, "match<k>score2"; -1 while unplayed), the next match ("matchNumber") and whether a
// cup is under way ("HasPendingCup"). The cup's screens read and write it, and the way out of a
// match reads it to lead on to the next cup match.
#pragma once

#include <string>

#include "engine/store/preference_store.h"

namespace sevens {

// Three group matches, then four knock-out matches up to the final.
inline constexpr int kCupMatches = 7;
inline constexpr int kCupGroupMatches = 3;
inline constexpr int kCupFinal = 7;

std::string CupTeamIndexKey(int match);
// `side` 1 is the user's team, 2 its opponent.
std::string CupScoreKey(int match, int side);

// A cup has been drawn and is neither won nor lost yet: stored as pending, and not decided by its
// stored results either.
bool CupPending(const PreferenceStore& store);

}  // namespace sevens
