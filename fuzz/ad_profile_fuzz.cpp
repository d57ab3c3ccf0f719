// The ad profile reader on any document: it never crashes, throws or recurses without bound, and
// a profile it takes keeps every chance from 0 to 1 and every time from 0 to an hour.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/log.h"
#include "engine/services/ad_profile.h"

namespace {

bool Sound(const sevens::AdFormatProfile& f) {
  auto chance = [](double p) { return p >= 0 && p <= 1; };
  auto seconds = [](double s) { return s >= 0 && s <= 3600; };
  return chance(f.fill) && chance(f.showFailure) && seconds(f.minLatency) &&
         seconds(f.maxLatency) && f.minLatency <= f.maxLatency && seconds(f.length) &&
         seconds(f.viewerDelay);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (sevens::Log::SetStderrEnabled(false), true);
  (void)quiet;
  const auto profile = sevens::AdProfile().WithJson(
      std::string_view(reinterpret_cast<const char*>(data), size), "fuzz");
  if (!profile) return 0;
  for (const auto& [name, network] : profile->networks) {
    if (!Sound(network.banner) || !Sound(network.interstitial) || !Sound(network.rewardedVideo)) {
      __builtin_trap();
    }
  }
  return 0;
}
