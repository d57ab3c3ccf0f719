/*
 * Checks which addresses the opener hands to xdg-open and which it refuses with a log line. A
 * recording function takes the place of the real launch, so no browser starts and the exact
 * arguments can be compared. Web addresses pass through unchanged, and store addresses are
 * rewritten to a web page that keeps the query.
 */
#include "platform/desktop/xdg_url_opener.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"

namespace sevens::platform {
namespace {

using namespace std::string_view_literals;

TEST(XdgUrlOpenerTest, OpensOnlyWebAndStoreAddresses) {
  struct Case {
    std::string url;
    std::optional<std::string> launched;  // what xdg-open receives; nothing when refused
  };
  // The scheme matches in either case, but the address keeps its spelling. The sv literal carries
  // the embedded null into the string; a plain literal would end there and leave an acceptable
  // address.
  const std::vector<Case> cases = {
      {"http://sevens.example/news", "http://sevens.example/news"},
      {"https://sevens.example/a?b=c#d", "https://sevens.example/a?b=c#d"},
      {"HTTPS://Sevens.Example/", "HTTPS://Sevens.Example/"},
      {"market://details?id=com.foo", "https://example.org/store/apps/details?id=com.foo"},
      {"Market://details?id=com.foo&hl=en",
       "https://example.org/store/apps/details?id=com.foo&hl=en"},
      {"market://details?", std::nullopt},
      {"market://search?q=football", std::nullopt},
      {"file:///etc/passwd", std::nullopt},
      {"javascript:alert(1)", std::nullopt},
      {"-x", std::nullopt},
      {"--help", std::nullopt},
      {"http://sevens.example/a b", std::nullopt},
      {" http://sevens.example/", std::nullopt},
      {"http://sevens.example/\n--new-window", std::nullopt},
      {std::string("http://sevens.example/\0x"sv), std::nullopt},
      {"http://", std::nullopt},
      {"http:/sevens.example", std::nullopt},
      {"httpx://sevens.example", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    std::vector<std::vector<std::string>> launches;
    XdgUrlOpener opener({}, [&](const std::vector<std::string>& argv) {
      launches.push_back(argv);
      return true;
    });
    ScopedLogCapture log;
    const bool opened = opener.Open(c.url);
    if (c.launched) {
      EXPECT_TRUE(opened);
      // Exactly one launch is expected, with the whole address as a single argument, so characters
      // such as ? and & need no quoting.
      EXPECT_EQ(launches, (std::vector<std::vector<std::string>>{{"xdg-open", *c.launched}}));
      EXPECT_FALSE(log.Contains("not opening"));
    } else {
      EXPECT_FALSE(opened);
      EXPECT_TRUE(launches.empty());
      EXPECT_TRUE(log.Contains("not opening"));
    }
  }
}

TEST(XdgUrlOpenerTest, UsesTheConfiguredStorePageAndReportsALaunchFailure) {
  std::vector<std::string> launched;
  XdgUrlOpener opener({"https://store.example/app"}, [&](const std::vector<std::string>& argv) {
    launched = argv;
    // Plays a launch that fails; Open must pass the failure on, although the address itself was
    // accepted.
    return false;
  });
  ScopedLogCapture log;
  EXPECT_FALSE(opener.Open("market://details?id=com.sevens.football"));
  // A store address is opened as a web page, and the log says which.
  EXPECT_TRUE(
      log.Contains("opening market://details?id=com.sevens.football as "
                   "https://store.example/app?id=com.sevens.football"));
  EXPECT_EQ(launched, (std::vector<std::string>{
                          "xdg-open", "https://store.example/app?id=com.sevens.football"}));
}

}  // namespace
}  // namespace sevens::platform
