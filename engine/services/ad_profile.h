// How the simulated ad networks behave: per network and kind of ad, how often a load fills and
// how long it takes, how often a show fails, how long a video runs, and what the simulated
// person watching does. The defaults fill most loads within a second; a JSON document overrides
// any part of them:
//
//   {"simulatedViewer": true,
//    "AdMob": {"interstitial": {"fill": 0, "noFillMessage": "No fill"}},
//    "IronSource": {"rewardedVideo": {"latency": [0.2, 0.5], "viewer": "close",
//                                      "viewerDelay": 3}}}
//
// Chances are numbers from 0 to 1 and times are seconds from 0 to 3600.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/services/ad_networks.h"

namespace sevens {

// What the person in front of a full-screen ad does with it.
enum class AdViewerAction {
  // Waits for a real person (the desktop) or a script.
  None,
  // Closes it `viewerDelay` seconds after it opened; a video closed before its end is skipped.
  Close,
  // Closes an interstitial after `viewerDelay`; watches a video to its end and then closes it.
  Watch,
  // Clicks it after `viewerDelay` and closes it a second later.
  Click,
};

struct AdFormatProfile {
  // The chance that a load fills.
  double fill = 0.95;
  // A load completes after a uniform time in [minLatency, maxLatency] seconds.
  double minLatency = 0.2;
  double maxLatency = 0.8;
  std::string noFillMessage = "No fill";
  // The chance that a show of a loaded ad fails.
  double showFailure = 0;
  // How long a video runs before its reward is earned (and a Brisa Ads interstitial counts as
  // finished), in seconds.
  double length = 10;
  AdViewerAction viewer = AdViewerAction::Watch;
  double viewerDelay = 2.5;
};

struct AdNetworkProfile {
  bool supported = true;
  AdFormatProfile banner;
  AdFormatProfile interstitial;
  AdFormatProfile rewardedVideo;

  AdFormatProfile& format(AdFormat f);
  const AdFormatProfile& format(AdFormat f) const;
};

struct AdProfile {
  // Every simulated network ("AdMob", "IronSource", "Brisa") with the defaults.
  AdProfile();

  // Whether the simulated person acts on full-screen ads; the desktop leaves them to the player.
  bool simulatedViewer = true;
  // One per simulated network, by the name it goes by.
  std::vector<std::pair<std::string, AdNetworkProfile>> networks;

  // The network of that name (any case); null for one the simulation does not play.
  AdNetworkProfile* Find(std::string_view name);
  const AdNetworkProfile* Find(std::string_view name) const;
  // The network of that name; one the profile lacks starts with the defaults.
  AdNetworkProfile& network(std::string_view name);

  // The profile with the document's settings over these; none, with a warning naming `what`
  // and the fault, when the document is not a profile.
  std::optional<AdProfile> WithJson(std::string_view json, std::string_view what) const;
};

// The names of the networks the simulation plays, in the order it makes them.
std::vector<std::string_view> SimulatedNetworkNames();

// "banner", "interstitial", "rewardedVideo" (any case).
std::optional<AdFormat> AdFormatFromName(std::string_view name);
std::string_view AdFormatName(AdFormat format);
// "none", "close", "watch", "click" (any case).
std::optional<AdViewerAction> AdViewerActionFromName(std::string_view name);

}  // namespace sevens
