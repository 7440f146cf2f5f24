// Internet reachability, best effort and without sending a byte: the device
// counts as online while a network interface other than loopback is up and
// has an address. The answer is cached, because the ad-break countdown asks
// every frame and listing interfaces costs a system call or two.
#pragma once

#include <functional>
#include <optional>

namespace jp {

enum class NetworkReachability {
  NotReachable,
  ReachableViaCarrierDataNetwork,  // a mobile data interface
  ReachableViaLocalAreaNetwork,    // Wi-Fi, Ethernet and anything else
};

class Reachability {
 public:
  using Probe = std::function<NetworkReachability()>;
  using Now = std::function<double()>;  // seconds on a monotonic clock

  static constexpr double kRefreshSeconds = 2.0;

  // By default probes the system's interfaces and times the cache by the
  // steady clock; tests pass their own of either.
  explicit Reachability(Probe probe = {}, Now now = {});

  // The cached state, probed again once kRefreshSeconds have passed.
  NetworkReachability Current();
  bool IsReachable() { return Current() != NetworkReachability::NotReachable; }

  // Pins the answer (--offline pins NotReachable; headless runs may pin to stay
  // reproducible); nullopt probes again.
  void Force(std::optional<NetworkReachability> state) { forced_ = state; }

  // Lists the interfaces (getifaddrs); NotReachable where that is unavailable.
  static NetworkReachability ProbeInterfaces();

 private:
  Probe probe_;
  Now now_;
  std::optional<NetworkReachability> forced_;
  NetworkReachability cached_ = NetworkReachability::NotReachable;
  double probedAt_ = 0;
  bool probed_ = false;
};

}  // namespace jp
