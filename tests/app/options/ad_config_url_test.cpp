/*
 * Runs TakeAdConfigUrl over a table of command lines and checks the address it returns, the error
 * it writes and the arguments it leaves in the list for later parsing.
 */
#include "app/options/ad_config_url.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace sevens {
namespace {

TEST(AdConfigUrlTest, TheOptionTakesOnlyWebAddresses) {
  struct Case {
    std::vector<std::string> args;
    bool server;
    std::optional<std::string> url;
    std::string error;  // a part of the error; empty when the option is fine or absent
    std::vector<std::string> left;
  };
  // When the option is repeated the last address wins and both pairs are removed; a scheme in
  // capitals is accepted. An address starting with {server} passes only when the server flag is
  // true. The row with a line break expects it escaped as \x0a in the error.
  const std::vector<Case> cases = {
      {{"--scene", "MainMenu"}, false, std::nullopt, "", {"--scene", "MainMenu"}},
      {{"--ad-config-url", "https://a.example/x.xml", "--autoplay"},
       false,
       "https://a.example/x.xml",
       "",
       {"--autoplay"}},
      {{"--ad-config-url", "http://a.example/1", "--ad-config-url", "HTTP://b.example/2"},
       false,
       "HTTP://b.example/2",
       "",
       {}},
      {{"--ad-config-url", "{server}/ads2018/allcomman.xml"},
       true,
       "{server}/ads2018/allcomman.xml",
       "",
       {}},
      {{"--ad-config-url", "{server}/ads2018/allcomman.xml"}, false, std::nullopt, "takes", {}},
      {{"--ad-config-url", "file:///etc/passwd"}, false, std::nullopt, "'file:///etc/passwd'", {}},
      {{"--ad-config-url", "https://a.example/x\ny"}, false, std::nullopt, "x\\x0ay", {}},
      {{"--ad-config-url"}, false, std::nullopt, "needs an address", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.empty() ? "" : c.args.back());
    std::vector<std::string> args = c.args;
    std::string error;
    const auto url = app::TakeAdConfigUrl(args, error, c.server);
    EXPECT_EQ(url, c.url);
    // The remaining arguments are compared only when no error is expected, so the empty lists in
    // the failing rows are not checked.
    if (c.error.empty()) {
      EXPECT_TRUE(error.empty()) << error;
      EXPECT_EQ(args, c.left);
    } else {
      EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
  }
}

}  // namespace
}  // namespace sevens
