/*
 * Decides which addresses may be opened and in what form, without opening anything itself.
 * WebAddressFor tests the characters first and then the scheme; its refusals go through Refuse,
 * which logs the reason and gives nullopt. QueryValue serves callers that put a value into a query
 * before the address is checked.
 */
#include "engine/services/url_opener.h"

#include "engine/core/log.h"
#include "engine/core/outside_text.h"

namespace sevens {
namespace {

// `prefix` must be in lower case, since only `text` is folded, and only A to Z.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    const char c = text[i];
    const char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    if (lower != prefix[i]) return false;
  }
  return true;
}

// Spaces and control characters have no place in a well-formed address; a browser, or the
// program a platform hands the address to, could split or reinterpret one that holds them.
bool HasForbiddenCharacter(std::string_view url) {
  for (const char c : url) {
    // As a negative signed char, a UTF-8 byte of 0x80 or above would compare below 0x20 and be
    // refused.
    const auto byte = static_cast<unsigned char>(c);
    if (byte <= 0x20 || byte == 0x7F) return true;
  }
  return false;
}

std::optional<std::string> Refuse(std::string_view url, std::string_view why) {
  Log::Warning("not opening \"" + OutsideText(url) + "\": " + std::string(why));
  return std::nullopt;
}

}  // namespace

std::optional<std::string> WebAddressFor(std::string_view url, const UrlOpenerSettings& settings) {
  if (HasForbiddenCharacter(url)) return Refuse(url, "it holds spaces or control characters");
  for (const std::string_view scheme : {"http://", "https://"}) {
    if (StartsWithNoCase(url, scheme)) {
      if (url.size() == scheme.size()) return Refuse(url, "it names no host");
      return std::string(url);
    }
  }
  constexpr std::string_view kStoreDetails = "market://details?";
  if (StartsWithNoCase(url, kStoreDetails)) {
    const std::string_view query = url.substr(kStoreDetails.size());
    if (query.empty()) return Refuse(url, "it names no app");
    return settings.storeDetailsPage + "?" + std::string(query);
  }
  // Must come after the details test, which this shorter prefix would also match.
  if (StartsWithNoCase(url, "market:")) return Refuse(url, "only store detail pages open");
  return Refuse(url, "only http, https and market addresses open");
}

std::string QueryValue(std::string_view text) {
  constexpr char kHex[] = "0123456789ABCDEF";
  std::string value;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                            (byte >= '0' && byte <= '9') || c == '-' || c == '.' || c == '_' ||
                            c == '~';
    if (unreserved) {
      value += c;
    } else {
      // Each byte is encoded by itself: a space (0x20) becomes %20, the UTF-8 pair C3 A9 becomes
      // %C3%A9.
      value += {'%', kHex[byte >> 4], kHex[byte & 0xF]};
    }
  }
  return value;
}

bool RecordingUrlOpener::Open(std::string_view url) {
  opened_.emplace_back(url);
  return true;
}

}  // namespace sevens
