/*
 * Reads JSON settings over an existing ad profile. WithJson parses the document and edits a copy
 * of the profile, handing each network's object to ReadNetwork, which hands each kind's object to
 * ReadFormat. Both return the first fault as text, empty for success, and each level puts its key
 * in front, as in "AdMob: banner: "fill" takes a number from 0 to 1". One fault drops the whole
 * copy, so a document is applied entirely or not at all.
 */
#include "engine/services/ad_profile.h"

#include <array>
#include <string>

#include "engine/core/log.h"
#include "engine/core/outside_text.h"
#include "engine/input/text_match.h"
#include "engine/net/json.h"

namespace sevens {
namespace {

// A name's position is cast to and from AdFormat, so the order must be that of its enumerators.
// The viewer names below follow AdViewerAction in the same way.
constexpr std::array<std::string_view, 3> kFormatNames = {"banner", "interstitial",
                                                          "rewardedVideo"};
constexpr std::array<std::string_view, 4> kViewerNames = {"none", "close", "watch", "click"};

// The longest latency, video or viewer's delay a profile may ask for. An hour is far past any
// ad's; the cap keeps the countdown of a video, shown in whole seconds, a number.
constexpr double kLongestSeconds = 3600;

template <size_t N>
std::optional<size_t> IndexOf(const std::array<std::string_view, N>& names, std::string_view s) {
  for (size_t i = 0; i < N; ++i) {
    if (EqualsIgnoringCase(names[i], s)) return i;
  }
  return std::nullopt;
}

// "AdMob, IronSource or Brisa".
std::string KnownNetworks(const AdProfile& profile) {
  std::string out;
  for (size_t i = 0; i < profile.networks.size(); ++i) {
    // Three names give ", " before the second and " or " before the last; a single name gets
    // neither.
    if (i) out += i + 1 == profile.networks.size() ? " or " : ", ";
    out += profile.networks[i].first;
  }
  return out;
}

// Reads one kind of ad's settings; the text of the first fault, or empty.
std::string ReadFormat(const nlohmann::json& j, AdFormatProfile& f) {
  // Settings are written as they are read, so a fault leaves the earlier ones changed and the
  // caller must pass a copy it can drop. Settings not named keep their values.
  if (!j.is_object()) return "expected an object";
  for (const auto& item : j.items()) {
    // Named copies: lambdas cannot capture a structured binding in every compiler we build with.
    const std::string& key = item.key();
    const nlohmann::json& value = item.value();
    auto chance = [&](double& out) -> std::string {
      if (!value.is_number() || value.get<double>() < 0 || value.get<double>() > 1)
        return "\"" + key + "\" takes a number from 0 to 1";
      out = value.get<double>();
      return "";
    };
    auto seconds = [&](double& out) -> std::string {
      if (!value.is_number() || value.get<double>() < 0 || value.get<double>() > kLongestSeconds)
        return "\"" + key + "\" takes a number of seconds from 0 to 3600";
      out = value.get<double>();
      return "";
    };
    std::string fault;
    if (key == "fill") {
      fault = chance(f.fill);
    } else if (key == "showFailure") {
      fault = chance(f.showFailure);
    } else if (key == "length") {
      fault = seconds(f.length);
    } else if (key == "viewerDelay") {
      fault = seconds(f.viewerDelay);
    } else if (key == "latency") {
      // The shape is checked before the elements are touched. Requiring 0 <= shortest <= longest
      // <= 3600 bounds both ends: [0.5, 0.5] passes, [0.8, 0.2] does not.
      if (!value.is_array() || value.size() != 2 || !value[0].is_number() ||
          !value[1].is_number() || value[0].get<double>() < 0 ||
          value[1].get<double>() < value[0].get<double>() ||
          value[1].get<double>() > kLongestSeconds) {
        fault = "\"latency\" takes [shortest, longest] seconds from 0 to 3600";
      } else {
        f.minLatency = value[0].get<double>();
        f.maxLatency = value[1].get<double>();
      }
    } else if (key == "noFillMessage") {
      if (!value.is_string()) fault = "\"noFillMessage\" takes a text";
      if (value.is_string()) f.noFillMessage = value.get<std::string>();
    } else if (key == "viewer") {
      // A value that is not a text and an unknown word both end as nothing, and so share one
      // fault.
      const auto action =
          value.is_string() ? AdViewerActionFromName(value.get<std::string>()) : std::nullopt;
      if (!action) fault = "\"viewer\" is none, close, watch or click";
      if (action) f.viewer = *action;
    } else {
      // Setting names match exactly, so "Fill" lands here. Refusing it keeps a misspelt setting
      // from being ignored without notice.
      fault = "unknown setting \"" + key + "\"";
    }
    if (!fault.empty()) return fault;
  }
  return "";
}

std::string ReadNetwork(const nlohmann::json& j, AdNetworkProfile& n) {
  if (!j.is_object()) return "expected an object";
  for (const auto& [key, value] : j.items()) {
    if (key == "supported") {
      if (!value.is_boolean()) return "\"supported\" takes true or false";
      n.supported = value.get<bool>();
      continue;
    }
    // A kind of ad is accepted in any case, unlike "supported" above.
    const auto format = AdFormatFromName(key);
    if (!format) return "unknown kind of ad \"" + key + "\"";
    if (std::string fault = ReadFormat(value, n.format(*format)); !fault.empty()) {
      return key + ": " + fault;
    }
  }
  return "";
}

}  // namespace

AdFormatProfile& AdNetworkProfile::format(AdFormat f) {
  switch (f) {
    case AdFormat::Banner: return banner;
    case AdFormat::Interstitial: return interstitial;
    case AdFormat::RewardedVideo: return rewardedVideo;
  }
  // Reached for a value outside the three cases, so that a reference comes back even then.
  return interstitial;
}

const AdFormatProfile& AdNetworkProfile::format(AdFormat f) const {
  // The other overload picks a member and writes nothing, so the cast is enough to share its
  // switch.
  return const_cast<AdNetworkProfile*>(this)->format(f);
}

// These entries decide which network names WithJson accepts, since it looks names up and adds
// none.
AdProfile::AdProfile() {
  for (std::string_view name : SimulatedNetworkNames())
    networks.emplace_back(name, AdNetworkProfile());
}

AdNetworkProfile* AdProfile::Find(std::string_view name) {
  for (auto& [known, profile] : networks) {
    if (EqualsIgnoringCase(known, name)) return &profile;
  }
  return nullptr;
}

const AdNetworkProfile* AdProfile::Find(std::string_view name) const {
  return const_cast<AdProfile*>(this)->Find(name);
}

// Adding an entry can move the whole vector, which ends pointers and references that Find or this
// method gave out before.
AdNetworkProfile& AdProfile::network(std::string_view name) {
  if (AdNetworkProfile* profile = Find(name)) return *profile;
  return networks.emplace_back(name, AdNetworkProfile()).second;
}

std::optional<AdProfile> AdProfile::WithJson(std::string_view json, std::string_view what) const {
  const std::optional<nlohmann::json> doc = ParseJson(json, what);
  if (!doc) return std::nullopt;
  // Starts from this profile's values, so the result of one document can have another laid over
  // it.
  AdProfile out = *this;
  std::string fault;
  if (!doc->is_object()) fault = "expected an object";
  if (fault.empty()) {
    for (const auto& [key, value] : doc->items()) {
      if (key == "simulatedViewer") {
        if (!value.is_boolean()) fault = "\"simulatedViewer\" takes true or false";
        if (value.is_boolean()) out.simulatedViewer = value.get<bool>();
      } else if (AdNetworkProfile* network = out.Find(key)) {
        fault = ReadNetwork(value, *network);
        if (!fault.empty()) fault = key + ": " + fault;
      } else {
        fault = "unknown network \"" + key + "\" (" + KnownNetworks(out) + ")";
      }
      if (!fault.empty()) break;
    }
  }
  if (!fault.empty()) {
    // The fault quotes the document's own keys, which may hold anything.
    Log::Warning("ad profile " + OutsideText(what) + " not used: " + OutsideText(fault));
    return std::nullopt;
  }
  return out;
}

std::optional<AdFormat> AdFormatFromName(std::string_view name) {
  const auto i = IndexOf(kFormatNames, name);
  if (!i) return std::nullopt;
  return static_cast<AdFormat>(*i);
}

// Indexes without a check, so `format` must be a real enumerator. The view is of a string literal
// and stays valid for the whole run.
std::string_view AdFormatName(AdFormat format) { return kFormatNames[static_cast<size_t>(format)]; }

std::optional<AdViewerAction> AdViewerActionFromName(std::string_view name) {
  const auto i = IndexOf(kViewerNames, name);
  if (!i) return std::nullopt;
  // The order of kViewerNames makes this cast right: "watch" is at index 2, and
  // AdViewerAction::Watch is 2.
  return static_cast<AdViewerAction>(*i);
}

}  // namespace sevens
