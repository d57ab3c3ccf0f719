#include "game/match/cup_progress.h"

namespace sevens {
namespace {

// Whether the stored results have won or lost the cup already: a played match from the third on
// that is not a win, or a played final. The result that decides a cup closes it in the same
// commit, but earlier builds took two or three, and a store they left killed in between holds a
// decided cup still pending, whose next match (or a replay of its first) must not be played.
bool DecidedByResults(const PreferenceStore& store) {
  for (int k = kCupGroupMatches; k <= kCupFinal; ++k) {
    // A score absent is a match unplayed, as a drawn cup stores -1.
    const int own = store.GetInt(CupScoreKey(k, 1), -1);
    const int their = store.GetInt(CupScoreKey(k, 2), -1);
    if (own >= 0 && (own <= their || k == kCupFinal)) return true;
  }
  return false;
}

}  // namespace

std::string CupTeamIndexKey(int match) { return "match" + std::to_string(match) + "TeamIndex"; }

std::string CupScoreKey(int match, int side) {
  return "match" + std::to_string(match) + "score" + std::to_string(side);
}

bool CupPending(const PreferenceStore& store) {
  return store.GetInt("HasPendingCup") == 1 && !DecidedByResults(store);
}

}  // namespace sevens
