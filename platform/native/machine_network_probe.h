// The desktop's and the headless runner's answer to whether there is a network: the machine's
// own network interfaces, as the operating system lists them.
#pragma once

#include <sys/socket.h>

#include "engine/services/network_reachability.h"

namespace sevens {

class MachineNetworkProbe : public NetworkProbe {
 public:
  // Whether some interface counts as a network (CountsAsNetwork); false when the system cannot
  // list them.
  bool HasNetwork() const override;
};

// Whether one interface of the system's list, with these flags (IFF_*) and this address, is a
// network: up and running, not the loopback, with an IPv4 or IPv6 address that is not
// link-local (what an interface gives itself with no network behind it).
bool CountsAsNetwork(unsigned flags, const sockaddr* address);

}  // namespace sevens
