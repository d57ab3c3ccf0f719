// Opening web pages and store pages outside the game (rating, links in news). Addresses often
// come from downloaded feeds, so they are checked before anything is started. Each platform
// brings its own opener (RuntimeOptions::urlOpener); the rules of what opens are the engine's.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sevens {

class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  // Whether the address was handed on to something that can show it.
  virtual bool Open(std::string_view url) = 0;
};

struct UrlOpenerSettings {
  // market://details?<query> opens this page with the same query. A placeholder on a reserved
  // domain until the game has a store page of its own on the web.
  std::string storeDetailsPage = "https://example.org/store/apps/details";
};

// `text` percent-encoded as one value of a query: everything but letters, digits and "-._~"
// becomes %XX, so the text can add no parameter, fragment or path of its own.
std::string QueryValue(std::string_view text);

// The web address a platform opens for `url`, the desktop's browser or a page's new tab alike:
// http:// and https:// ones as they are, market://details?... mapped to the store's web page; the
// scheme in any case. Anything else, or an address holding spaces or control characters, is
// refused with a warning.
std::optional<std::string> WebAddressFor(std::string_view url, const UrlOpenerSettings& settings);

// For headless runs and tests: remembers every address the game asked for, as it asked, and
// reports each as opened.
class RecordingUrlOpener : public UrlOpener {
 public:
  bool Open(std::string_view url) override;
  const std::vector<std::string>& opened() const { return opened_; }

 private:
  std::vector<std::string> opened_;
};

}  // namespace sevens
