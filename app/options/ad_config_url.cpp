/*
 * Takes the ad configuration address out of a command line and checks it on the way.
 * TakeAdConfigUrl removes the pairs it accepts from the caller's list, so a parser that runs
 * afterwards does not meet them, and a value is kept only once IsAdConfigAddress has passed it.
 */
#include "app/options/ad_config_url.h"

#include <algorithm>
#include <cstddef>
#include <string_view>

#include "engine/core/outside_text.h"

namespace sevens::app {
namespace {

constexpr char kOption[] = "--ad-config-url";
constexpr std::string_view kServer = "{server}/";

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         std::equal(prefix.begin(), prefix.end(), text.begin(), [](char p, char t) {
           return p == (t >= 'A' && t <= 'Z' ? static_cast<char>(t - 'A' + 'a') : t);
         });
}

}  // namespace

bool IsAdConfigAddress(std::string_view url, bool loopbackServer) {
  const bool web = StartsWithNoCase(url, "http://") || StartsWithNoCase(url, "https://") ||
                   (loopbackServer && url.starts_with(kServer));
  // Without the cast, UTF-8 bytes above 0x7F would be negative where char is signed and count as
  // control characters.
  return web && std::none_of(url.begin(), url.end(), [](char c) {
           return static_cast<unsigned char>(c) <= 0x20 || c == 0x7F;
         });
}

std::optional<std::string> TakeAdConfigUrl(std::vector<std::string>& args, std::string& error,
                                           bool loopbackServer) {
  std::optional<std::string> url;
  for (std::size_t i = 0; i < args.size();) {
    if (args[i] != kOption) {
      ++i;
      continue;
    }
    if (i + 1 >= args.size()) {
      error = std::string(kOption) + " needs an address";
      return std::nullopt;
    }
    if (!IsAdConfigAddress(args[i + 1], loopbackServer)) {
      error = std::string(kOption) + " takes an http:// or https:// address" +
              (loopbackServer ? " or {server}/PATH" : "") + ", got '" + OutsideText(args[i + 1]) +
              "'";
      return std::nullopt;
    }
    // `i` stays put, as the erase moves the next argument into its place.
    url = args[i + 1];
    args.erase(args.begin() + static_cast<std::ptrdiff_t>(i),
               args.begin() + static_cast<std::ptrdiff_t>(i) + 2);
  }
  return url;
}

}  // namespace sevens::app
