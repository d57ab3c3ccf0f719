// Whether the device could reach the internet at all, for screens that offer online features
// (news, ads, rating) only when it makes sense. A true answer promises nothing about a server.
#pragma once

#include <memory>
#include <optional>

namespace sevens {

// The platform's answer: the machine's network interfaces on a desktop, the browser's own on a
// page. It may be asked from any thread, as often as the game asks.
class NetworkProbe {
 public:
  virtual ~NetworkProbe() = default;
  virtual bool HasNetwork() const = 0;
};

class NetworkReachability {
 public:
  // The override when set; otherwise the probe's answer; with neither, false: a run that was
  // given no way to ask knows of no network, whatever the machine it runs on has.
  static bool IsReachable();
  // Tests and scenarios play "offline" or "online" whatever the machine has; nullopt goes back
  // to asking the probe.
  static void SetOverride(std::optional<bool> reachable);
  // The process's probe, which the executable gives at start as the platform it runs on; null
  // takes it away again.
  static void SetProbe(std::shared_ptr<const NetworkProbe> probe);
};

}  // namespace sevens
