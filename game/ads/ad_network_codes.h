// The codes the rotation lists know the ad networks by (1 IronSource, 2 AdMob, 3 Brisa Ads; 0 a
// disabled slot), each with the network it stands for among the engine's, how the controller
// calls it and what the placement manager logs as its slot comes up; and the walks: the order in
// which an entry point tries the networks until one has an ad to show.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "engine/services/ad_networks.h"

namespace sevens {

inline constexpr int32_t kDisabledSlot = 0;
inline constexpr int32_t kIronSourceCode = 1;
inline constexpr int32_t kAdmobCode = 2;
inline constexpr int32_t kBrisaCode = 3;

// How a step of a walk decides that its network serves.
enum class AdWalkTest {
  // The network has an ad of the walk's kind loaded.
  Ready,
  // The rotation lets it serve (Brisa Ads' flags; any other network always); its entry point
  // then checks for an ad.
  Enabled,
};

// How a step of a walk shows its network's ad.
enum class AdWalkShow {
  // The ad's own show. Brisa Ads has none: it serves through its entry points only.
  Unit,
  // The network's entry point for the walk's kind of ad, with its own checks and lines.
  EntryPoint,
};

struct AdWalkStep {
  int32_t code = kDisabledSlot;
  AdWalkTest test = AdWalkTest::Ready;
  AdWalkShow show = AdWalkShow::Unit;
  // Logged before it shows.
  std::string_view line;
};

// Said when no step of a walk serves: a log line, or a toast.
struct AdWalkNotice {
  enum Kind { Log, Toast } kind = Log;
  std::string_view text;
};

struct AdWalk {
  std::span<const AdWalkStep> steps;
  std::span<const AdWalkNotice> nothingReady;
  // A rewarded video shown by a step's own show is marked requested just before the show.
  bool marksVideoRequested = false;
};

// How the controller calls a network.
enum class AdNetworkCalls {
  // The three networks of the live ad flow, each with the calls of its SDK.
  IronSource,
  AdMob,
  Brisa,
  // Any other network: one ad of each kind, kept loaded and shown through the row's walks.
  Units,
};

struct AdNetworkCode {
  int32_t code = kDisabledSlot;
  // The network's name among the engine's.
  std::string_view network;
  AdNetworkCalls calls = AdNetworkCalls::Units;
  // What the placement manager logs as it hands a slot of this code to the controller.
  std::string_view interstitialLine;
  std::string_view videoLine;
  // A network of units only: its key, its unit ids (empty for the network's own) and the walks
  // of its two entry points.
  std::string_view key;
  std::string_view interstitialUnit;
  std::string_view videoUnit;
  AdWalk interstitial;
  AdWalk video;
};

// The game's three networks.
std::span<const AdNetworkCode> DefaultAdNetworkCodes();
// The row of `code`; null for a disabled slot or a code the table lacks.
const AdNetworkCode* FindAdNetworkCode(std::span<const AdNetworkCode> codes, int32_t code);

}  // namespace sevens
