/*
 * Checks the --ad-config-url option from both ends: taking it out of the command line, and putting
 * its address into a running game. The first test runs a table of argument lists through
 * TakeAdConfigUrl and compares the address, the error and the arguments left over. The other two
 * add AdConfigUrlOverride to an Engine and step frames, once with a component that has the field
 * and once without.
 */
#include "app/options/ad_config_url.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"

namespace sevens {
namespace {

// Stands in for the advertising manager: a component whose configuration address is reflected.
class AdManager : public Component {
  SEVENS_COMPONENT(AdManager)
  std::string AllCommonUrl = "https://built-in.example/ads2018/allcomman.xml";
  // What the address read when the component started: the fetch begins there.
  std::string urlAtStart;
  void Start() override { urlAtStart = AllCommonUrl; }
};

TEST(AdConfigUrlTest, TheOptionTakesOnlyWebAddresses) {
  struct Case {
    std::vector<std::string> args;
    bool server;
    std::optional<std::string> url;
    std::string error;  // a part of the error; empty when the option is fine or absent
    // Compared only when no error is expected; the rows with an error leave it empty.
    std::vector<std::string> left;
  };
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
    // A copy, because the call removes what it takes from the list.
    std::vector<std::string> args = c.args;
    std::string error;
    const auto url = sim::TakeAdConfigUrl(args, error, c.server);
    EXPECT_EQ(url, c.url);
    if (c.error.empty()) {
      EXPECT_TRUE(error.empty()) << error;
      EXPECT_EQ(args, c.left);
    } else {
      EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
  }
}

TEST(AdConfigUrlTest, TheManagerStartsWithTheOverriddenAddress) {
  Engine engine;
  engine.types().Register<AdManager>().Field("AllCommonUrl", &AdManager::AllCommonUrl);
  engine.AddModule<sim::AdConfigUrlOverride>("http://127.0.0.1:9/ads2018/allcomman.xml");
  engine.RegisterScene("Boot", [](Engine& e) { e.CreateObject("Ads")->AddComponent<AdManager>(); });
  engine.LoadScene("Boot");
  engine.Frame(1.0f / 60);
  engine.Frame(1.0f / 60);
  auto* manager = engine.FindObjectOfType<AdManager>();
  ASSERT_TRUE(manager);
  // Reads the value saved by Start, not the field itself: an override landing after Start would
  // still leave the built-in address here.
  EXPECT_EQ(manager->urlAtStart, "http://127.0.0.1:9/ads2018/allcomman.xml");
}

TEST(AdConfigUrlTest, AGameWithoutTheFieldIsToldOnce) {
  Engine engine;
  engine.AddModule<sim::AdConfigUrlOverride>("https://a.example/x.xml");
  ScopedLogCapture log;
  // Three frames, so a message repeated on each would leave three records, not one.
  for (int i = 0; i < 3; ++i) engine.Frame(1.0f / 60);
  ASSERT_EQ(log.sink().Records().size(), 1u);
  EXPECT_TRUE(log.Contains("--ad-config-url has nothing to override"));
}

}  // namespace
}  // namespace sevens
