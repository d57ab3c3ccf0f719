/*
 * Answers from the override if one is set, and otherwise walks the machine's interfaces anew on
 * each call, so a change of network shows at the next question.
 */
#include "engine/services/network_reachability.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <atomic>

namespace sevens {
namespace {

// -1: no override; otherwise the overriding answer. Atomic so any thread may ask.
std::atomic<int> overrideValue{-1};

// Link-local addresses are what an interface gives itself without any network behind it.
bool IsUsableAddress(const sockaddr* address) {
  if (address->sa_family == AF_INET) {
    const auto* v4 = reinterpret_cast<const sockaddr_in*>(address);
    return (ntohl(v4->sin_addr.s_addr) & 0xFFFF0000u) != 0xA9FE0000u;  // 169.254.0.0/16
  }
  if (address->sa_family == AF_INET6) {
    const auto* v6 = reinterpret_cast<const sockaddr_in6*>(address);
    return !IN6_IS_ADDR_LINKLOCAL(&v6->sin6_addr);
  }
  return false;
}

bool MachineHasNetwork() {
  ifaddrs* interfaces = nullptr;
  // If the interfaces can't be listed, the answer is no network.
  if (getifaddrs(&interfaces) != 0) return false;
  bool found = false;
  for (const ifaddrs* entry = interfaces; entry && !found; entry = entry->ifa_next) {
    const unsigned flags = entry->ifa_flags;
    // An interface may have no address, so the pointer is tested before IsUsableAddress reads it.
    found = (flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK) &&
            entry->ifa_addr && IsUsableAddress(entry->ifa_addr);
  }
  // The entries belong to this list, so it is freed only after the walk.
  freeifaddrs(interfaces);
  return found;
}

}  // namespace

bool NetworkReachability::IsReachable() {
  const int value = overrideValue.load();
  return value < 0 ? MachineHasNetwork() : value == 1;
}

void NetworkReachability::SetOverride(std::optional<bool> reachable) {
  overrideValue.store(reachable ? (*reachable ? 1 : 0) : -1);
}

}  // namespace sevens
