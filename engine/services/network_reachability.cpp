#include "engine/services/network_reachability.h"

#include <atomic>
#include <mutex>
#include <utility>

namespace sevens {
namespace {

// -1: no override; otherwise the overriding answer. Atomic so any thread may ask.
std::atomic<int> overrideValue{-1};

// The probe is copied out under the lock and asked outside it, so a slow answer holds nobody up.
std::mutex probeMutex;
std::shared_ptr<const NetworkProbe> currentProbe;

}  // namespace

bool NetworkReachability::IsReachable() {
  const int value = overrideValue.load();
  if (value >= 0) return value == 1;
  std::shared_ptr<const NetworkProbe> probe;
  {
    const std::lock_guard lock(probeMutex);
    probe = currentProbe;
  }
  return probe && probe->HasNetwork();
}

void NetworkReachability::SetOverride(std::optional<bool> reachable) {
  overrideValue.store(reachable ? (*reachable ? 1 : 0) : -1);
}

void NetworkReachability::SetProbe(std::shared_ptr<const NetworkProbe> probe) {
  const std::lock_guard lock(probeMutex);
  currentProbe = std::move(probe);
}

}  // namespace sevens
