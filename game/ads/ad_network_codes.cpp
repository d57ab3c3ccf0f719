/*
 * Holds the built-in table of the game's networks and finds a row by its code. The lookup takes
 * the table as an argument, so it works the same on one with other rows.
 */
#include "game/ads/ad_network_codes.h"

#include <algorithm>
#include <array>

namespace sevens {
namespace {

// A network with calls of its own, as the three of the live ad flow are.
constexpr AdNetworkCode Sdk(int32_t code, std::string_view network, AdNetworkCalls calls,
                            std::string_view interstitialLine, std::string_view videoLine) {
  AdNetworkCode row;
  row.code = code;
  row.network = network;
  row.calls = calls;
  row.interstitialLine = interstitialLine;
  row.videoLine = videoLine;
  return row;
}

constexpr std::array kCodes = {
    Sdk(kIronSourceCode, "IronSource", AdNetworkCalls::IronSource,
        "----- Show Iron source Interstitial Ad", "-------- Show Iron Source reward based video"),
    Sdk(kAdmobCode, "AdMob", AdNetworkCalls::AdMob, "----- Show Admobe Interstitial Ad",
        "-------- Show Admob reward based video"),
    Sdk(kBrisaCode, "Brisa", AdNetworkCalls::Brisa, "----- Show Brisa interstitial Ad",
        "-------- Show Brisa reward based video"),
};

}  // namespace

// The span views an array with static storage, so it stays valid for the whole run.
std::span<const AdNetworkCode> DefaultAdNetworkCodes() { return kCodes; }

const AdNetworkCode* FindAdNetworkCode(std::span<const AdNetworkCode> codes, int32_t code) {
  // A row left at its defaults also has code 0, so without this test a disabled slot could match
  // one.
  if (code == kDisabledSlot) return nullptr;
  const auto it = std::find_if(codes.begin(), codes.end(),
                               [code](const AdNetworkCode& row) { return row.code == code; });
  // Points into the caller's table and lives no longer than it; among duplicate codes the first
  // row wins.
  return it != codes.end() ? &*it : nullptr;
}

}  // namespace sevens
