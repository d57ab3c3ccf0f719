#include "engine/services/network_reachability.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace sevens {
namespace {

// Stands in for the platform: answers what the test says, and counts how often it was asked.
class StandInProbe : public NetworkProbe {
 public:
  bool HasNetwork() const override {
    ++asked;
    return network;
  }
  bool network = false;
  mutable int asked = 0;
};

class NetworkReachabilityTest : public ::testing::Test {
 protected:
  void TearDown() override {
    NetworkReachability::SetOverride(std::nullopt);
    NetworkReachability::SetProbe(nullptr);
  }
};

TEST_F(NetworkReachabilityTest, TheOverrideWinsOverTheProbeAndNoProbeIsNoNetwork) {
  const struct {
    const char* what;
    std::optional<bool> probe;  // none: no probe given
    std::optional<bool> override;
    bool reachable;
  } cases[] = {
      {"nothing given", std::nullopt, std::nullopt, false},
      {"a probe with a network", true, std::nullopt, true},
      {"a probe without", false, std::nullopt, false},
      {"offline over a network", true, false, false},
      {"online with no probe", std::nullopt, true, true},
      {"online over no network", false, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto probe = std::make_shared<StandInProbe>();
    probe->network = c.probe.value_or(false);
    NetworkReachability::SetProbe(c.probe ? probe : nullptr);
    NetworkReachability::SetOverride(c.override);
    EXPECT_EQ(NetworkReachability::IsReachable(), c.reachable);
    // An override answers without asking the platform.
    EXPECT_EQ(probe->asked, c.probe && !c.override ? 1 : 0);
  }
}

// The network comes and goes while the game runs: every question is a new one, and clearing the
// override goes back to the probe.
TEST_F(NetworkReachabilityTest, EachQuestionAsksTheProbeAgain) {
  auto probe = std::make_shared<StandInProbe>();
  NetworkReachability::SetProbe(probe);
  probe->network = true;
  EXPECT_TRUE(NetworkReachability::IsReachable());
  probe->network = false;
  EXPECT_FALSE(NetworkReachability::IsReachable());
  NetworkReachability::SetOverride(true);
  EXPECT_TRUE(NetworkReachability::IsReachable());
  NetworkReachability::SetOverride(std::nullopt);
  EXPECT_FALSE(NetworkReachability::IsReachable());
  EXPECT_EQ(probe->asked, 3);
  // Taken away, it is asked no more.
  NetworkReachability::SetProbe(nullptr);
  probe->network = true;
  EXPECT_FALSE(NetworkReachability::IsReachable());
  EXPECT_EQ(probe->asked, 3);
}

}  // namespace
}  // namespace sevens
