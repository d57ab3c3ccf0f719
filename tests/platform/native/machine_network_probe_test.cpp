/*
 * Hands CountsAsNetwork pairs of interface flags and socket addresses built in memory, so the
 * verdicts do not depend on the interfaces of the machine running the test. The rows show that
 * flags and address must both pass: a good address does not make up for a missing flag, nor live
 * flags for an unusable address.
 */
#include "platform/native/machine_network_probe.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <net/if.h>
#include <netinet/in.h>

namespace sevens {
namespace {

sockaddr_in V4(const char* address) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  inet_pton(AF_INET, address, &a.sin_addr);
  return a;
}

sockaddr_in6 V6(const char* address) {
  sockaddr_in6 a{};
  a.sin6_family = AF_INET6;
  inet_pton(AF_INET6, address, &a.sin6_addr);
  return a;
}

TEST(MachineNetworkProbeTest, OnlyAnInterfaceThatIsUpRunningAndAddressedCountsAsANetwork) {
  // Both bits are needed: the rows with only one of them expect false.
  constexpr unsigned kLive = IFF_UP | IFF_RUNNING;
  const sockaddr_in lan = V4("192.0.2.2");
  const sockaddr_in selfAssigned = V4("169.254.10.20");
  const sockaddr_in6 global = V6("2001:db8::2");
  const sockaddr_in6 uniqueLocal = V6("fd00::2");
  const sockaddr_in6 linkLocal = V6("fe80::fc:ff:fe00:1");
  sockaddr hardware{};
  hardware.sa_family = AF_UNSPEC;
  // The pointers refer to the locals above, so each address needs a name: a temporary would be
  // gone before the loop reads it.
  const auto any = [](const auto& a) { return reinterpret_cast<const sockaddr*>(&a); };
  const struct {
    const char* what;
    unsigned flags;
    const sockaddr* address;
    bool counts;
  } cases[] = {
      {"an IPv4 address on a live interface", kLive, any(lan), true},
      {"an IPv6 address on one", kLive, any(global), true},
      {"a unique local IPv6 address", kLive, any(uniqueLocal), true},
      {"a self-assigned IPv4 address", kLive, any(selfAssigned), false},
      {"a link-local IPv6 address", kLive, any(linkLocal), false},
      {"the loopback", kLive | IFF_LOOPBACK, any(lan), false},
      {"up with no carrier", IFF_UP, any(lan), false},
      {"switched off", IFF_RUNNING, any(lan), false},
      {"no address at all", kLive, nullptr, false},
      {"an address of another family", kLive, &hardware, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CountsAsNetwork(c.flags, c.address), c.counts) << c.what;
  }
}

}  // namespace
}  // namespace sevens
