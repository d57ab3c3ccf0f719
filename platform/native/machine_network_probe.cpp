/*
 * Walks the system's interface list until one entry passes both the flag and the address test;
 * nothing is sent, so a pass does not prove that any host answers.
 */
#include "platform/native/machine_network_probe.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

namespace sevens {
namespace {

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

}  // namespace

bool CountsAsNetwork(unsigned flags, const sockaddr* address) {
  // The null test must precede the call, which dereferences: getifaddrs() may list an interface
  // without an address.
  return (flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK) && address &&
         IsUsableAddress(address);
}

bool MachineNetworkProbe::HasNetwork() const {
  ifaddrs* interfaces = nullptr;
  if (getifaddrs(&interfaces) != 0) return false;
  bool found = false;
  for (const ifaddrs* entry = interfaces; entry && !found; entry = entry->ifa_next) {
    found = CountsAsNetwork(entry->ifa_flags, entry->ifa_addr);
  }
  freeifaddrs(interfaces);
  return found;
}

}  // namespace sevens
