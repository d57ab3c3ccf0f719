// Whether the device could reach the internet at all, for screens that offer online features
// (news, ads, rating) only when it makes sense. A true answer promises nothing about a server.
#pragma once

#include <optional>

namespace sevens {

class NetworkReachability {
 public:
  // The override when set; otherwise whether some non-loopback interface is up and running with
  // an IPv4 or IPv6 address that is not link-local.
  static bool IsReachable();
  // Tests and scenarios play "offline" or "online" whatever the machine has; nullopt goes back
  // to asking the machine.
  static void SetOverride(std::optional<bool> reachable);
};

}  // namespace sevens
